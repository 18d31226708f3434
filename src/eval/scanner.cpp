// Scanner: NextItem and its readers for numbers, names, hexadecimal and string constants.
// This is the interpreter's hottest code: one pass over the characters, no allocation.
#include "eval/scanner.hpp"

#include <cstdlib>

#include "eval/evaluator.hpp"
#include "eval/scan-memo.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"
#include "store/keyword-table.hpp"

namespace ks700::eval {

namespace {

// Exact powers of ten for the fast decimal conversion.
constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// A scan error: the message and the report go into the ErrorDetail (nothing is raised
// here; the caller raises the returned code).
int ScanError(Machine& m, int code, msg::Id id, std::initializer_list<FormatArg> args = {}) {
  if (!m.eval.scan_only) NoteError(m, id, args);
  m.eval.CurrentItem.type = code;
  m.eval.CurrentToken = code;
  return code;
}

int UnknownWord(Machine& m) {
  return ScanError(m, error::kSyntax, msg::kUnexpectedWord, {m.eval.WordBuffer});
}

// Digits and dots after the first one; the value by the standard conversion, with an
// exact fast path for short constants (the correctly rounded quotient of two exact
// doubles is what strtod gives). The WordBuffer keeps the text for later messages.
int ReadNumber(Machine& m, TextPos start) {
  auto& ev = m.eval;
  char16_t* word = ev.WordBuffer;
  int n = 0, dots = 0, significant = 0, fraction = 0;
  std::int64_t mantissa = 0;
  bool exact = true;
  word[n++] = u'0';
  TextPos p = start;
  bool too_long = false;
  for (;; ++p) {
    char16_t c = *p;
    if (c == u'.') {
      ++dots;
    } else if (IsDigit(c)) {
      if (dots > 0) ++fraction;
      if (mantissa != 0 || c != u'0') ++significant;
      if (significant > 15 || fraction > 22) exact = false;
      if (exact) mantissa = mantissa * 10 + (c - u'0');
    } else {
      break;
    }
    if (n < kWordBufferUnits - 2) {
      word[n++] = c;
    } else {
      too_long = true;
    }
  }
  if (dots == 1) word[n++] = u'0';
  word[n] = 0;
  ev.ScanCursor = p;
  if (dots >= 2) return ScanError(m, error::kSyntax, msg::kTwoDecimalPoints);
  // Our own limit: a constant longer than the WordBuffer is refused, not cut.
  if (too_long) return ScanError(m, error::kSyntax, msg::kTooManyDigits);
  double value;
  if (exact) {
    value = static_cast<double>(mantissa);
    if (fraction > 0) value /= kPow10[fraction];
  } else {
    char narrow[kWordBufferUnits];
    for (int i = 0; i <= n; ++i) narrow[i] = static_cast<char>(word[i]);
    value = std::strtod(narrow, nullptr);
  }
  Item& item = ev.CurrentItem;
  item.number = value;
  item.type = item::kNumber;
  ev.CurrentToken = token::kNumber;
  return token::kNumber;
}

int ReadHex(Machine& m) {
  auto& ev = m.eval;
  TextPos p = ev.ScanCursor;
  if (*p != u'H' && *p != u'h') {
    return ScanError(m, error::kSyntax, msg::kUnexpectedWord, {ev.WordBuffer});
  }
  ++p;
  double value = 0;
  for (int d; (d = HexValue(*p)) >= 0; ++p) value = value * 16 + d;
  ev.ScanCursor = p;
  ev.CurrentItem.number = value;
  ev.CurrentItem.type = item::kNumber;
  ev.CurrentToken = token::kNumber;
  return token::kNumber;
}

// Passes a subscript without evaluating it (reading without effect).
TextPos SkipSubscript(TextPos p) {
  int depth = 1;
  for (; *p != 0 && *p != u'\n' && *p != u'\r' && *p != 27; ++p) {
    if (*p == u'(') ++depth;
    if (*p == u')' && --depth == 0) return p + 1;
  }
  return p;
}

int ReadVariable(Machine& m, int letter, bool is_string, TextPos after_name) {
  auto& ev = m.eval;
  ev.ScanCursor = after_name;
  long long index = letter;
  bool subscripted = false;
  long long subscript = 0;
  if (*after_name == u'(') {
    subscripted = true;
    if (ev.scan_only) {
      ev.ScanCursor = SkipSubscript(after_name + 1);
    } else {
      ev.ScanCursor = after_name + 1;
      double v = EvaluateRelation(m);
      if (ErrorPending(m)) {
        ev.CurrentToken = m.engine.ErrorCode;
        return ev.CurrentToken;
      }
      subscript = TruncateRounded(v);
      index += subscript;
    }
  }
  if (index > kLastArraySlot || index < 0) {
    if (ev.scan_only) return ScanError(m, error::kVariable, msg::kNone);
    char16_t name[40];
    const char16_t* suffix = is_string ? u"$" : u"";
    if (subscripted) {
      FormatMessage(name, 40, u"%c%s(%d)", {u'a' + letter, suffix, subscript});
    } else {
      FormatMessage(name, 40, u"%c%s", {u'a' + letter, suffix});
    }
    // A negative index is refused as well: it would address no slot.
    if (index < 0) return ScanError(m, error::kVariable, msg::kArrayOutOfRange, {name});
    return ScanError(m, error::kVariable, msg::kArrayOverLimit, {name, kDollarSlot});
  }
  VariableSlot& slot = ev.Variables[index];
  Item& item = ev.CurrentItem;
  item.slot = &slot;
  if (is_string) {
    int i = 0;
    for (; i < kSlotTextUnits - 1 && slot.text[i] != 0; ++i) item.text[i] = slot.text[i];
    item.text[i] = 0;
    item.type = item::kStringVariable;
    ev.CurrentToken = token::kStringVariable;
  } else {
    item.number = slot.number;
    item.type = item::kNumericVariable;
    ev.CurrentToken = token::kNumericVariable;
  }
  return ev.CurrentToken;
}

// Collects a name from p, letters lower-cased, at most kMaxNameChars of them, hashing
// as it goes; p is left where the name stopped. Returns the characters collected.
int CollectName(TextPos& p, char16_t* word, std::uint32_t& hash) {
  int n = 0;
  while (n < kMaxNameChars) {
    char16_t c = *p;
    if (c >= u'A' && c <= u'Z') {
      c += 32;
    } else if (!((c >= u'a' && c <= u'z') || c == u'_' || c == u'$' || c == u'#')) {
      break;
    }
    word[n++] = c;
    hash = (hash * 7u) ^ c;
    ++p;
  }
  word[n] = 0;
  return n;
}

bool ContinuesName(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u'$' ||
         c == u'#';
}

int ReadName(Machine& m, TextPos start) {
  auto& ev = m.eval;
  char16_t* word = ev.WordBuffer;
  char16_t first = (*start >= u'A' && *start <= u'Z') ? *start + 32 : *start;
  if (!ContinuesName(start[1])) {  // a one-letter name is a numeric variable
    word[0] = first;
    word[1] = 0;
    return ReadVariable(m, first - u'a', false, start + 1);
  }
  std::uint32_t hash = 0;
  TextPos p = start;
  int n = CollectName(p, word, hash);
  if (n == 1 || word[1] == u'$') return ReadVariable(m, word[0] - u'a', word[n - 1] == u'$', p);
  ev.ScanCursor = p;
  int code = store::LookupKeyword(m, static_cast<std::int32_t>(hash), word);
  if (code == 0) return UnknownWord(m);
  ev.CurrentToken = code;
  return code;
}

int ReadDollar(Machine& m) {
  auto& ev = m.eval;
  VariableSlot& slot = ev.Variables[kDollarSlot];
  if (!ev.scan_only) slot.type = slot_type::kString;
  Item& item = ev.CurrentItem;
  item.slot = &slot;
  int i = 0;
  for (; i < kSlotTextUnits - 1 && slot.text[i] != 0; ++i) item.text[i] = slot.text[i];
  item.text[i] = 0;
  item.type = item::kStringVariable;
  ev.CurrentToken = token::kStringVariable;
  return token::kStringVariable;
}

int ReadPair(Machine& m, char16_t first) {
  auto& ev = m.eval;
  char16_t second = *ev.ScanCursor;
  int code = 0;
  if ((first == u'<' && second == u'>') || (first == u'!' && second == u'='))
    code = token::kNotEqual;
  else if (first == u'>' && second == u'=')
    code = token::kGreaterEqual;
  else if (first == u'<' && second == u'=')
    code = token::kLessEqual;
  else if (first == u'=' && second == u'=')
    code = token::kEqualEqual;
  if (code != 0) {
    ++ev.ScanCursor;
  } else {
    code = first;
  }
  ev.CurrentToken = code;
  return code;
}

struct Escape {
  char16_t a, b, code;
};
constexpr Escape kEscapes[] = {
    {u'C', u'S', 0x80}, {u'L', u'E', 0x81}, {u'N', u'E', 0x82}, {u'G', u'E', 0x83},
    {u'L', u'A', 0x84}, {u'D', u'A', 0x85}, {u'R', u'A', 0x86}, {u'P', u'I', 0x87},
    {u'C', u'I', 0x88}, {u'S', u'Q', 0x89}, {u'T', u'R', 0x8A}, {u'C', u'R', 0x8B},
    {u'D', u'V', 0x8C}, {u'E', u'X', 0x8D}, {u'D', u'T', 0x8E}, {u'D', u'G', 0x8F},
    {u'S', u'P', 0x90}, {u'H', u'T', 0x91}, {u'D', u'I', 0x92}, {u'C', u'L', 0x93},
    {u'B', u'X', 0x94}, {u'S', u'G', 0x95}, {u'O', u'M', 0x96}, {u'M', u'U', 0x97},
    {u'B', u'S', 0x98}, {u'H', u'2', 0x9B}, {u'E', u'M', 0x9C}, {u'C', u'2', 0x9D},
    {u'S', u'2', 0x9E}, {u'D', u'2', 0x9F}, {u'U', u'A', 0x5E},
};
static_assert(sizeof kEscapes / sizeof kEscapes[0] == 31);

char16_t Upper(char16_t c) {
  return (c >= u'a' && c <= u'z') ? c - 32 : c;
}

bool EndsText(char16_t c) {
  return c == 0 || c == u'\n';
}

}  // namespace

TextPos SkipBlanks(TextPos p) {
  while (*p == u'\t' || *p == u'\r' || *p == u' ') ++p;
  return p;
}

char16_t DecodeEscape(Machine& m) {
  TextPos& p = m.eval.ScanCursor;
  char16_t c = *p;
  if (c != u'\\') {
    ++p;
    return c;
  }
  char16_t a = p[1];
  if (a == u'\\' || a == u'"') {
    p += 2;
    return a;
  }
  // An incomplete escape at the end of the text or line yields the backslash alone and
  // leaves what follows to be read as it stands.
  if (EndsText(a)) {
    ++p;
    return u'\\';
  }
  char16_t b = p[2];
  if (EndsText(b) || b == u'"') {
    ++p;
    return u'\\';
  }
  for (const auto& e : kEscapes) {
    if (Upper(a) == e.a && Upper(b) == e.b) {
      p += 3;
      return e.code;
    }
  }
  p += 2;
  return 255;
}

int ReadStringConstant(Machine& m) {
  auto& ev = m.eval;
  char16_t* text = ev.CurrentItem.text;
  int n = 0;
  while (true) {
    char16_t c = *ev.ScanCursor;
    if (c == u'"' || c == u'\n' || c == 0) break;
    char16_t code = DecodeEscape(m);
    if (code == 255) {
      text[n] = 0;
      return 1;
    }
    if (n < kItemTextUnits - 1) text[n++] = code;  // longer constants are cut at 127
  }
  text[n] = 0;
  if (*ev.ScanCursor != 0) ++ev.ScanCursor;  // the closing mark or the line feed
  return 0;
}

int ReadItem(Machine& m) {
  auto& ev = m.eval;
  if (ev.word_source != nullptr) MaterialiseWord(m);
  ev.PreviousToken = ev.CurrentToken;
  TextPos p = SkipBlanks(ev.ScanCursor);
  ev.TokenStart = p;
  ev.ScanCursor = p;
  char16_t c = *p;
  switch (c) {
    case 0: return ev.CurrentToken = token::kEndOfLine;
    case u'\n':
    case 27:
      // Every scanned buffer has a unit before its text (the byte-order mark of the
      // listing, a 0 before the command text), so p[-1] is always readable.
      if (p[-1] == u'\n' || p[-1] == u'\r') {
        ev.ScanCursor = p - 1;
        ev.TokenStart = p - 1;
      }
      return ev.CurrentToken = token::kEndOfLine;
    case u':': ev.ScanCursor = p + 1; return ev.CurrentToken = token::kEndOfStatement;
    default: break;
  }
  ev.ScanCursor = p + 1;
  ev.CurrentItem.slot = nullptr;
  if (IsDigit(c) || c == u'.') return ReadNumber(m, p);
  char16_t lower = (c >= u'A' && c <= u'Z') ? c + 32 : c;
  if (lower >= u'a' && lower <= u'z') return ReadName(m, p);
  switch (c) {
    case u'$': return ReadDollar(m);
    case u'"':
      if (ReadStringConstant(m) != 0) return ScanError(m, error::kSyntax, msg::kStringReadError);
      ev.CurrentItem.type = item::kStringConstant;
      return ev.CurrentToken = token::kStringConstant;
    case u'&': return ReadHex(m);
    case 0x87: return ev.CurrentToken = token::kPi;
    case 0x8D: return ev.CurrentToken = token::kEx;
    case 0x9C: return ev.CurrentToken = token::kEm;
    case u'!':
    case u'=':
    case u'<':
    case u'>': return ReadPair(m, c);
    default: return ev.CurrentToken = c;
  }
}

namespace {

// Does what ReadItem does for a memo entry, reading the variables as they stand now.
inline int Replay(Machine& m, const ScanMemo& e) {
  auto& ev = m.eval;
  const char16_t* base = m.fast.text;
  ev.PreviousToken = ev.CurrentToken;
  ev.TokenStart = base + e.start;
  ev.ScanCursor = base + e.next;
  Item& item = ev.CurrentItem;
  if (e.kind == memo::kSubscript) {
    // The name as ReadName leaves it; the subscript as ReadVariable reads it.
    item.slot = nullptr;
    ev.word_source = ev.TokenStart;
    return ReadVariable(m, e.slot, e.length != 0, base + e.next);
  }
  switch (e.kind) {
    case memo::kEnd: break;
    case memo::kToken: item.slot = nullptr; break;
    case memo::kKeyword:
      item.slot = nullptr;
      ev.word_source = ev.TokenStart;
      break;
    case memo::kNumber:
      item.slot = nullptr;
      item.number = e.number;
      item.type = item::kNumber;
      ev.word_source = ev.TokenStart;
      break;
    case memo::kHex:
      item.slot = nullptr;
      item.number = e.number;
      item.type = item::kNumber;
      break;
    case memo::kNumericVariable: {
      VariableSlot& slot = ev.Variables[e.slot];
      item.slot = &slot;
      item.number = slot.number;
      item.type = item::kNumericVariable;
      ev.word_source = ev.TokenStart;
      break;
    }
    case memo::kDollar:
    case memo::kStringVariable: {
      VariableSlot& slot = ev.Variables[e.slot];
      if (e.kind == memo::kDollar) {
        if (!ev.scan_only) slot.type = slot_type::kString;
      } else {
        ev.word_source = ev.TokenStart;
      }
      item.slot = &slot;
      int i = 0;
      for (; i < kSlotTextUnits - 1 && slot.text[i] != 0; ++i) item.text[i] = slot.text[i];
      item.text[i] = 0;
      item.type = item::kStringVariable;
      break;
    }
    case memo::kStringConstant: {
      item.slot = nullptr;
      const char16_t* text = ev.TokenStart + 1;
      for (int i = 0; i < e.length; ++i) item.text[i] = text[i];
      item.text[e.length] = 0;
      item.type = item::kStringConstant;
      break;
    }
    default: break;
  }
  return ev.CurrentToken = e.token;
}

// NextItem at offset `off` of the listing the tables were built for. Kept out of
// NextItem, so that an item read elsewhere (a typed line) costs NextItem a test and no
// more.
[[gnu::noinline]] int MemoItem(Machine& m, std::uint32_t off) {
  const ScanMemo& e = m.fast.scan[off];
  if (e.kind >= memo::kEnd) return Replay(m, e);
  if (e.kind == memo::kUnknown) return LearnItem(m, off);
  return ReadItem(m);
}

// The scanner proper for a typed line, which may drop the item it reads next
// (DropsTrailingItems): the CurrentItem before and after the reading are kept.
[[gnu::noinline]] int ReadKeepingItem(Machine& m) {
  auto& ev = m.eval;
  ev.item_before_read = ev.CurrentItem;
  int t = ReadItem(m);
  ev.item_after_read = ev.CurrentItem;
  return t;
}

}  // namespace

int NextItem(Machine& m) {
  // On the command line (a listing's COMMAND leaves a statement there) the trailing items
  // keep what was read before them: the scanner proper does that.
  if (m.compiled_statements && !DropsTrailingItems(m)) {
    std::uint32_t off;
    if (ListingOffset(m, m.eval.ScanCursor, off)) return MemoItem(m, off);
    // The tables are built at the first item read from the listing. Reading without
    // effect builds none (the load-time DATA scan runs before there are any), and with
    // no listing loaded there is nothing to build them for: without this test every
    // item of a typed line would try to build them again.
    if (m.fast.text == nullptr && !m.eval.scan_only && m.store.listing_loaded &&
        EnsureFastTables(m) && ListingOffset(m, m.eval.ScanCursor, off))
      return MemoItem(m, off);
  }
  // A typed line is never read through the memo: its text is not the listing's.
  return DropsTrailingItems(m) ? ReadKeepingItem(m) : ReadItem(m);
}

void MaterialiseWord(Machine& m) {
  auto& ev = m.eval;
  TextPos s = ev.word_source;
  if (s == nullptr) return;
  ev.word_source = nullptr;
  char16_t* word = ev.WordBuffer;
  int n = 0;
  if (IsDigit(*s) || *s == u'.') {
    int dots = 0;
    word[n++] = u'0';
    for (TextPos p = s;; ++p) {
      char16_t c = *p;
      if (c == u'.') {
        ++dots;
      } else if (!IsDigit(c)) {
        break;
      }
      if (n < kWordBufferUnits - 2) word[n++] = c;
    }
    if (dots == 1) word[n++] = u'0';
    word[n] = 0;
    return;
  }
  TextPos p = s;
  std::uint32_t hash = 0;  // not needed here: the name was looked up when it was read
  CollectName(p, word, hash);
}

std::uint8_t ClassifyItem(const Machine& m, TextPos at, ScanMemo* subscript) {
  TextPos p = SkipBlanks(at);
  auto subscripted = [&](int letter, TextPos bracket, bool is_string) {
    subscript->start = static_cast<std::uint32_t>(p - m.fast.text);
    subscript->next = static_cast<std::uint32_t>(bracket - m.fast.text);
    subscript->slot = static_cast<std::uint8_t>(letter);
    subscript->length = is_string ? 1 : 0;
    return memo::kSubscript;
  };
  char16_t c = *p;
  switch (c) {
    case 0:
    case u'\n':
    case 27:
    case u':': return memo::kEnd;
    default: break;
  }
  if (IsDigit(c) || c == u'.') {
    int dots = 0, length = 0;
    for (; IsDigit(*p) || *p == u'.'; ++p, ++length)
      if (*p == u'.') ++dots;
    // Two dots and overlong constants are errors: those take the normal path.
    return (dots < 2 && length < kWordBufferUnits / 2) ? memo::kNumber : memo::kOther;
  }
  char16_t lower = (c >= u'A' && c <= u'Z') ? c + 32 : c;
  if (lower >= u'a' && lower <= u'z') {
    if (!ContinuesName(p[1]))
      return p[1] == u'(' ? subscripted(lower - u'a', p + 1, false) : memo::kNumericVariable;
    char16_t word[kMaxNameChars + 1];
    std::uint32_t hash = 0;
    TextPos q = p;
    int n = CollectName(q, word, hash);
    // A name cut at the limit reads on as another item; leave it to the normal path.
    if (n >= kMaxNameChars) return memo::kOther;
    if (word[1] == u'$') {
      if (*q == u'(') return subscripted(word[0] - u'a', q, word[n - 1] == u'$');
      return word[n - 1] == u'$' ? memo::kStringVariable : memo::kNumericVariable;
    }
    int code = store::LookupKeyword(m, static_cast<std::int32_t>(hash), word);
    return code == 0 ? memo::kOther : memo::kKeyword;
  }
  switch (c) {
    case u'$': return memo::kDollar;
    case u'"':
      for (TextPos q = p + 1; *q != u'"' && *q != u'\n' && *q != 0; ++q)
        if (*q == u'\\') return memo::kOther;
      return memo::kStringConstant;
    case u'&': return (p[1] == u'H' || p[1] == u'h') ? memo::kHex : memo::kOther;
    default: return memo::kToken;
  }
}

}  // namespace ks700::eval
