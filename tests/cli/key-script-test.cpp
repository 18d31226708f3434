// Key script tests: which host key, with which modifiers, each token of a script
// presses, and which scripts are refused.
#include "key-script.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ks700/keys.hpp"
#include "ks700/text.hpp"

namespace ks700::cli {
namespace {

// Each script goes through ParseKeyScript, and the tests look at the tokens or the error text it
// leaves. Accepted scripts pass through Keys, which reduces key tokens to a virtual key and three
// modifier flags, so a table row can state the whole expected press. Refused scripts call the
// parser directly and must also leave a message.
struct Press {
  std::uint32_t key;
  bool shift, ctrl, alt;
};

// A refused script fails the test here without ending it, so the result may be empty and callers
// must check its size before indexing.
std::vector<Press> Keys(const std::u16string& script) {
  std::vector<KeyToken> tokens;
  std::string error;
  EXPECT_TRUE(ParseKeyScript(script, tokens, error)) << error;
  std::vector<Press> out;
  for (const auto& t : tokens) {
    EXPECT_EQ(t.kind, KeyToken::Kind::kKey);
    out.push_back({t.virtual_key, t.shift, t.ctrl, t.alt});
  }
  return out;
}

TEST(KeyScriptTest, TokensPressTheirKeyWithTheirModifiers) {
  struct Case {
    std::u16string_view script;
    Press press;
  };
  // Outside braces a letter's case picks SHIFT: "A" is the bare key, "a" the same key with SHIFT.
  // A character that itself needs SHIFT keeps it beside a named modifier, so {ctrl+*} holds both.
  const Case kCases[] = {
      {u"A", {'A', false, false, false}},
      {u"a", {'A', true, false, false}},
      {u"+", {vk::kOem1, true, false, false}},
      {u"{{", {vk::kOem4, true, false, false}},
      {u"{enter}", {vk::kReturn, false, false, false}},
      {u"{pi}", {vk::kF4, false, false, false}},
      {u"{kp+}", {vk::kAdd, false, false, false}},
      {u"{copy}", {'C', false, true, false}},
      {u"{paste}", {'V', false, true, false}},
      // a letter names its key in either case, so CTRL+a is not CTRL+SHIFT+A
      {u"{ctrl+a}", {'A', false, true, false}},
      {u"{shift+a}", {'A', true, false, false}},
      {u"{alt+S}", {'S', false, false, true}},
      {u"{ctrl+shift+i}", {'I', true, true, false}},
      {u"{shift+0}", {'0', true, false, false}},
      {u"{shift+]}", {vk::kOem6, true, false, false}},
      {u"{ctrl+*}", {vk::kOem7, true, true, false}},
      {u"{shift+left}", {vk::kLeft, true, false, false}},
      {u"{ENTER}", {vk::kReturn, false, false, false}},
      {u"{Shift+Left}", {vk::kLeft, true, false, false}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(ToUtf8(c.script));
    std::vector<Press> keys = Keys(std::u16string(c.script));
    // Ends the test before keys[0] is read from an empty list.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].key, c.press.key);
    EXPECT_EQ(keys[0].shift, c.press.shift);
    EXPECT_EQ(keys[0].ctrl, c.press.ctrl);
    EXPECT_EQ(keys[0].alt, c.press.alt);
  }
}

TEST(KeyScriptTest, RefusesCharactersNoKeyTypesAndUnknownNames) {
  for (std::u16string script :
       {u"}", u"A\tB", u"\u03C0", u"{shift+}}", u"{nokey}", u"{shift+nokey}", u"{enter"}) {
    // Fresh for each script, so an earlier message cannot satisfy the check on error.
    std::vector<KeyToken> tokens;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(script, tokens, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(KeyScriptTest, AWaitWithoutACountSaysWhatItTakes) {
  // The last count, 1234567890, would still fit a signed 32-bit integer, so it is refused by a
  // tighter limit than that.
  for (std::u16string script : {u"{wait}", u"{wait -3}", u"{wait x}", u"{wait 1234567890}"}) {
    std::vector<KeyToken> tokens;
    std::string error;
    EXPECT_FALSE(ParseKeyScript(script, tokens, error));
    EXPECT_NE(error.find("{wait N} takes a tick count"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace ks700::cli
