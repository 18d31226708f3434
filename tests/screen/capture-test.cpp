// Screen capture: the file's size and headers, the row order, the first free name and
// the refusal when all 256 names are taken.
#include "screen/capture.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "machine/text.hpp"

#include "support/fake-host.hpp"

namespace ks700::screen {
namespace {

// Encodes a BackBuffer to bytes for the format tests and runs Capture against a folder held in
// memory for the naming tests; the last test works on the disk through CurrentFolder and removes
// its own file. Get puts header fields together low byte first, so the bytes 42 4D at offset 0
// read as 0x4D42. The caller must keep at + width inside the file, which the size assertion ahead
// of the field loop ensures.
std::uint32_t Get(const std::vector<std::uint8_t>& f, std::size_t at, int width) {
  std::uint32_t v = 0;
  for (int i = 0; i < width; ++i) v |= std::uint32_t{f[at + i]} << (8 * i);
  return v;
}

class MemoryFolder : public CaptureFolder {
 public:
  bool Exists(std::u16string_view name) override { return files.count(std::u16string(name)) != 0; }
  bool WriteNew(std::u16string_view name, std::span<const std::uint8_t> bytes) override {
    // Refusing a taken name mirrors the rule that a capture replaces nothing. With refuse_writes
    // set, Exists still reports the name as free and the failure comes from the write itself.
    if (refuse_writes || Exists(name)) return false;
    files[std::u16string(name)].assign(bytes.begin(), bytes.end());
    return true;
  }

  std::map<std::u16string, std::vector<std::uint8_t>> files;
  bool refuse_writes = false;
};

TEST(Capture, FileSizeAndHeaders) {
  BackBuffer buffer;
  std::vector<std::uint8_t> f = EncodeCapture(buffer);
  // 54 header bytes plus 88 rows of 1176 bytes make 103542. A row is 392 * 3 = 1176 bytes, already
  // a multiple of 4, so it needs no padding.
  ASSERT_EQ(f.size(), 103542u);
  const struct {
    std::size_t offset;
    int width;
    std::uint32_t value;
  } fields[] = {
      {0, 2, 0x4D42}, {2, 4, 103542}, {6, 2, 0},  {8, 2, 0},   {10, 4, 54}, {14, 4, 40},
      {18, 4, 392},   {22, 4, 88},    {26, 2, 1}, {28, 2, 24}, {30, 4, 0},  {34, 4, 103488},
      {38, 4, 0},     {42, 4, 0},     {46, 4, 0}, {50, 4, 0},
  };
  for (const auto& field : fields)
    EXPECT_EQ(Get(f, field.offset, field.width), field.value) << "offset " << field.offset;
}

TEST(Capture, BottomRowFirst) {
  BackBuffer buffer;
  buffer.pixels[0] = 0x11;                                                // top-left, blue
  buffer.pixels[(BackBuffer::kHeight - 1) * BackBuffer::kStride] = 0x22;  // bottom-left
  std::vector<std::uint8_t> f = EncodeCapture(buffer);
  EXPECT_EQ(f[54], 0x22);
  // Skipping the headers and 87 of the 88 rows reaches the last stored row, which is the top of
  // the picture.
  EXPECT_EQ(f[54 + 87 * 1176], 0x11);
}

TEST(Capture, FirstFreeName) {
  ScreenState s;
  test::FakeHost host;
  MemoryFolder folder;
  EXPECT_EQ(Capture(s, folder, host), 0);
  EXPECT_EQ(folder.files.count(u"kssnap_000.bmp"), 1u);
  // Planting 002 leaves a gap at 001, so the next capture must return 1 and leave the planted
  // empty file alone.
  folder.files[u"kssnap_002.bmp"] = {};
  EXPECT_EQ(Capture(s, folder, host), 1);
  EXPECT_EQ(folder.files[u"kssnap_001.bmp"].size(), 103542u);
  EXPECT_TRUE(folder.files[u"kssnap_002.bmp"].empty()) << "never overwritten";
  EXPECT_TRUE(host.messages.empty());
}

TEST(Capture, AllNamesTaken) {
  ScreenState s;
  test::FakeHost host;
  MemoryFolder folder;
  // The planted files are empty, so the loop at the end notices a capture written over any of
  // them.
  for (int n = 0; n < kCaptureNames; ++n) folder.files[CaptureName(n)] = {};
  EXPECT_EQ(CaptureName(255), u"kssnap_255.bmp");
  EXPECT_EQ(Capture(s, folder, host), -1);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0],
            u"Screen Capture に失敗しました。\n同名連番のファイルが256個以上あります。");
  for (const auto& [name, bytes] : folder.files) EXPECT_TRUE(bytes.empty());
}

TEST(Capture, AFileThatCannotBeMadeIsSilent) {
  ScreenState s;
  test::FakeHost host;
  MemoryFolder folder;
  folder.refuse_writes = true;
  // The result is -1 as for a full folder; the absent message is what tells the two failures
  // apart.
  EXPECT_EQ(Capture(s, folder, host), -1);
  EXPECT_TRUE(host.messages.empty());
}

TEST(Capture, TheCurrentFolderNeverReplacesAFile) {
  const std::u16string name = u"capture-test-never-replaced.bin";
  // A file left by an interrupted run would make the first Exists check fail.
  std::filesystem::remove(ToUtf8(name));
  CurrentFolder folder;
  const std::uint8_t first[] = {1, 2, 3}, second[] = {4};
  EXPECT_FALSE(folder.Exists(name));
  EXPECT_TRUE(folder.WriteNew(name, first));
  EXPECT_TRUE(folder.Exists(name));
  EXPECT_FALSE(folder.WriteNew(name, second));
  // Three bytes are the length of the first write; the refused one had a single byte.
  EXPECT_EQ(std::filesystem::file_size(ToUtf8(name)), 3u);
  std::filesystem::remove(ToUtf8(name));
}

}  // namespace
}  // namespace ks700::screen
