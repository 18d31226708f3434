// Machine construction and the default host's file access.
#include "machine/machine.hpp"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "machine/text.hpp"

namespace ks700 {

namespace {

// Every slot empty and named: A to Z, then the extended variables by number.
void InitVariables(Machine& m) {
  for (int i = 0; i < kVariableSlots; ++i) {
    VariableSlot& s = m.eval.Variables[i];
    s.number = 0;
    s.type = slot_type::kUnassigned;
    for (auto& c : s.text) c = 0;
    char16_t name[kSlotNameUnits] = {};
    if (i < 26) {
      name[0] = static_cast<char16_t>(u'A' + i);
    } else {
      FormatMessage(name, kSlotNameUnits, u"%d", {i - 25});
    }
    for (int k = 0; k < kSlotNameUnits; ++k) s.name[k] = name[k];
  }
}

}  // namespace

Machine::Machine(Host& h) : host(&h) {
  for (auto& index : store.line_index)
    for (auto& k : index.key) k = -1;
  for (int i = 0; i < kDisplayColumns; ++i) eval.DisplayBuffer[i] = u' ';
  eval.DisplayBuffer[kDisplayColumns] = 0;
  InitVariables(*this);
}

bool ReadLocalFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) {
  // Only a regular file is read: a directory fails part way, a device or a pipe may
  // block or never end. C streams report a failed read instead of throwing, as a file
  // stream's buffer does.
  const std::string name = ToUtf8(path);
  std::error_code error;
  if (!std::filesystem::is_regular_file(name, error)) return false;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"),
                                                       &std::fclose);
  if (!file) return false;
  std::vector<std::uint8_t> read;
  std::uint8_t chunk[16384];
  std::size_t n;
  try {
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
      read.insert(read.end(), chunk, chunk + n);
  } catch (const std::bad_alloc&) {
    return false;  // a file larger than memory is a file that cannot be read
  }
  if (std::ferror(file.get())) return false;
  bytes = std::move(read);
  return true;
}

std::u16string LocalFullPath(std::u16string_view path) {
  if (path.empty()) return {};
  std::error_code error;
  std::filesystem::path full = std::filesystem::absolute(ToUtf8(path), error);
  if (error) return std::u16string(path);
  return FromUtf8(full.lexically_normal().string());
}

bool QuietHost::ReadFile(std::u16string_view path, std::vector<std::uint8_t>& bytes) {
  return ReadLocalFile(path, bytes);
}

std::u16string QuietHost::FullPath(std::u16string_view path) {
  return LocalFullPath(path);
}

}  // namespace ks700
