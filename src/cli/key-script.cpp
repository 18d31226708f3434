// Key script parser. A typed character becomes the key that types it in ASCII mode, so
// the same script presses the same keys in either key mode.
#include "key-script.hpp"

#include <cctype>
#include <cstdio>

#include "ks700/keys.hpp"
#include "ks700/session.hpp"
#include "ks700/text.hpp"

namespace ks700::cli {

namespace {

// {wait N} and {back N}.
bool ParseCount(const std::string& body, const std::string& word, KeyToken::Kind kind,
                KeyToken& t) {
  if (body.rfind(word + " ", 0) != 0) return false;
  std::string digits = body.substr(word.size() + 1);
  if (digits.empty() || digits.size() > 9) return false;
  for (char c : digits)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  t.kind = kind;
  t.wait_ticks = std::stoi(digits);
  return true;
}

bool CharacterKey(char16_t c, KeyToken& t, std::string& error) {
  const Session::TypedKey found = Session::KeyTypingExactly(c);
  if (found.virtual_key == 0) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    error = std::string("no key types ") + code;
    if (c > 32 && c != 127) error += " '" + ToUtf8(std::u16string_view(&c, 1)) + "'";
    return false;
  }
  t.kind = KeyToken::Kind::kKey;
  t.virtual_key = found.virtual_key;
  t.shift = found.held.shift;
  return true;
}

// {shift+X}, {ctrl+X}, {alt+X}, {ctrl+shift+X}: X is one character or a key name.
bool ParseModified(std::string body, KeyToken& t, std::string& error);

bool ParseBody(const std::string& body, KeyToken& t, std::string& error) {
  for (const auto& k : kNamedKeys) {
    if (body == k.name) {
      t.kind = KeyToken::Kind::kKey;
      t.virtual_key = k.virtual_key;
      t.ctrl = k.ctrl;
      return true;
    }
  }
  if (ParseCount(body, "wait", KeyToken::Kind::kWait, t)) return true;
  if (ParseCount(body, "back", KeyToken::Kind::kBack, t)) return true;
  for (const char* word : {"wait", "back"}) {
    if (body == word || body.rfind(std::string(word) + " ", 0) == 0) {
      error = "{" + body + "}: {" + word + " N} takes a tick count N from 0 to 999999999";
      return false;
    }
  }
  if (body == "continue") {
    t.kind = KeyToken::Kind::kContinue;
    return true;
  }
  if (body.find('+') != std::string::npos && body.size() > 1) return ParseModified(body, t, error);
  error = "unknown key {" + body + "}";
  return false;
}

// A single character names a key: a letter its letter key in either case, any other
// character the key that types it (with SHIFT when that key needs it).
bool ParseModified(std::string body, KeyToken& t, std::string& error) {
  bool shift = false, ctrl = false, alt = false;
  while (true) {
    if (body.rfind("shift+", 0) == 0)
      shift = true, body = body.substr(6);
    else if (body.rfind("ctrl+", 0) == 0)
      ctrl = true, body = body.substr(5);
    else if (body.rfind("alt+", 0) == 0)
      alt = true, body = body.substr(4);
    else
      break;
  }
  if (!shift && !ctrl && !alt) {
    error = "unknown key {" + body + "}";
    return false;
  }
  if (body.size() == 1 && std::isalpha(static_cast<unsigned char>(body[0]))) {
    t.kind = KeyToken::Kind::kKey;
    t.virtual_key = static_cast<std::uint32_t>(std::toupper(static_cast<unsigned char>(body[0])));
  } else if (body.size() == 1) {
    if (!CharacterKey(static_cast<char16_t>(static_cast<unsigned char>(body[0])), t, error))
      return false;
  } else if (!ParseBody(body, t, error) || t.kind != KeyToken::Kind::kKey) {
    error = "unknown key with modifiers: " + body;
    return false;
  }
  t.shift = t.shift || shift;
  t.ctrl = t.ctrl || ctrl;
  t.alt = t.alt || alt;
  return true;
}

}  // namespace

bool ParseKeyScript(const std::u16string& script, std::vector<KeyToken>& out, std::string& error) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    char16_t c = script[i];
    if (c != u'{' || (i + 1 < script.size() && script[i + 1] == u'{')) {
      KeyToken t;
      if (!CharacterKey(c, t, error)) return false;
      out.push_back(t);
      if (c == u'{') ++i;
      continue;
    }
    std::size_t close = script.find(u'}', i + 1);
    if (close == std::u16string::npos) {
      error = "unclosed '{' in key script";
      return false;
    }
    std::string body = ToUtf8(std::u16string_view(script).substr(i + 1, close - i - 1));
    // Names in any case: {Enter} and {ENTER} are {enter}; a letter names its key either way.
    for (char& ch : body) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    KeyToken t;
    if (!ParseBody(body, t, error)) return false;
    out.push_back(t);
    i = close;
  }
  return true;
}

}  // namespace ks700::cli
