// The shape check: reads the items of each statement for the shapes that run otherwise
// than they read, then each page for its loops and the lines no statement leads to.
#include "check/shape-check.hpp"

#include <cmath>
#include <cstddef>
#include <string>

#include "eval/values.hpp"

namespace ks700 {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

std::u16string Upper(TextPos start, TextPos end) {
  std::u16string out(start, end);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c -= 32;
  return out;
}

std::u16string Decimal(long long n) {
  std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

bool IsVariable(int code) {
  return code == token::kNumericVariable || code == token::kStringVariable;
}

bool IsFunction(int code) {
  return code >= token::kSin && code <= token::kCur &&
         !(code >= token::kNotEqual && code <= token::kEqualEqual);
}

// Functions read without an argument.
bool TakesNoArgument(int code) {
  return code == token::kKey || code == token::kRan;
}

bool IsSumOperator(int code) {
  return code == u'+' || code == u'-' || code == u'*' || code == u'/' || code == u'^' ||
         code == token::kEx || code == token::kEm;
}

// What a line does for the lines after it, and what the page's jumps name.
struct LineFacts {
  bool runs_something = false;  // a statement besides DATA and REM
  bool falls_through = true;    // the next line can follow it
  const char16_t* stop_word = u"";
  bool returns_below = false;  // ON ... GOSUB comes back to the next line
};

struct Loop {
  std::size_t line;  // index into the page's lines
  std::size_t item;
  std::u16string counter;  // empty for a NEXT without one
};

class ShapeChecker {
 public:
  ShapeChecker(const Machine& m, std::vector<WordFinding>& out) : m_(m), out_(out) {}

  void Page(const CheckedLine* first, std::size_t count) {
    lines_ = first;
    count_ = count;
    facts_.assign(count, LineFacts{});
    targets_.clear();
    fors_.clear();
    nexts_.clear();
    computed_ = false;
    for (line_ = 0; line_ < count; ++line_) Line();
    Loops();
    if (!computed_) Unreachable();
  }

 private:
  const std::vector<LineItem>& Items() const { return lines_[line_].items; }

  void Add(std::size_t line, TextPos start, TextPos end, std::u16string problem,
           std::u16string advice) {
    const CheckedLine& l = lines_[line];
    WordFinding f;
    f.page = l.page;
    f.line = l.line;
    f.label = l.label;
    f.column = ColumnOf(m_, start);
    f.word.assign(start, end);
    f.problem = std::move(problem);
    f.advice = std::move(advice);
    out_.push_back(std::move(f));
  }

  std::u16string Text(std::size_t from, std::size_t to) const {  // items [from, to)
    if (from >= to) return u"";
    return std::u16string(Items()[from].start, Items()[to - 1].end);
  }

  // The first item after `i` that stands no deeper than it: past a subscript or a call.
  std::size_t SkipInner(std::size_t i, std::size_t end) const {
    std::size_t k = i + 1;
    while (k < end && Items()[k].depth > Items()[i].depth) ++k;
    return k;
  }

  void Line() {
    const std::vector<LineItem>& items = Items();
    LineFacts& facts = facts_[line_];
    std::size_t begin = 0, last_begin = kNone, last_end = 0;
    bool conditional = false;
    for (std::size_t i = 0; i <= items.size(); ++i) {
      if (i < items.size() && items[i].code != token::kEndOfStatement) continue;
      if (begin < i) {
        int code = items[begin].code;
        if (code != token::kData && code != token::kRem) facts.runs_something = true;
        if (code == token::kIf || code == token::kOn) conditional = true;
        Statement(begin, i);
        last_begin = begin;
        last_end = i;
      }
      begin = i + 1;
    }
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
      if (items[i].code == token::kRnd && items[i + 1].code == u'(') Rnd(i);
    if (conditional || last_begin == kNone || last_end == 0) return;
    switch (items[last_begin].code) {
      case token::kGoto: facts.stop_word = u"GOTO"; break;
      case token::kEnd: facts.stop_word = u"END"; break;
      case token::kReturn: facts.stop_word = u"RETURN"; break;
      default: return;
    }
    facts.falls_through = false;
  }

  void Statement(std::size_t b, std::size_t e) {
    int code = Items()[b].code;
    if (IsVariable(code)) return Assignment(b, e);
    switch (code) {
      case token::kIf: return If(b, e);
      case token::kGoto:
      case token::kGosub: return Jump(code, b, b + 1, e);
      case token::kOn: return On(b, e);
      case token::kRun:
        if (b + 2 == e && Items()[b + 1].code == token::kNumber) LineTarget(code, b, b + 1);
        return;
      case token::kFor:
      case token::kNext: return LoopItem(code, b, e);
      default: return;
    }
  }

  // ---- assignments -----------------------------------------------------------------

  void Assignment(std::size_t b, std::size_t e) {
    std::size_t eq = SkipInner(b, e);
    if (eq >= e || Items()[eq].code != u'=') return;
    std::size_t rhs = eq + 1;
    if (Items()[b].code == token::kStringVariable && rhs + 1 == e &&
        Items()[rhs].code == token::kStringConstant)
      LongString(b, rhs);
    std::size_t after = Sum(rhs, e);
    if (after != kNone && after < e && after > rhs) Stray(b, rhs, after);
  }

  // A constant longer than the variable holds: what is kept, and where to put the rest.
  void LongString(std::size_t var, std::size_t constant) {
    const LineItem& v = Items()[var];
    const LineItem& c = Items()[constant];
    bool dollar = *v.start == u'$';
    int limit = dollar ? kDollarStringChars : kShortStringChars;
    if (c.characters <= limit) return;
    std::u16string name(v.start, v.end);
    std::u16string problem = u"a string constant of " + Decimal(c.characters) + u" characters: " +
                             name + u" keeps only its first " + Decimal(limit) + u", " +
                             std::u16string(c.start, dollar ? c.cut30 : c.cut7) + u"\"";
    std::u16string advice =
        dollar ? u"$ holds 30 characters: split the text over two variables and join them "
                 u"with + where it is shown"
               : u"A$ to Z$ hold 7 characters and $ holds 30: put a longer text in $, or "
                 u"split it over two variables";
    Add(line_, c.start, c.end, problem, advice);
  }

  // The items of a sum as the assignment reads them; kNone when a shape is not known.
  std::size_t Sum(std::size_t i, std::size_t e) const {
    std::size_t k = Primary(i, e);
    while (k != kNone && k < e && IsSumOperator(Items()[k].code)) k = Primary(k + 1, e);
    return k;
  }

  std::size_t Primary(std::size_t i, std::size_t e) const {
    if (i >= e) return kNone;
    int code = Items()[i].code;
    if (code == u'-' || code == u'+') return Primary(i + 1, e);
    if (code == token::kNumber || code == token::kStringConstant || code == token::kPi)
      return i + 1;
    if (IsVariable(code) || code == u'(') return SkipInner(i, e);
    if (!IsFunction(code)) return kNone;
    if (i + 1 < e && Items()[i + 1].code == u'(') return SkipInner(i + 1, e);
    if (TakesNoArgument(code)) return i + 1;
    return Primary(i + 1, e);
  }

  // An item right after a whole assignment is not part of it (C=A MOD B sets C to A).
  void Stray(std::size_t var, std::size_t rhs, std::size_t at) {
    const LineItem& item = Items()[at];
    int code = item.code;
    if (code != token::kMod && !IsVariable(code) && code != token::kNumber &&
        code != token::kStringConstant && code != u'(')
      return;
    std::u16string effect = u"the assignment ends before it: " + Text(var, var + 1) +
                            u" is set to " + Text(rhs, at) + u" alone";
    for (WordFinding& f : out_) {
      if (f.page == lines_[line_].page && f.line == lines_[line_].line &&
          f.column == ColumnOf(m_, item.start)) {
        f.problem += u"; " + effect;  // the word is filed already: say what it does here
        return;
      }
    }
    Add(line_, item.start, item.end, effect,
        u"join it with an operator (+ - * / ^), or start a new statement with ':'");
  }

  // RND(x,n) rounds; read with one argument it stops with "too few arguments".
  void Rnd(std::size_t at) {
    const std::vector<LineItem>& items = Items();
    const int depth = items[at + 1].depth;
    std::size_t k = at + 2;
    int commas = 0;
    for (; k < items.size() && items[k].depth > depth; ++k)
      if (items[k].code == u',' && items[k].depth == depth + 1) ++commas;
    if (commas != 0) return;
    Add(line_, items[at].start, items[k - 1].end,
        u"RND takes two arguments, RND(x,n), and rounds x at the n-th power of ten; with one "
        u"it stops with ERR2 (too few arguments)",
        u"for a random number from 0 to 1 write RAN# (INT(RAN#*6)+1 for a die); to round, "
        u"give the place as well: RND(x,n)");
  }

  // ---- IF, jumps and their targets ---------------------------------------------------

  void If(std::size_t b, std::size_t e) {
    std::size_t t = b + 1;
    while (t < e && !(Items()[t].depth == Items()[b].depth &&
                      (Items()[t].code == token::kThen || Items()[t].code == u';')))
      ++t;
    if (t >= e) return;
    if (Items()[t].code == u';') return Statement(t + 1, e);
    std::size_t k = t + 1;
    if (k >= e) return;
    int code = Items()[k].code;
    if (code == token::kNumber || code == u'#') return Jump(token::kThen, t, k, e);
    if (code == token::kNumericVariable) {
      computed_ = true;
      std::size_t eq = SkipInner(k, e);
      if (eq < e && Items()[eq].code == u'=') ThenAssignment(b, t, k, e);
      return;
    }
    if (code == token::kStringVariable || code >= token::kBreakA) return Statement(k, e);
    computed_ = true;
  }

  void ThenAssignment(std::size_t b, std::size_t then, std::size_t k, std::size_t e) {
    std::u16string var = Text(k, k + 1);
    std::u16string problem = u"THEN takes " + var + u" as a line number: it jumps to the line " +
                             u"numbered " + var + u"'s value, and " + Text(k, e) +
                             u" is never assigned";
    std::u16string advice = u"to assign when the condition holds, write IF " + Text(b + 1, then) +
                            u";" + Text(k, e) + u" (';' instead of THEN)";
    Add(line_, Items()[then].start, Items()[e - 1].end, problem, advice);
  }

  // The target of GOTO, GOSUB or THEN from item i: a constant line or '#' and a page.
  void Jump(int keyword, std::size_t kw, std::size_t i, std::size_t e) {
    if (i >= e) return;
    const LineItem& first = Items()[i];
    if (first.code == u'#') {
      if (i + 2 == e && Items()[i + 1].code == token::kNumber) PageTarget(kw, i + 1);
      return;  // a page jump reaches a page's first line only: no line of this page
    }
    if (first.code == token::kNumber && i + 1 == e) return LineTarget(keyword, kw, i);
    computed_ = true;
  }

  void On(std::size_t b, std::size_t e) {
    facts_[line_].falls_through = true;
    std::size_t g = b + 1;
    while (g < e && !(Items()[g].depth == Items()[b].depth &&
                      (Items()[g].code == token::kGoto || Items()[g].code == token::kGosub)))
      ++g;
    if (g >= e) return;
    if (Items()[g].code == token::kGosub) facts_[line_].returns_below = true;
    std::size_t s = g + 1;
    for (std::size_t k = s; k <= e; ++k) {
      if (k < e && !(Items()[k].code == u',' && Items()[k].depth == Items()[b].depth)) continue;
      const std::size_t n = k - s;
      if (n == 1 && Items()[s].code == token::kNumber)
        LineTarget(token::kOn, g, s);
      else if (n == 2 && Items()[s].code == u'#' && Items()[s + 1].code == token::kNumber)
        PageTarget(g, s + 1);
      else if (n > 0 && Items()[s].code != u'#')
        computed_ = true;
      s = k + 1;
    }
  }

  // A line number the jump looks up in its own page, as "%d" of the value it takes.
  void LineTarget(int keyword, std::size_t kw, std::size_t target) {
    double v = Items()[target].number;
    // GOTO and THEN round to six decimals first; GOSUB, ON and RUN only truncate.
    if (keyword == token::kGoto || keyword == token::kThen) v = eval::RoundToSixDecimals(v);
    if (!(std::fabs(v) < 1e9)) return;
    std::u16string label = Decimal(static_cast<long long>(std::trunc(v)));
    targets_.push_back(label);
    const int page = lines_[line_].page;
    if (FindLabel(page, label) >= 0) return;
    std::u16string problem = u"page " + Decimal(page) + u" has no line " + label + u": " +
                             (keyword == token::kRun ? u"RUN stops with ERR2 here"
                                                     : u"the jump stops the program with ERR4");
    Add(line_, Items()[kw].start, Items()[target].end, problem, MissingLineAdvice(page, label));
  }

  std::u16string MissingLineAdvice(int page, const std::u16string& label) const {
    const ks700::Page& p = m_.store.Program.pages[page];
    const int count = m_.store.Program.entries[page].line_count;
    for (int s = 0; s < count && s < kLineSlotsPerPage && p.slots[s].used; ++s) {
      std::u16string written = p.slots[s].label;
      std::size_t z = written.find_first_not_of(u'0');
      if (z != 0 && z != std::u16string::npos && written.substr(z) == label) {
        std::u16string advice = u"the line is written ";
        advice += written;
        advice +=
            u": a jump finds a line only by its number written without leading zeros, so "
            u"write it ";
        advice += label;
        return advice;
      }
    }
    for (int other = 0; other < kPageCount; ++other)
      if (other != page && m_.store.Program.entries[other].used && FindLabel(other, label) >= 0)
        return u"jumps stay in their page: page " + Decimal(other) + u" has a line " + label +
               u", but another page is reached only at its first line, with GOTO #" +
               Decimal(other);
    return u"jump to a line of this page, or add the line " + label;
  }

  int FindLabel(int page, const std::u16string& label) const {
    const ks700::Page& p = m_.store.Program.pages[page];
    const int count = m_.store.Program.entries[page].line_count;
    for (int s = 0; s < count && s < kLineSlotsPerPage && p.slots[s].used; ++s)
      if (label == p.slots[s].label) return s;
    return -1;
  }

  void PageTarget(std::size_t kw, std::size_t target) {
    double v = Items()[target].number;
    std::u16string problem;
    if (v < 0 || v > 9) {
      problem = u"there is no page " + std::u16string(Items()[target].start, Items()[target].end) +
                u": pages are 0 to 9, and the jump stops with ERR5";
    } else {
      int page = static_cast<int>(v);
      const PageEntry& entry = m_.store.Program.entries[page];
      if (entry.used && entry.line_count > 0) return;
      problem = u"page " + Decimal(page) +
                (entry.used ? u" has no lines" : u" is not in the listing") +
                u": the program halts there with no error shown";
    }
    std::u16string advice = u"write a page from 0 to 9 that the listing has";
    if (v >= 0 && v <= 9)
      advice = u"add the page with its lines ([P" + Decimal(static_cast<int>(v)) +
               u"] and numbered lines), or jump to a page that has them";
    Add(line_, Items()[kw].start, Items()[target].end, problem, advice);
  }

  // ---- loops -------------------------------------------------------------------------

  void LoopItem(int code, std::size_t b, std::size_t e) {
    Loop loop{line_, b, u""};
    if (b + 1 < e && Items()[b + 1].code == token::kNumericVariable)
      loop.counter = Upper(Items()[b + 1].start, Items()[b + 1].end);
    else if (code == token::kFor)
      return;  // FOR without a counter stops with its own error
    (code == token::kFor ? fors_ : nexts_).push_back(loop);
  }

  // In the page as written, whatever jumps do: a FOR whose counter no NEXT names, and a
  // NEXT no FOR opens. Loops are matched by the counter as written.
  void Loops() {
    bool bare_next = false;
    for (const Loop& n : nexts_) bare_next |= n.counter.empty();
    std::u16string open_counter;  // a loop no NEXT closes: the likely one a stray NEXT meant
    for (const Loop& f : fors_) {
      bool closed = bare_next;
      for (const Loop& n : nexts_) closed |= n.counter == f.counter;
      if (closed) continue;
      if (open_counter.empty()) open_counter = f.counter;
      const LineItem& kw = lines_[f.line].items[f.item];
      const LineItem& counter = lines_[f.line].items[f.item + 1];
      line_ = f.line;
      Add(f.line, kw.start, counter.end,
          u"FOR " + f.counter + u" has no NEXT in this page: the loop's body runs once and " +
              u"never repeats",
          u"end the loop with NEXT " + f.counter);
    }
    for (const Loop& n : nexts_) {
      bool opened = false;
      for (const Loop& f : fors_) opened |= n.counter.empty() || f.counter == n.counter;
      if (opened) continue;
      const std::vector<LineItem>& items = lines_[n.line].items;
      const LineItem& kw = items[n.item];
      TextPos end = n.counter.empty() ? kw.end : items[n.item + 1].end;
      std::u16string named = n.counter.empty() ? u"NEXT" : u"NEXT " + n.counter;
      std::u16string advice =
          fors_.empty() ? u"open the loop before it with FOR " +
                              (n.counter.empty() ? u"I" : n.counter) + u"=1 TO ..."
                        : u"name the counter of the loop it ends: NEXT " +
                              (open_counter.empty() ? fors_.back().counter : open_counter);
      line_ = n.line;
      Add(n.line, kw.start, end,
          named + u" has no FOR " + n.counter + (n.counter.empty() ? u"" : u" ") +
              u"in this page: it stops the program with ERR7",
          advice);
    }
  }

  // ---- lines no statement leads to -----------------------------------------------------

  bool Named(std::size_t line) const {
    for (const std::u16string& t : targets_)
      if (t == lines_[line].label) return true;
    return false;
  }

  void Unreachable() {
    bool reached = true;  // the page starts at its first line
    for (std::size_t i = 1; i < count_; ++i) {
      const LineFacts& before = facts_[i - 1];
      bool now = Named(i) || before.returns_below || (reached && before.falls_through);
      if (!now && reached && !before.falls_through) StartOfDeadRun(i);
      reached = now;
    }
  }

  // The first line of a run that nothing reaches: filed once, with where the run ends.
  void StartOfDeadRun(std::size_t first) {
    std::size_t stopper = first - 1;
    std::size_t last = first, code_line = count_;
    for (std::size_t i = first; i < count_; ++i) {
      // a dead line's fall-through leads nowhere either; a jump or a return revives
      if (i > first && (Named(i) || facts_[i - 1].returns_below)) break;
      if (!facts_[i].runs_something) continue;
      if (code_line == count_) code_line = i;
      last = i;
    }
    if (code_line == count_) return;  // only DATA and REM: read at load, never run
    const CheckedLine& l = lines_[code_line];
    std::u16string problem = u"never runs: line " + std::u16string(lines_[stopper].label) +
                             u" ends with " + facts_[stopper].stop_word +
                             u" and no jump names line " + l.label;
    if (last != code_line)
      problem += u", nor the lines after it up to " + std::u16string(lines_[last].label);
    std::size_t end = 0;
    while (end < l.items.size() && l.items[end].code != token::kEndOfStatement) ++end;
    line_ = code_line;
    Add(code_line, l.items[0].start, l.items[end - 1].end, problem,
        u"make a jump name it (GOTO " + std::u16string(l.label) + u"), move it before line " +
            lines_[stopper].label + u", or remove it");
  }

  const Machine& m_;
  std::vector<WordFinding>& out_;
  const CheckedLine* lines_ = nullptr;
  std::size_t count_ = 0;
  std::size_t line_ = 0;
  std::vector<LineFacts> facts_;
  std::vector<std::u16string> targets_;  // the labels the page's constant jumps name
  std::vector<Loop> fors_, nexts_;
  bool computed_ = false;  // a jump to a computed line: any line may be reached
};

}  // namespace

void CheckShapes(const Machine& m, const std::vector<CheckedLine>& lines,
                 std::vector<WordFinding>& found) {
  ShapeChecker checker(m, found);
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t j = i;
    while (j < lines.size() && lines[j].page == lines[i].page) ++j;
    checker.Page(lines.data() + i, j - i);
    i = j;
  }
}

}  // namespace ks700
