// Settings dialog model: the opening texts and the checks of OK.
#include "settings-dialog.hpp"

#include <cstdio>
#include <utility>

#include "ks700/session.hpp"
#include "ks700/text.hpp"
#include "settings-file.hpp"

namespace ks700 {

namespace {

// The buffer holds the longest long long: 19 digits, a sign and the terminator make 21 bytes of
// the 24.
std::u16string Decimal(long long v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "%lld", v);
  return FromUtf8(buf);
}

// The mask keeps the text at exactly six digits whatever the upper byte holds, so 0x1900 becomes
// "001900" and opens in the form ColourField reads back.
std::u16string Colour(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(v & 0xFFFFFF));
  return FromUtf8(buf);
}

bool Blank(char16_t c) {
  return c == u' ' || c == u'\t';
}

// The first six characters through ParseColourText; the default when they do not parse.
std::uint32_t ColourField(std::u16string_view text, std::int32_t fallback) {
  // Characters after the sixth are ignored, so "001900FF" reads as 001900. An empty text parses as
  // 0, which is black and not the fallback; "12345G" does take the fallback.
  std::uint32_t v = 0;
  if (ParseColourText(text.substr(0, 6), v)) return v;
  return static_cast<std::uint32_t>(fallback);
}

}  // namespace

// Linear search in tab order. The static texts share id 0, so looking up 0 gives the first of them
// and only the nonzero ids name a single control.
const DialogItem* FindDialogItem(int id) {
  for (const DialogItem& item : kSettingsDialogItems)
    if (item.id == id) return &item;
  return nullptr;
}

// The texts made here serve twice: the dialog shows them, and they are the `opened` side of the
// comparison that decides which fields were edited. SettingsDialogValues supplies the matching
// values, so a field added here needs its counterpart there.
SettingsDialogFields FillSettingsDialog(const Session& session) {
  const Settings& s = session.CurrentSettings();
  SettingsDialogFields f;
  f.editor_path.assign(session.EditorPath());
  f.tick_interval = Decimal(session.ConfiguredInterval());
  f.fixed_decimals = Decimal(s.FixedDecimals);
  f.exponent_digits = Decimal(s.ExponentDigits);
  f.fixed_point_digits = Decimal(s.FixedPointDigits);
  f.ascii_mode = session.AsciiMode();
  f.command_start = s.StartMode == 1;
  f.scroll_wait = Decimal(s.ScrollWait);
  f.initial_scroll_wait = Decimal(s.InitialScrollWait);
  f.text_colour = Colour(s.TextColour);
  f.text_shadow_colour = Colour(s.TextShadowColour);
  f.background_colour = Colour(s.BackgroundColour);
  f.beep_volume = Decimal(s.BeepVolume);
  return f;
}

// Changes only the texts in the fields. The session sees the colours when OK parses them, so
// Cancel after DEF leaves the settings as they were.
void SetDefaultColourFields(SettingsDialogFields& f) {
  f.text_colour = u"001900";
  f.text_shadow_colour = u"90B068";
  f.background_colour = u"B0C86E";
}

// Trims blanks by index, takes an optional sign, then requires digits up to the end. Signed " -12
// " gives -12; "12a" gives 0, and so does "-5" in an unsigned field, because the minus is not a
// digit there.
long long FieldNumber(std::u16string_view text, bool is_signed) {
  std::size_t i = 0, n = text.size();
  while (i < n && Blank(text[i])) ++i;
  bool negative = false;
  // The increment steps over either sign, but only a minus sets `negative`.
  if (is_signed && i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
  std::size_t first = i;
  long long v = 0;
  for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    v = v * 10 + (text[i] - u'0');
    // Testing after each digit keeps the product small: `v` is at most 4294967295 before the next
    // multiplication, so text of any length cannot overflow long long.
    if (v > 4294967295LL) return 0;
  }
  if (i == first) return 0;
  while (i < n && Blank(text[i])) ++i;
  if (i != n) return 0;
  if (negative) v = -v;
  // The loop stops only at the unsigned limit, so a signed 3000000000 gets this far and becomes 0
  // here. The test follows the negation, which lets -2147483648 through.
  if (is_signed ? (v < -2147483648LL || v > 2147483647LL) : v > 4294967295LL) return 0;
  return v;
}

namespace {

// The checks of OK in their order; a field for which `edited` is false keeps its value
// in `kept`, unchecked.
template <typename Edited>
SettingsDialogResult Check(const SettingsDialogFields& f, Edited edited,
                           const SettingsDialogResult& kept) {
  // Starting from `kept` is what carries the unedited fields through. Its message lists are
  // cleared so that the result reports this check alone.
  SettingsDialogResult r = kept;
  r.messages.clear();
  r.messages_english.clear();
  // Both lists grow together, so the same index names one message in both languages;
  // AcceptSettingsDialog pairs them that way.
  auto refuse = [&](Session::Notice notice) {
    Message message = Session::NoticeText(notice);
    r.messages.push_back(std::move(message.japanese));
    r.messages_english.push_back(std::move(message.english));
  };

  if (edited(&SettingsDialogFields::tick_interval)) {
    long long interval = FieldNumber(f.tick_interval, false);
    // An interval that is too small is raised without a message, and text that is no number
    // arrives here as 0. One that is too large is announced and replaced by the default, not by
    // the maximum.
    if (interval < kMinTickInterval) interval = kMinTickInterval;
    if (interval > kMaxTickInterval) {
      refuse(Session::Notice::kDialogIntervalUnsupported);
      interval = kDefaultTickInterval;
    }
    r.tick_interval = static_cast<std::int32_t>(interval);
  }
  if (edited(&SettingsDialogFields::ascii_mode)) r.ascii_mode = f.ascii_mode;
  if (edited(&SettingsDialogFields::editor_path))
    r.editor_path = f.editor_path.substr(0, kEditorPathChars);

  if (edited(&SettingsDialogFields::fixed_decimals)) {
    // Text that is no number reads as 0, which lies inside the range, so it is taken as 0 decimals
    // without a message. Only a real number such as 10 is refused and gives -1.
    long long set_f = FieldNumber(f.fixed_decimals, true);
    if (set_f < -1 || set_f > 9) {
      refuse(Session::Notice::kDecimalsUnsuitable);
      set_f = -1;
    }
    r.fixed_decimals = static_cast<std::int32_t>(set_f);
  }
  if (edited(&SettingsDialogFields::exponent_digits)) {
    // SET E 9 is refused here, although the spin and the settings file allow it.
    long long set_e = FieldNumber(f.exponent_digits, true);
    if (set_e < -1 || set_e > 8) {
      refuse(Session::Notice::kDialogExponentUnsuitable);
      set_e = -1;
    }
    r.exponent_digits = static_cast<std::int32_t>(set_e);
  }
  if (edited(&SettingsDialogFields::fixed_point_digits)) {
    long long set_g = FieldNumber(f.fixed_point_digits, true);
    if (set_g < 0 || set_g > 18) {
      refuse(Session::Notice::kDialogFixedPointUnsuitable);
      set_g = 9;
    }
    r.fixed_point_digits = static_cast<std::int32_t>(set_g);
  }
  if (edited(&SettingsDialogFields::command_start)) r.start_mode = f.command_start ? 1 : 0;
  if (edited(&SettingsDialogFields::beep_volume)) {
    long long volume = FieldNumber(f.beep_volume, true);
    // A refused volume becomes 10 here, while CheckSettingsRecord replaces one from the file by 5.
    if (volume < 0 || volume > 10) {
      refuse(Session::Notice::kDialogVolumeUnsuitable);
      volume = 10;
    }
    r.beep_volume = static_cast<std::int32_t>(volume);
  }

  // Both waits fall back without a message. They are read unsigned, so "-3" becomes 0, misses the
  // range 1 to 100 and gives 24 here, or 64 for the initial wait.
  if (edited(&SettingsDialogFields::scroll_wait)) {
    long long wait = FieldNumber(f.scroll_wait, false);
    r.scroll_wait = wait >= 1 && wait <= 100 ? static_cast<std::int32_t>(wait) : 24;
  }
  if (edited(&SettingsDialogFields::initial_scroll_wait)) {
    long long initial = FieldNumber(f.initial_scroll_wait, false);
    r.initial_scroll_wait =
        initial >= 1 && initial <= 100 ? static_cast<std::int32_t>(initial) : 64;
  }

  if (edited(&SettingsDialogFields::text_colour))
    r.text_colour = ColourField(f.text_colour, kDefaultTextColour);
  if (edited(&SettingsDialogFields::text_shadow_colour))
    r.text_shadow_colour = ColourField(f.text_shadow_colour, kDefaultTextShadowColour);
  if (edited(&SettingsDialogFields::background_colour))
    r.background_colour = ColourField(f.background_colour, kDefaultBackgroundColour);
  return r;
}

}  // namespace

// Every field counts as edited, so none of the default-constructed `kept` values survives into the
// result.
SettingsDialogResult CheckSettingsDialog(const SettingsDialogFields& f) {
  return Check(f, [](auto) { return true; }, {});
}

SettingsDialogResult CheckSettingsDialog(const SettingsDialogFields& f,
                                         const SettingsDialogFields& opened,
                                         const SettingsDialogResult& kept) {
  // Texts are compared, not numbers: "030" over an opened "30" counts as edited and is checked.
  // The parameter is generic because the member pointers lead to both strings and bools.
  auto edited = [&](auto field) { return f.*field != opened.*field; };
  return Check(f, edited, kept);
}

SettingsDialogResult SettingsDialogValues(const Session& session) {
  const Settings& s = session.CurrentSettings();
  SettingsDialogResult r;
  r.editor_path.assign(session.EditorPath());
  r.tick_interval = session.ConfiguredInterval();
  r.initial_scroll_wait = s.InitialScrollWait;
  r.scroll_wait = s.ScrollWait;
  r.ascii_mode = session.AsciiMode();
  // The colours are taken whole, although the fields show only the low 24 bits. An untouched
  // colour therefore returns with its upper byte intact, which parsing the text again would lose.
  r.text_colour = s.TextColour;
  r.text_shadow_colour = s.TextShadowColour;
  r.background_colour = s.BackgroundColour;
  r.exponent_digits = s.ExponentDigits;
  r.fixed_decimals = s.FixedDecimals;
  r.fixed_point_digits = s.FixedPointDigits;
  r.start_mode = s.StartMode;
  r.beep_volume = s.BeepVolume;
  return r;
}

void ApplySettingsDialog(Session& session, const SettingsDialogResult& r) {
  session.SetTickInterval(r.tick_interval);
  session.SetAsciiMode(r.ascii_mode);
  session.SetEditorPath(r.editor_path);
  // The copy is taken after the three setters, so it cannot carry older values back over what they
  // changed. Settings that the dialog does not show go back as they were read.
  Settings s = session.CurrentSettings();
  s.TickInterval = r.tick_interval;
  s.FixedDecimals = r.fixed_decimals;
  s.ExponentDigits = r.exponent_digits;
  s.FixedPointDigits = r.fixed_point_digits;
  s.StartMode = r.start_mode;
  s.BeepVolume = r.beep_volume;
  s.ScrollWait = r.scroll_wait;
  s.InitialScrollWait = r.initial_scroll_wait;
  s.TextColour = r.text_colour;
  s.TextShadowColour = r.text_shadow_colour;
  s.BackgroundColour = r.background_colour;
  session.ApplySettings(s);
}

std::vector<std::u16string> AcceptSettingsDialog(Session& session, Platform& platform,
                                                 const SettingsDialogFields& fields,
                                                 const SettingsDialogFields& opened) {
  // `opened` only decides what was edited; the values kept come from the session as it is now. A
  // setting changed elsewhere while the dialog was open thus survives if its field was not
  // touched.
  SettingsDialogResult r = CheckSettingsDialog(fields, opened, SettingsDialogValues(session));
  // All messages are shown before anything is applied, and none of them stops the apply, since
  // each refused field already holds its replacement.
  for (std::size_t i = 0; i < r.messages.size(); ++i)
    platform.ShowMessage({r.messages[i], r.messages_english[i]});
  ApplySettingsDialog(session, r);
  return r.messages;
}

std::vector<std::u16string> AcceptSettingsDialog(Session& session, Platform& platform,
                                                 const SettingsDialogFields& fields) {
  return AcceptSettingsDialog(session, platform, fields, FillSettingsDialog(session));
}

}  // namespace ks700
