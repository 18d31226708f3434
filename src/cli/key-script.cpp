// Key script parser.
#include "cli/key-script.hpp"

#include <cctype>

#include "machine/text.hpp"

namespace ks700::cli {

namespace {

struct NamedKey {
  const char* name;
  std::uint32_t virtual_key;
};

constexpr NamedKey kNamedKeys[] = {
    {"enter", vk::kReturn}, {"home", vk::kHome},   {"end", vk::kEnd},
    {"up", vk::kUp},        {"down", vk::kDown},   {"left", vk::kLeft},
    {"right", vk::kRight},  {"del", vk::kDelete},  {"bs", vk::kBack},
    {"ins", vk::kInsert},   {"tab", vk::kTab},     {"stop", vk::kEscape},
    {"run", vk::kF8},       {"ready", vk::kF9},    {"pi", vk::kF4},
    {"ex", vk::kF3},
};

bool ParseWait(const std::string& body, KeyToken& t) {
  if (body.rfind("wait ", 0) != 0) return false;
  std::string digits = body.substr(5);
  if (digits.empty() || digits.size() > 9) return false;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  t.kind = KeyToken::Kind::kWait;
  t.wait_ticks = std::stoi(digits);
  return true;
}

// {shift+X}, {ctrl+X}, {alt+X}, {ctrl+shift+X}: X is one character or a key name.
bool ParseModified(std::string body, KeyToken& t, std::string& error);

bool ParseBody(const std::string& body, KeyToken& t, std::string& error) {
  for (const auto& k : kNamedKeys) {
    if (body == k.name) {
      t.kind = KeyToken::Kind::kKey;
      t.virtual_key = k.virtual_key;
      return true;
    }
  }
  if (ParseWait(body, t)) return true;
  if (body.find('+') != std::string::npos && body.size() > 1) return ParseModified(body, t, error);
  error = "unknown key {" + body + "}";
  return false;
}

bool ParseModified(std::string body, KeyToken& t, std::string& error) {
  bool shift = false, ctrl = false, alt = false;
  while (true) {
    if (body.rfind("shift+", 0) == 0) shift = true, body = body.substr(6);
    else if (body.rfind("ctrl+", 0) == 0) ctrl = true, body = body.substr(5);
    else if (body.rfind("alt+", 0) == 0) alt = true, body = body.substr(4);
    else break;
  }
  if (!shift && !ctrl && !alt) {
    error = "unknown key {" + body + "}";
    return false;
  }
  if (body.size() == 1) {
    t.kind = KeyToken::Kind::kCharacter;
    t.character = static_cast<char16_t>(static_cast<unsigned char>(body[0]));
  } else if (!ParseBody(body, t, error) || t.kind != KeyToken::Kind::kKey) {
    error = "unknown key with modifiers: " + body;
    return false;
  }
  t.shift = shift;
  t.ctrl = ctrl;
  t.alt = alt;
  return true;
}

}  // namespace

bool ParseKeyScript(const std::u16string& script, std::vector<KeyToken>& out,
                    std::string& error) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    char16_t c = script[i];
    if (c != u'{') {
      KeyToken t;
      t.kind = KeyToken::Kind::kCharacter;
      t.character = c;
      out.push_back(t);
      continue;
    }
    if (i + 1 < script.size() && script[i + 1] == u'{') {
      KeyToken t;
      t.kind = KeyToken::Kind::kCharacter;
      t.character = u'{';
      out.push_back(t);
      ++i;
      continue;
    }
    std::size_t close = script.find(u'}', i + 1);
    if (close == std::u16string::npos) {
      error = "unclosed '{' in key script";
      return false;
    }
    std::string body = ToUtf8(std::u16string_view(script).substr(i + 1, close - i - 1));
    KeyToken t;
    if (!ParseBody(body, t, error)) return false;
    out.push_back(t);
    i = close;
  }
  return true;
}

}  // namespace ks700::cli
