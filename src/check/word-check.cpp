// The word check: the scanner over every statement, the foreign words and their causes.
#include "check/word-check.hpp"

#include <algorithm>

#include "check/shape-check.hpp"
#include "eval/scanner.hpp"
#include "keywords/keywords.hpp"
#include "machine/text.hpp"

namespace ks700 {

using namespace eval;

namespace {

struct Foreign {
  const char16_t* word;  // upper case, as other BASICs spell it
  const char16_t* advice;
};

// Words of other BASICs, with what this one writes instead.
constexpr Foreign kForeign[] = {
    {u"MOD", u"there is no MOD operator: write A-INT(A/B)*B"},
    {u"ELSE",
     u"there is no ELSE: put the other branch on the next line and jump over it "
     u"with GOTO after THEN"},
    {u"ENDIF", u"there is no block IF: the statements after THEN go on the same line"},
    {u"DIM",
     u"arrays need no DIM: A(0) to A(221) are always there, A(n) being the n-th "
     u"variable from A"},
    {u"WHILE", u"there is no WHILE loop: test with IF ... THEN and jump back with GOTO"},
    {u"WEND", u"there is no WHILE loop: jump back to the test with GOTO"},
    {u"DO", u"there is no DO loop: jump back with GOTO, leave with IF ... THEN"},
    {u"LOOP", u"there is no DO loop: jump back with GOTO, leave with IF ... THEN"},
    {u"REPEAT", u"there is no REPEAT loop: jump back with IF ... THEN"},
    {u"UNTIL", u"there is no REPEAT loop: write IF condition THEN line-of-the-loop's-start"},
    {u"LEFT$", u"MID takes part of the string variable $: $=A$ then MID(1,N)"},
    {u"RIGHT$", u"MID takes part of the string variable $: $=A$ then MID(LEN($)-N+1,N)"},
    {u"CHR$",
     u"there are no character codes: write the character in a string constant (the "
     u"special characters as escapes such as \\PI)"},
    {u"ASC", u"there are no character codes: compare with the character in a string constant"},
    {u"INKEY$", u"write KEY$"},
    {u"RANDOMIZE", u"there is no RANDOMIZE: RAN# gives the next random number"},
    {u"AND", u"there is no AND: nest the tests, IF A THEN IF B THEN ..."},
    {u"OR", u"there is no OR: two IF lines that jump to the same line"},
    {u"NOT", u"there is no NOT: turn the comparison round (<> for =, < for >=)"},
    {u"CLS", u"there is no CLS: PRINT starts a new display line"},
    {u"LOCATE", u"write CSR n to move the output column"},
    {u"INSTR", u"there is no INSTR: compare MID(S,1) in a loop"},
    {u"STR", u"write STR$( )"},
    {u"SQRT", u"write SQR"},
    {u"USING", u"there is no PRINT USING: SET F n fixes the decimals"},
    {u"WAIT", u"write BEEPWAIT to wait for a sound, or a FOR loop to pause"},
    {u"EXIT", u"there is no EXIT: leave the loop with GOTO"},
};

std::u16string Upper(std::u16string_view s) {
  std::u16string out(s);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c -= 32;
  return out;
}

const char16_t* AdviceFor(std::u16string_view word) {
  std::u16string upper = Upper(word);
  for (const Foreign& f : kForeign)
    if (upper == f.word) return f.advice;
  return nullptr;
}

// Keywords in the table that no statement or expression takes anywhere.
bool AcceptedNowhere(int code) {
  switch (code) {
    case 14:  // MOD
    case token::kListA:
    case token::kClearA:
    case token::kSaveA:
    case token::kLoadA:
    case token::kDim:
    case token::kReadHash:
    case token::kRestoreHash:
    case token::kWriteHash: return true;
    default: return false;
  }
}

// Statements whose rest the interpreter passes over unread, up to ':' (DATA, LIST, ...)
// or to the end of the line (REM).
bool SkipsStatement(int code) {
  switch (code) {
    case token::kList:
    case token::kClear:
    case token::kDefm:
    case token::kSave:
    case token::kLoad:
    case token::kPut:
    case token::kGet:
    case token::kVer:
    case token::kPass:
    case token::kData: return true;
    default: return false;
  }
}

// The characters that mean something outside a string constant.
bool MeaningfulCharacter(int code) {
  for (char16_t c : u"#()*+,-/;<=>^")
    if (c != 0 && code == c) return true;
  return false;
}

bool IsLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

class Checker {
 public:
  Checker(Machine& m, std::vector<WordFinding>& out) : m_(m), out_(out) {}

  // Reads one line, filing its words, and returns the items it read for the shapes.
  CheckedLine Line(int page, int line) {
    const LineSlot& slot = m_.store.Program.pages[page].slots[line];
    page_ = page;
    line_ = line;
    label_ = slot.label;
    items_ = {};
    items_.page = page;
    items_.line = line;
    items_.label = slot.label;
    depth_ = 0;
    auto& ev = m_.eval;
    ev.ScanCursor = slot.text;
    ev.word_source = nullptr;
    bool skipping = false;
    // Every item moves the cursor on; the bound only guards against a fault of ours.
    for (int guard = 0; guard < 4096; ++guard) {
      int code = ReadItem(m_);
      TextPos start = ev.TokenStart, end = ev.ScanCursor;
      if (code == token::kEndOfLine || end == nullptr) break;
      if (code == token::kRem) {
        Record(code, start, end);
        break;
      }
      // A string constant, read or rejected, skipped or not: read again here, as an
      // open one would take the next line's words with it.
      if (*start == u'"') {
        LineItem constant;
        if (!StringConstant(start, constant)) break;
        if (!skipping) items_.items.push_back(constant);
        continue;
      }
      if (code == token::kEndOfStatement) {
        skipping = false;
        Record(code, start, end);
        continue;
      }
      if (skipping) continue;
      Record(code, start, end);
      if (SkipsStatement(code)) {
        skipping = true;
        continue;
      }
      Item(code, start, end);
    }
    return std::move(items_);
  }

 private:
  // Parentheses nest the items between them: '(' stands outside, ')' inside.
  void Record(int code, TextPos start, TextPos end) {
    LineItem item;
    item.code = code;
    item.start = start;
    item.end = end;
    item.depth = depth_;
    if (code == token::kNumber) item.number = m_.eval.CurrentItem.number;
    items_.items.push_back(item);
    if (code == u'(') ++depth_;
    if (code == u')' && depth_ > 0) --depth_;
  }

  void Add(TextPos start, TextPos end, std::u16string problem, const char16_t* advice) {
    WordFinding f;
    f.page = page_;
    f.line = line_;
    f.label = label_;
    f.column = ColumnOf(m_, start);
    f.word.assign(start, end);
    f.problem = std::move(problem);
    if (advice != nullptr) f.advice = advice;
    out_.push_back(std::move(f));
  }

  // Reads the constant opening at `open` as the scanner does, filing every escape it
  // rejects; false when the line ends before the closing mark (the scanner would read
  // on into the next line). The ScanCursor is left after the constant.
  bool StringConstant(TextPos open, LineItem& constant) {
    auto& ev = m_.eval;
    ev.ScanCursor = open + 1;
    constant.code = token::kStringConstant;
    constant.start = open;
    constant.depth = depth_;
    while (*ev.ScanCursor != u'"' && *ev.ScanCursor != u'\n' && *ev.ScanCursor != 0) {
      TextPos at = ev.ScanCursor;
      char16_t decoded = DecodeEscape(m_);
      ++constant.characters;
      if (constant.characters == kShortStringChars) constant.cut7 = ev.ScanCursor;
      if (constant.characters == kDollarStringChars) constant.cut30 = ev.ScanCursor;
      if (decoded != 255) continue;
      if (*at != u'\\') {
        Add(at, at + 1, u"a character that a string constant cannot hold (code 255)", nullptr);
        continue;
      }
      // the backslash and its two characters; the second is read again as text
      Add(at, at + 3, u"an escape this BASIC does not know",
          u"a backslash starts a two-letter escape such as \\PI or \\EX; write \\\\ for "
          u"a backslash itself");
    }
    if (*ev.ScanCursor == u'"') {
      ++ev.ScanCursor;
      constant.end = ev.ScanCursor;
      return true;
    }
    TextPos end = ev.ScanCursor;
    while (end > open + 1 && end[-1] == u'\r') --end;
    Add(open, end, u"an unclosed string: the line ends before its closing quotation mark",
        u"end it with \" on the same line; left open, the constant takes in the next line");
    return false;
  }

  void Item(int code, TextPos start, TextPos end) {
    auto& ev = m_.eval;
    if (code == token::kNumber && (IsDigit(*start) || *start == u'.')) return Number(start, end);
    if (code == token::kNumericVariable || code == token::kStringVariable) {
      // The scan passes over a subscript unread: read it item by item instead.
      for (TextPos p = start; p < end; ++p)
        if (*p == u'(') {
          ev.ScanCursor = p + 1;
          ++depth_;  // the subscript's items, up to its ')', stand inside it
          break;
        }
      return;
    }
    if (code < 0) {
      if (IsLetter(*start)) {
        std::u16string word(start, end);
        const char16_t* advice = AdviceFor(word);
        Add(start, end, u"a word this BASIC does not know",
            advice ? advice : u"names of variables are one letter, A to Z (A$ for a string)");
      } else if (*start == u'&') {
        Add(start, end, u"a hexadecimal constant is written &H followed by the digits", nullptr);
      } else {
        Add(start, end, u"cannot be read as a number or a name", nullptr);
      }
      return;
    }
    if (code >= 256 || code == 14) return Keyword(code, start, end);
    if (code == token::kPi || code == token::kNumber || code == token::kStringConstant) return;
    if (MeaningfulCharacter(code)) return;
    const char16_t* advice = nullptr;
    if (code == u'?') advice = u"write PRINT";
    if (code == u'\'') advice = u"write REM";
    if (code == u'[' || code == u']') advice = u"subscripts are written in ( )";
    Add(start, end, u"this character means nothing outside a string constant", advice);
  }

  void Keyword(int code, TextPos start, TextPos end) {
    const char16_t* name = keywords::KeywordName(code);
    if (name == nullptr) return;  // the comparisons <> >= <= ==, read from their characters
    std::u16string word(start, end);
    if (!keywords::IsKeywordSpelling(word, code)) {
      // an unknown word whose hash falls into a keyword's bucket reads as that keyword
      std::u16string problem = u"reads as the keyword ";
      problem += name;
      problem += u" here (the scanner knows keywords by their hash only)";
      const char16_t* advice = AdviceFor(word);
      Add(start, end, problem, advice ? advice : u"names of variables are one letter, A to Z");
      return;
    }
    if (!AcceptedNowhere(code)) return;
    Add(start, end, u"a keyword that no statement of this BASIC accepts", AdviceFor(word));
  }

  // 1E5 reads as the number 1 and the variable E: exponents are written EX (or EM).
  void Number(TextPos start, TextPos end) {
    if (*end != u'E' && *end != u'e') return;
    TextPos p = end + 1;
    bool negative = *p == u'-';
    if (*p == u'+' || *p == u'-') ++p;
    if (!IsDigit(*p)) return;
    while (IsDigit(*p)) ++p;
    std::u16string advice = u"the exponent is written EX here (EM when it is negative): ";
    advice.append(start, end);
    advice += negative ? u" EM " : u" EX ";
    advice.append(end + (negative || end[1] == u'+' ? 2 : 1), p);
    Add(start, p, u"reads as a number followed by the variable E", nullptr);
    out_.back().advice = advice;
    m_.eval.ScanCursor = p;
  }

  Machine& m_;
  std::vector<WordFinding>& out_;
  int page_ = 0, line_ = 0;
  const char16_t* label_ = u"";
  CheckedLine items_;
  int depth_ = 0;
};

}  // namespace

int ColumnOf(const Machine& m, TextPos at) {
  const char16_t* first = m.store.ListingText.data() + 1;  // after the byte-order mark
  TextPos p = at;
  while (p > first && p[-1] != u'\n') --p;
  return static_cast<int>(at - p);
}

std::vector<WordFinding> CheckWords(Machine& m) {
  std::vector<WordFinding> found;
  if (!m.store.listing_loaded) return found;
  std::vector<CheckedLine> lines;
  {
    ScanOnlyScope read_only(m);
    Checker checker(m, found);
    for (int page = 0; page < kPageCount; ++page) {
      const PageEntry& e = m.store.Program.entries[page];
      if (!e.used) continue;
      for (int line = 0; line < e.line_count && line < kLineSlotsPerPage; ++line)
        if (m.store.Program.pages[page].slots[line].used) lines.push_back(checker.Line(page, line));
    }
  }
  CheckShapes(m, lines, found);
  // The shapes' findings go after the words of their line, in the order they were made.
  std::stable_sort(found.begin(), found.end(), [](const WordFinding& a, const WordFinding& b) {
    return a.page != b.page ? a.page < b.page : a.line < b.line;
  });
  return found;
}

}  // namespace ks700
