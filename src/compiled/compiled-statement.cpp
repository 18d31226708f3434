// Compiled statements: the compiler follows once what the evaluator does to the items,
// tokens and positions over a statement's text, with the operands' values left open;
// the runner then computes the values and writes that end state directly.
#include "compiled/compiled-statement.hpp"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>

#include "builtins/numeric-functions.hpp"
#include "builtins/string-functions.hpp"
#include "compiled/compiled-output.hpp"
#include "engine/jumps.hpp"
#include "engine/loops.hpp"
#include "engine/run-state.hpp"
#include "eval/evaluator.hpp"
#include "eval/scan-memo.hpp"
#include "eval/values.hpp"
#include "machine/display-line.hpp"
#include "machine/state-change.hpp"
#include "machine/text.hpp"
#include "store/listing-loader.hpp"

namespace ks700::compiled {

namespace {

// The compiled statements leave what the evaluator leaves, with its own values and tests.
using namespace eval;

using Plan = FastItemPlan;
constexpr std::uint16_t kNoRecord = 0xFFFF;
constexpr int kFastMids = 2;  // MID$ results a statement holds at once
// Only the statement's own expressions join strings; subscripts are numbers.
constexpr int kTextExpressions = 3;

constexpr std::int32_t kBareCondition = 0;  // IF's relation when a number alone decides

bool IsRelation(int t) {
  return t == u'=' || t == u'<' || t == u'>' || t == token::kNotEqual ||
         t == token::kGreaterEqual || t == token::kLessEqual || t == token::kEqualEqual;
}

// ---- the compiler --------------------------------------------------------------------

class Compiler {
 public:
  Compiler(Machine& m, std::uint32_t pos, FastStatement& s) : m_(m), pos_(pos), s_(s) {
    cur_.computed = 0;  // the statement step clears it before every statement
    cur_.number = Plan::kEntry;
  }

  bool Compile() {
    const ScanMemo* e = Peek();
    if (e == nullptr) return false;
    if (e->kind == memo::kEnd) {
      StartPrimary();
      Read(*e, -1);
      s_.kind = fast::kEmpty;
      s_.outcome[0] = Capture(token_, context::kNone);
      s_.outcome[0].value_produced = -1;  // an empty statement produces nothing
      s_.outcome[0].plain = false;
      return ok_;
    }
    if (e->kind == memo::kNumericVariable || e->kind == memo::kStringVariable ||
        e->kind == memo::kDollar || IsElement(*e))
      return Assign(*e) && ok_;
    if (e->kind != memo::kKeyword) return false;
    bool done = false;
    switch (e->token) {
      case token::kFor: done = For(*e); break;
      case token::kNext: done = Next(*e); break;
      case token::kIf: done = If(*e); break;
      case token::kGoto: done = Jump(*e, fast::kGoto); break;
      case token::kGosub: done = Jump(*e, fast::kGosub); break;
      case token::kOn: done = On(*e); break;
      case token::kPrint: done = Print(*e); break;
      case token::kEnd: done = Alone(*e, fast::kEnd, token::kEnd); break;
      case token::kLet: {
        // LET reads the variable and its '=' as a primary does; the assignment follows.
        StartPrimary();
        Read(*e, -1);
        const ScanMemo* v = Peek();
        if (v != nullptr &&
            (v->kind == memo::kNumericVariable || v->kind == memo::kStringVariable ||
             v->kind == memo::kDollar || IsElement(*v)))
          done = Assign(*v);
        break;
      }
      case token::kReturn: done = Alone(*e, fast::kReturn, token::kEndOfStatement); break;
      default: break;
    }
    return done && ok_;
  }

 private:
  const ScanMemo* Peek() { return PeekItem(m_, pos_); }

  int AddOperand(const ScanMemo& e, bool checked) {
    if (s_.operand_count >= kFastOperands) {
      ok_ = false;
      return 0;
    }
    FastOperand& o = s_.operands[s_.operand_count];
    o = FastOperand{};
    o.checked = checked ? 1 : 0;
    switch (e.kind) {
      case memo::kNumericVariable: {
        o.kind = operand::kVariable;
        o.slot = e.slot;
        // Nothing is stored before the statement ends: a second reading of a slot finds
        // the value, and passes the tests, of the first.
        for (int k = 0; k < s_.variable_count; ++k) {
          const FastOperand& earlier = s_.operands[s_.variables[k]];
          if (earlier.slot == o.slot && (earlier.checked || !checked)) {
            s_.copy_to[s_.copy_count] = s_.operand_count;
            s_.copy_from[s_.copy_count++] = s_.variables[k];
            return s_.operand_count++;
          }
        }
        s_.variables[s_.variable_count++] = s_.operand_count;
        break;
      }
      case memo::kStringVariable:
        o.kind = operand::kTextVariable;
        o.slot = e.slot;
        break;
      case memo::kDollar:
        o.kind = operand::kDollar;
        o.slot = kDollarSlot;
        break;
      case memo::kSubscript:
        if (s_.element_count >= kFastElements) {
          ok_ = false;
          return 0;
        }
        o.kind = operand::kElement;
        o.slot = e.slot;
        s_.elements[s_.element_count++] = s_.operand_count;
        break;
      case memo::kStringConstant: {
        o.kind = operand::kText;
        if (s_.string_units + e.length + 1 > kFastStringUnits) {
          ok_ = false;
          return 0;
        }
        o.text = s_.string_units;
        o.length = static_cast<std::uint8_t>(e.length);
        const char16_t* text = m_.fast.text + e.start + 1;
        for (int i = 0; i < e.length; ++i) s_.strings[s_.string_units++] = text[i];
        s_.strings[s_.string_units++] = 0;
        break;
      }
      default:
        o.kind = operand::kConstant;
        o.number = e.number;
        s_.values[s_.operand_count] = e.number;
        break;
    }
    return s_.operand_count++;
  }

  // What NextItem does with the entry: the CurrentItem, the tokens and the word.
  void Read(const ScanMemo& e, int operand) {
    previous_ = token_;
    token_ = e.token;
    last_ = &e;
    pos_ = e.next;
    switch (e.kind) {
      case memo::kEnd: break;
      case memo::kToken: cur_.slot = Plan::kNull; break;
      case memo::kKeyword:
        cur_.slot = Plan::kNull;
        word_ = e.start + 1;
        break;
      case memo::kNumber:
      case memo::kHex:
        cur_.slot = Plan::kNull;
        cur_.number = static_cast<std::int16_t>(operand);
        cur_.type = item::kNumber;
        if (e.kind == memo::kNumber) word_ = e.start + 1;
        break;
      case memo::kNumericVariable:
        cur_.slot = e.slot;
        cur_.number = static_cast<std::int16_t>(operand);
        cur_.type = item::kNumericVariable;
        word_ = e.start + 1;
        break;
      case memo::kStringVariable:
      case memo::kDollar:
        cur_.slot = e.slot;
        cur_.text = static_cast<std::int16_t>(operand);
        cur_.type = item::kStringVariable;
        if (e.kind == memo::kDollar) {
          s_.reads_dollar = true;
        } else {
          word_ = e.start + 1;
        }
        break;
      case memo::kStringConstant:
        cur_.slot = Plan::kNull;
        cur_.text = static_cast<std::int16_t>(operand);
        cur_.type = item::kStringConstant;
        break;
      default: ok_ = false; break;
    }
  }

  // EvaluatePrimary's start: the SavedItem holds no item.
  void StartPrimary() {
    saved_.slot = Plan::kNull;
    saved_.type = item::kNone;
  }

  // CopyItem: the text goes along only with a string item (the run-time checks keep
  // string slots out of numeric variables). Every field copied must be known.
  void Copy(Plan& dst, const Plan& src) {
    bool string = src.type == item::kStringVariable || src.type == item::kStringConstant;
    if (src.slot == Plan::kKeep || src.type == Plan::kKeep || src.computed == Plan::kKeep ||
        src.number == Plan::kKeep || (string && src.text == Plan::kKeep))
      ok_ = false;
    dst.number = src.number;
    dst.slot = src.slot;
    dst.type = src.type;
    dst.computed = src.computed;
    if (string) dst.text = src.text;
  }

  void CopySaved() { Copy(saved_, cur_); }

  void Produce(const Plan& left, int expression) {
    Copy(cur_, left);
    cur_.number = static_cast<std::int16_t>(Plan::kResult + expression);
    cur_.computed = 1;
  }

  static bool IsText(const ScanMemo& e) {
    return e.kind == memo::kStringConstant || e.kind == memo::kStringVariable ||
           e.kind == memo::kDollar;
  }

  // A power term and the operator after it: the term is the right operand of the one
  // before it. The term, or -1.
  int OperandPrimary(bool text) {
    const int waiting = link_;
    link_ = -1;
    const int term = Power(text);
    if (term < 0) return -1;
    if (waiting >= 0) s_.operands[waiting].next = static_cast<std::uint8_t>(term);
    return Link(term, text) ? term : -1;
  }

  // A primary, or a primary raised by '^' primaries as EvaluatePower reads them: the term
  // is then an element computed from the chain. The first primary's own elements would be
  // computed after the term's, so a term that starts with one is left to the normal path.
  int Power(bool text) {
    const int mark = s_.element_count;
    const int first = Primary(text);
    if (first < 0 || last_->kind != memo::kToken || !IsPowerOperator(token_)) return first;
    if (text || token_ != u'^' || s_.element_count != mark) return -1;
    const int p = AddElement(operand::kPower);
    if (p < 0) return -1;
    s_.first[s_.operands[p].expression] = static_cast<std::uint8_t>(first);
    const Plan left = saved_;
    int i = first;
    while (last_->kind == memo::kToken && IsPowerOperator(token_)) {
      if (token_ != u'^') return -1;
      s_.operands[i].op = u'^';
      cur_.type = item::kNone;
      const int right = Primary(false);
      if (right < 0) return -1;
      s_.operands[i].next = static_cast<std::uint8_t>(right);
      i = right;
      Copy(cur_, left);
      cur_.number = static_cast<std::int16_t>(p);
      cur_.computed = 1;
    }
    return ok_ ? p : -1;
  }

  // An operand computed from an expression of the statement's: a function, a bracket, a
  // sign or a power term. Its expression comes after the statement's own; -1 when the
  // tables are full.
  int AddElement(std::uint8_t kind) {
    const int x = next_expression_++;
    if (x >= kFastExpressions || s_.element_count >= kFastElements ||
        s_.operand_count >= kFastOperands)
      return -1;
    const int f = s_.operand_count++;
    FastOperand& o = s_.operands[f];
    o = FastOperand{};
    o.kind = kind;
    o.expression = static_cast<std::uint8_t>(x);
    s_.elements[s_.element_count++] = static_cast<std::uint8_t>(f);
    return f;
  }

  int AddConstant(double v) {
    if (s_.operand_count >= kFastOperands) {
      ok_ = false;
      return -1;
    }
    FastOperand& o = s_.operands[s_.operand_count];
    o = FastOperand{};
    o.kind = operand::kConstant;
    o.number = v;
    s_.values[s_.operand_count] = v;
    return s_.operand_count++;
  }

  // One primary and the item after it, as EvaluatePrimary reads it: a constant, PI, a
  // variable, plain or (numeric) subscripted, a function, a bracket or a sign. Its
  // operand, or -1. Strings only join: any other operator after one is an error, left to
  // the normal path.
  int Primary(bool text) {
    const ScanMemo* e = Peek();
    if (e == nullptr) return -1;
    if (e->kind == memo::kKeyword && e->token == (text ? token::kMid : token::kLen))
      return text ? Mid(*e) : Len(*e);
    if (!text) {
      if (IsFunction(*e)) return Function(*e);
      if (e->kind == memo::kToken && e->token == u'(') return Bracket(*e);
      if (e->kind == memo::kToken && (e->token == u'-' || e->token == u'+')) return Signed(*e);
      if (e->kind == memo::kKeyword && e->token == token::kPi) return Pi(*e);
    }
    if (text) {
      if (!IsText(*e)) return -1;
    } else {
      bool variable = e->kind == memo::kNumericVariable || IsElement(*e);
      if (!variable && e->kind != memo::kNumber && e->kind != memo::kHex) return -1;
      if (!variable && !MagnitudeOk(e->number)) return -1;  // always ERR3
    }
    int i = AddOperand(*e, true);
    if (!ok_) return -1;
    StartPrimary();
    if (e->kind == memo::kSubscript) {
      if (!Element(*e, i)) return -1;
    } else {
      Read(*e, i);
    }
    CopySaved();
    const ScanMemo* n = Peek();
    if (n == nullptr) return -1;
    Read(*n, -1);
    return ok_ ? i : -1;
  }

  // PI: a computed number that the SavedItem copies.
  int Pi(const ScanMemo& keyword) {
    StartPrimary();
    Read(keyword, -1);
    const int i = AddConstant(kPiValue);
    if (i < 0) return -1;
    cur_.number = static_cast<std::int16_t>(i);
    cur_.type = item::kNumber;
    cur_.computed = 1;
    CopySaved();
    const ScanMemo* n = Peek();
    if (n == nullptr) return -1;
    Read(*n, -1);
    return ok_ ? i : -1;
  }

  // ( sum ): the item after the ')' is read; the SavedItem is the sum's. A bracket that
  // does not close is left to the normal path.
  int Bracket(const ScanMemo& open) {
    const int g = AddElement(operand::kBracket);
    if (g < 0) return -1;
    StartPrimary();
    Read(open, -1);
    cur_.computed = 0;
    if (!Sum(s_.operands[g].expression, false) || last_->kind != memo::kToken || token_ != u')')
      return -1;
    const ScanMemo* n = Peek();
    if (n == nullptr) return -1;
    Read(*n, -1);
    return ok_ ? g : -1;
  }

  // + primary or - primary: the item is a number, 0 until the primary's value replaces it.
  int Signed(const ScanMemo& sign) {
    const int g = AddElement(sign.token == u'-' ? operand::kNegate : operand::kBracket);
    if (g < 0) return -1;
    StartPrimary();
    Read(sign, -1);
    const int zero = AddConstant(0);
    if (zero < 0) return -1;
    cur_.type = item::kNumber;
    cur_.number = static_cast<std::int16_t>(zero);
    const int x = s_.operands[g].expression;
    const int inner = Primary(false);
    if (inner < 0) return -1;
    s_.first[x] = static_cast<std::uint8_t>(inner);
    s_.text[x] = false;
    cur_.number = static_cast<std::int16_t>(g);
    return ok_ ? g : -1;
  }

  // The operator read after operand i, if any, joins it to the next operand.
  bool Link(int i, bool text) {
    if (i < 0 || IsPowerOperator(token_)) return false;
    if (last_->kind == memo::kToken && (IsSumOperator(token_) || IsProductOperator(token_))) {
      if (text && token_ != u'+') return false;
      s_.operands[i].op = static_cast<std::uint8_t>(token_);
      link_ = i;  // the next term is its right operand
    }
    return ok_;
  }

  // The one-argument numeric functions, one row of the handlers' each.
  static bool IsFunction(const ScanMemo& e) {
    return e.kind == memo::kKeyword && builtins::NumericFunctionRow(e.token) >= 0;
  }

  // A numeric function as DispatchKeyword and the handler read it: the argument
  // is one primary, a plain operand or a sum in parentheses, and the result a computed
  // number item that the SavedItem copies. The operand, or -1.
  int Function(const ScanMemo& keyword) {
    const int x = next_expression_++;
    if (x >= kFastExpressions || s_.element_count >= kFastElements ||
        s_.operand_count >= kFastOperands)
      return -1;
    const int f = s_.operand_count++;
    FastOperand& o = s_.operands[f];
    o = FastOperand{};
    o.kind = operand::kFunction;
    o.slot = static_cast<std::int16_t>(builtins::NumericFunctionRow(keyword.token));
    o.expression = static_cast<std::uint8_t>(x);
    s_.elements[s_.element_count++] = static_cast<std::uint8_t>(f);
    StartPrimary();
    Read(keyword, -1);
    cur_.type = item::kNone;  // PrimaryArgument, before the argument's own primary
    StartPrimary();
    const ScanMemo* e = Peek();
    if (e == nullptr) return -1;
    if (e->kind == memo::kToken && e->token == u'(') {
      Read(*e, -1);
      cur_.computed = 0;
      if (!Sum(x, false) || last_->kind != memo::kToken || token_ != u')') return -1;
      const ScanMemo* n = Peek();
      if (n == nullptr) return -1;
      Read(*n, -1);
    } else {
      const int a = Primary(false);
      if (a < 0) return -1;
      s_.first[x] = static_cast<std::uint8_t>(a);
      s_.text[x] = false;
    }
    // A lone operand passed the magnitude test when it was read; a sum or a power is
    // tested as the bracket's value.
    const FastOperand& a = s_.operands[s_.first[x]];
    s_.operands[f].argument_tested = a.op == 0 && a.kind != operand::kPower;
    return NumberResult(f);
  }

  // NumberResult and the end of DispatchKeyword: a computed number item, operand f's,
  // that the SavedItem copies.
  int NumberResult(int f) {
    cur_.slot = Plan::kNull;
    cur_.type = item::kNumber;
    cur_.number = static_cast<std::int16_t>(f);
    cur_.computed = 1;
    CopySaved();
    return ok_ ? f : -1;
  }

  // OpenParenthesis: the '(' after a function's keyword.
  bool Open(const ScanMemo& keyword) {
    StartPrimary();
    Read(keyword, -1);
    const ScanMemo* e = Peek();
    if (e == nullptr || e->kind != memo::kToken || e->token != u'(') return false;
    Read(*e, -1);
    cur_.type = item::kNone;  // EvaluateArgument
    return true;
  }

  // MissingClose with its ')' there: the item after it.
  bool Close() {
    if (last_->kind != memo::kToken || token_ != u')') return false;
    const ScanMemo* n = Peek();
    if (n == nullptr) return false;
    Read(*n, -1);
    return ok_;
  }

  // MID$(start) or MID$(start, count) as its handler reads it: numeric sums, the ')' and
  // the item after it, then a string constant of the part of $, numbered 0, that the
  // SavedItem copies.
  int Mid(const ScanMemo& keyword) {
    if (s_.mid_count >= kFastMids) return -1;
    const int f = AddElement(operand::kMid);
    if (f < 0) return -1;
    s_.operands[f].slot = s_.mid_count++;
    if (!Open(keyword) || !Sum(s_.operands[f].expression, false)) return -1;
    if (last_->kind == memo::kToken && token_ == u',') {
      const int x = next_expression_++;
      if (x >= kFastExpressions) return -1;
      s_.operands[f].second = static_cast<std::uint8_t>(x);
      cur_.type = item::kNone;
      if (!Sum(x, false)) return -1;
    }
    if (!Close()) return -1;
    cur_.slot = Plan::kNull;
    cur_.type = item::kStringConstant;
    cur_.number = static_cast<std::int16_t>(f);
    cur_.text = static_cast<std::int16_t>(f);
    cur_.computed = 1;
    CopySaved();
    return ok_ ? f : -1;
  }

  // LEN(text) as its handler reads it, over one string constant, string variable or $:
  // the ')' and the item after it, then a number that the SavedItem copies.
  int Len(const ScanMemo& keyword) {
    const int f = AddElement(operand::kLen);
    if (f < 0) return -1;
    const int x = s_.operands[f].expression;
    if (!Open(keyword) || !Sum(x, true)) return -1;
    const FastOperand& a = s_.operands[s_.first[x]];
    if (a.op != 0 || (a.kind != operand::kText && a.kind != operand::kTextVariable &&
                      a.kind != operand::kDollar))
      return -1;
    // The text KindOf finds: a constant's own, or the SavedItem's for a variable whose
    // item lost its slot to the ')'.
    const int source =
        cur_.type == item::kStringConstant || cur_.slot != Plan::kNull ? cur_.text : saved_.text;
    if (source != s_.first[x] || !Close()) return -1;
    return NumberResult(f);
  }

  static bool IsElement(const ScanMemo& e) { return e.kind == memo::kSubscript && e.length == 0; }

  // A subscripted numeric variable as ReadVariable reads it: the name sets no token, the
  // subscript is read through its ')', and the item takes the element's slot and value.
  bool Element(const ScanMemo& e, int i) {
    previous_ = token_;
    last_ = &e;
    cur_.slot = Plan::kNull;
    word_ = e.start + 1;
    pos_ = e.next + 1;
    const int x = next_expression_++;
    if (x >= kFastExpressions) return false;
    s_.operands[i].expression = static_cast<std::uint8_t>(x);
    if (!Sum(x, false) || last_->kind != memo::kToken || token_ != u')') return false;
    int k = 0;
    while (k < s_.element_count && s_.elements[k] != i) ++k;
    if (k == s_.element_count) return false;
    cur_.slot = static_cast<std::int16_t>(Plan::kElement + k);
    cur_.number = static_cast<std::int16_t>(i);
    cur_.type = item::kNumericVariable;
    token_ = token::kNumericVariable;
    return ok_;
  }

  // The first term, or -1.
  int Product(int expression, bool text) {
    const int first = OperandPrimary(text);
    if (first < 0) return -1;
    if (last_->kind != memo::kToken || !IsProductOperator(token_)) return first;
    Plan left = saved_;
    while (last_->kind == memo::kToken && IsProductOperator(token_)) {
      cur_.type = item::kNone;
      if (OperandPrimary(text) < 0) return -1;
      Produce(left, expression);
    }
    return first;
  }

  bool Sum(int expression, bool text) {
    s_.text[expression] = text;
    const int first = Product(expression, text);
    if (first < 0) return false;
    s_.first[expression] = static_cast<std::uint8_t>(first);
    if (last_->kind != memo::kToken || !IsSumOperator(token_)) return true;
    Plan left = saved_;
    while (last_->kind == memo::kToken && IsSumOperator(token_)) {
      const int op = token_;
      cur_.type = item::kNone;
      if (Product(expression, text) < 0) return false;
      // '+' over items of two kinds is the normal path's error, as is a kind not known
      // before the run.
      if (!text && op == u'+') {
        const int kind = KindOf(left);
        if (kind == kKindUnknown || kind != KindOf(cur_)) return false;
      }
      if (text) {
        // The joined text replaces the left item's, which then becomes the result.
        left.text = static_cast<std::int16_t>(Plan::kResult + expression);
        Copy(cur_, left);
        cur_.computed = 1;
      } else {
        Produce(left, expression);
      }
    }
    return true;
  }

  // The kind eval::KindOf finds in an item of this plan, as the SavedItem stands now: a
  // slot the statement reads holds a number (a string there takes the normal path).
  static constexpr int kKindUnknown = -2;
  int KindOf(const Plan& p) const {
    switch (p.type) {
      case item::kNumber: return kKindNumber;
      case item::kStringConstant: return kKindString;
      case item::kNumericVariable: {
        const std::int16_t slot = p.slot == Plan::kNull ? saved_.slot : p.slot;
        if (slot == Plan::kNull) return kKindNone;
        return slot == Plan::kKeep ? kKindUnknown : kKindNumber;
      }
      case Plan::kKeep:
      case item::kStringVariable: return kKindUnknown;
      default: return kKindNone;
    }
  }

  void MarkConstantTarget(int expression) {
    const FastOperand& o = s_.operands[s_.first[expression]];
    s_.constant_target = o.kind == operand::kConstant && o.op == 0;
  }

  static bool Known(const Plan& p) {
    return p.slot != Plan::kKeep && p.type != Plan::kKeep && p.computed != Plan::kKeep &&
           p.number >= 0 && p.text == Plan::kKeep;
  }

  FastOutcome Capture(int token, int context) const {
    FastOutcome o;
    o.current = cur_;
    if (o.current.number == Plan::kEntry) o.current.number = Plan::kKeep;  // unchanged
    o.saved = saved_;
    o.token = token;
    o.previous = previous_;
    o.start = last_->start;
    o.next = last_->next;
    o.word = word_;
    o.context = context;
    o.plain =
        Known(o.current) && Known(o.saved) && o.previous != FastOutcome::kEntryToken && o.word != 0;
    return o;
  }

  // V = sum, to the end of the statement; V$ = joined strings.
  bool Assign(const ScanMemo& variable) {
    const bool text = IsText(variable);
    // A string target's slot may hold anything: only its text is read.
    int v = AddOperand(variable, !text);
    if (!ok_) return false;
    StartPrimary();
    if (variable.kind == memo::kSubscript) {
      if (!Element(variable, v)) return false;
    } else {
      Read(variable, v);
    }
    CopySaved();
    const ScanMemo* n = Peek();
    if (n == nullptr || n->kind != memo::kToken || n->token != u'=') return false;
    Read(*n, -1);
    Plan left = saved_;
    cur_.type = item::kNone;
    if (!Sum(0, text) || last_->kind != memo::kEnd) return false;
    // A number is stored from a number item or a numeric variable's only.
    if (!text && cur_.type != item::kNumber && cur_.type != item::kNumericVariable) return false;
    if (text) {
      // A string constant goes into A$..Z$ cut to 7 characters, into $ to 30; a string
      // variable's text to 31. A joined text counts as its first operand's kind.
      s_.store_text = cur_.text;
      if (cur_.type == item::kStringConstant) {
        s_.store_chars = variable.kind == memo::kDollar ? kDollarStringChars : kShortStringChars;
      } else if (cur_.type == item::kStringVariable) {
        s_.store_chars = kSlotTextUnits - 1;
      } else {
        return false;
      }
    }
    Copy(cur_, left);
    cur_.computed = 1;
    s_.kind = fast::kAssign;
    s_.outcome[0] = Capture(token_, context::kNone);
    return true;
  }

  // NEXT, with or without its counter. [0] loops back, [1] ends the loop.
  bool Next(const ScanMemo& keyword) {
    StartPrimary();
    Read(keyword, -1);
    const ScanMemo* n = Peek();
    if (n == nullptr) return false;
    if (n->kind == memo::kNumericVariable) {
      int v = AddOperand(*n, false);
      if (!ok_) return false;
      Read(*n, v);
      n = Peek();
      if (n == nullptr) return false;
    }
    if (n->kind != memo::kEnd) return false;
    Read(*n, -1);
    s_.kind = fast::kNext;
    s_.outcome[0] = Capture(token::kEndOfStatement, context::kNone);
    s_.outcome[1] = Capture(token_, context::kNone);
    return true;
  }

  // FOR v = sum TO sum [STEP sum]. The handler stores the counter before it reads the
  // limit, so a limit or step that could read the counter is left to the normal path.
  bool For(const ScanMemo& keyword) {
    StartPrimary();
    Read(keyword, -1);
    const ScanMemo* n = Peek();
    if (n == nullptr || n->kind != memo::kNumericVariable) return false;
    const int v = AddOperand(*n, false);
    if (!ok_ || v != 0) return false;
    Read(*n, v);
    n = Peek();
    if (n == nullptr || n->kind != memo::kToken || n->token != u'=') return false;
    Read(*n, -1);
    if (!Sum(0, false) || last_->kind != memo::kKeyword || token_ != token::kTo) return false;
    const int after_start = s_.operand_count;
    if (!Sum(1, false)) return false;
    if (last_->kind == memo::kKeyword && token_ == token::kStep) {
      if (!Sum(2, false)) return false;
      s_.has_step = true;
    }
    if (last_->kind != memo::kEnd) return false;
    for (int i = after_start; i < s_.operand_count; ++i) {
      const FastOperand& o = s_.operands[i];
      if (o.kind == operand::kElement) return false;
      if (o.kind == operand::kVariable && o.slot == s_.operands[0].slot) return false;
    }
    s_.kind = fast::kFor;
    s_.outcome[0] = Capture(token_, context::kNone);
    return true;
  }

  // IF sum relation sum THEN sum, or IF sum relation sum ;  [0] holds, [1] does not.
  bool If(const ScanMemo& keyword) {
    StartPrimary();
    Read(keyword, -1);
    const ScanMemo* first = Peek();
    if (first == nullptr) return false;
    const bool text =
        IsText(*first) || (first->kind == memo::kKeyword && first->token == token::kMid);
    if (!Sum(0, text)) return false;
    const int relation = token_;
    // IF on a number alone: it holds when the number is not 0.
    const bool bare = !text && ((last_->kind == memo::kToken && relation == u';') ||
                                (last_->kind == memo::kKeyword && relation == token::kThen));
    if (!bare) {
      if (last_->kind != memo::kToken || !IsRelation(relation)) return false;
      const Plan left = saved_;
      cur_.type = item::kNone;
      if (!Sum(1, text)) return false;
      if (text && !CompareTexts(left)) return false;
      // Numbers of two kinds, or of neither, are the normal path's error.
      if (!text) {
        const int kind = KindOf(left);
        if (kind != kKindNumber || KindOf(cur_) != kKindNumber) return false;
      }
      // A comparison marks its result computed, except the '=' of IF.
      if (relation != u'=') cur_.computed = 1;
    }
    s_.relation = bare ? kBareCondition : relation;
    if (last_->kind == memo::kKeyword && token_ == token::kThen) {
      cur_.type = item::kEndOfLine;
      s_.outcome[1] = Capture(token::kEndOfLine, context::kIf);
      cur_.type = item::kNone;
      if (!Sum(2, false) || last_->kind != memo::kEnd) return false;
      MarkConstantTarget(2);
      cur_.type = item::kNone;
      s_.outcome[0] = Capture(token::kEndOfStatement, context::kNone);
      s_.kind = fast::kIfThen;
      return true;
    }
    if (last_->kind == memo::kToken && token_ == u';') {
      cur_.type = item::kEndOfStatement;
      s_.outcome[0] = Capture(token::kEndOfStatement, context::kNone);
      cur_.type = item::kEndOfLine;
      s_.outcome[1] = Capture(token::kEndOfLine, context::kNone);
      s_.kind = fast::kIfSemicolon;
      return true;
    }
    return false;
  }

  // The texts KindOf finds for the comparison: the left item's own, and the right one's,
  // or the SavedItem's when the right item lost its slot to the item after it.
  bool CompareTexts(const Plan& left) {
    if (left.type == item::kStringVariable && left.slot == Plan::kNull) return false;
    s_.compare_left = left.text;
    if (cur_.type == item::kStringConstant || cur_.slot != Plan::kNull) {
      s_.compare_right = cur_.text;
    } else {
      if (saved_.slot == Plan::kNull) return false;
      s_.compare_right = saved_.text;
    }
    return s_.compare_left != Plan::kKeep && s_.compare_right != Plan::kKeep;
  }

  // GOTO sum or GOSUB sum, to the end of the statement.
  bool Jump(const ScanMemo& keyword, std::uint8_t kind) {
    StartPrimary();
    Read(keyword, -1);
    cur_.type = item::kNone;
    const ScanMemo* hash = Peek();
    if (hash != nullptr && hash->kind == memo::kToken && hash->token == u'#') {
      // The jump's sum is the '#' alone, a primary that reads nothing more; the page
      // follows as a sum of its own.
      StartPrimary();
      Read(*hash, -1);
      cur_.type = item::kNone;
      if (!Sum(0, false) || last_->kind != memo::kEnd) return false;
      if (kind == fast::kGoto) cur_.type = item::kNone;  // as it enters the page
      s_.page_jump = true;
      s_.kind = kind;
      s_.outcome[0] = Capture(token::kEndOfStatement, context::kNone);
      return true;
    }
    if (!Sum(0, false) || last_->kind != memo::kEnd) return false;
    MarkConstantTarget(0);
    if (kind == fast::kGoto) cur_.type = item::kNone;  // GOSUB leaves the item's type
    s_.kind = kind;
    s_.outcome[0] = Capture(token::kEndOfStatement, context::kNone);
    return true;
  }

  // A statement that reads nothing after its keyword (RETURN, END), ending at `token`.
  bool Alone(const ScanMemo& keyword, std::uint8_t kind, int token) {
    StartPrimary();
    Read(keyword, -1);
    s_.kind = kind;
    s_.outcome[0] = Capture(token, context::kNone);
    return true;
  }

  // ON sum GOTO|GOSUB primary, primary, ... with line targets. Its ends: [0] the selector
  // below 1, [1..n] each target taken, [n+1] the selector beyond the list.
  bool On(const ScanMemo& keyword) {
    StartPrimary();
    Read(keyword, -1);
    cur_.type = item::kNone;
    if (!Sum(0, false) || last_->kind != memo::kKeyword ||
        (token_ != token::kGoto && token_ != token::kGosub))
      return false;
    s_.on_gosub = token_ == token::kGosub;
    FastOutcome ends[kFastOperands + 2];
    int n = 0;
    cur_.type = item::kEndOfLine;  // the rest of the line is skipped
    ends[0] = Capture(token::kEndOfLine, context::kNone);
    while (true) {
      cur_.type = item::kNone;
      const int target = Primary(false);
      if (target < 0 || n == kFastOperands) return false;
      // A target must be numeric; a string is the normal path's error.
      if (cur_.type != item::kNumber && cur_.type != item::kNumericVariable) return false;
      s_.targets[n++] = static_cast<std::uint8_t>(target);
      const Plan read = cur_;
      cur_.type = item::kNone;  // as it enters the line
      ends[n] = Capture(token::kEndOfStatement, context::kNone);
      cur_ = read;
      if (last_->kind == memo::kToken && token_ == u',') continue;
      if (last_->kind != memo::kEnd) return false;  // a page target, or anything else
      break;
    }
    cur_.type = item::kEndOfLine;
    ends[n + 1] = Capture(token::kEndOfLine, context::kNone);
    s_.target_count = static_cast<std::uint8_t>(n);
    s_.kind = fast::kOn;
    return ok_ && KeepMore(ends, n + 2);
  }

  // PRINT's keyword as the primary level reads it; the statement level clears the item.
  bool Print(const ScanMemo& keyword) {
    StartPrimary();
    Read(keyword, -1);
    const int zero = AddConstant(0);
    if (zero < 0) return false;
    cur_.type = item::kNone;
    cur_.slot = Plan::kNull;
    cur_.number = static_cast<std::int16_t>(zero);
    return PrintStep(false);
  }

 public:
  // The PRINT step after a ';', on the next tick, with the token and the CurrentItem the
  // step before left: the item's type and computed flag, which the step may keep.
  bool ContinuePrint(const FastOutcome& before) {
    const Plan& entry = before.current;
    if (entry.type == Plan::kKeep || entry.type == item::kNone || entry.computed == Plan::kKeep)
      return false;
    cur_.type = entry.type;
    cur_.computed = entry.computed;
    token_ = before.token;
    return PrintStep(true) && ok_;
  }

 private:
  // PrintStatement's one step: the arguments up to the first one shown, as EvaluateSum
  // reads them (CSR columns, a numeric sum, or nothing), and the separator after each.
  bool PrintStep(bool continues) {
    s_.kind = fast::kPrint;
    s_.print_continues = continues;
    int context = context::kPrint;
    bool primaries = false;  // a primary read makes ValueProduced 1
    bool first = true;
    while (true) {
      const ScanMemo* e = Peek();
      if (e == nullptr) return false;
      bool column = false;
      if (e->kind == memo::kEnd) {
        // An argument left out: the primary level ends PRINT's context there, and waits
        // unless a ';' (or the keyword) stands before it.
        StartPrimary();
        Read(*e, -1);
        if (previous_ != u';' && previous_ != token::kPrint) return false;
        context = context::kNone;
      } else if (e->kind == memo::kKeyword && e->token == token::kCsr) {
        // CSR sum: the column, and an item of its own that shows nothing.
        if (s_.print_columns == 2) return false;
        StartPrimary();
        Read(*e, -1);
        cur_.type = item::kNone;
        if (!Sum(s_.print_columns, false)) return false;
        if (cur_.type != item::kNumber && cur_.type != item::kNumericVariable) return false;
        ++s_.print_columns;
        cur_.type = item::kCsr;
        column = true;
        primaries = true;
      } else if (IsText(*e) && !continues) {
        // One text, a constant or a variable's: FormatItem takes the CurrentItem's.
        if (!Sum(2, true) || s_.operands[s_.first[2]].op != 0) return false;
        if (cur_.type != item::kStringConstant && cur_.type != item::kStringVariable) return false;
        if (cur_.text < 0 || cur_.text >= kFastOperands) return false;
        s_.print_text = true;
        primaries = true;
      } else {
        if (!Sum(2, false) || cur_.number < 0) return false;
        if (cur_.type != item::kNumber && cur_.type != item::kNumericVariable) return false;
        s_.print_shows = true;
        primaries = true;
      }
      const bool ends = last_->kind == memo::kEnd;
      if (!ends && (last_->kind != memo::kToken || (token_ != u';' && token_ != u',')))
        return false;
      if (first) {
        s_.resume_token = token_;
        s_.resume_context = context;
        if (ends && cur_.type == item::kNone) {
          s_.print_end = compiled::print_end::kBare;
          context = context::kNone;
          break;
        }
        first = false;
      }
      if (!ends) {
        s_.resume_token = token_;
        s_.resume_context = context;
        if (token_ == u',') {
          s_.print_end = compiled::print_end::kWaits;
          break;
        }
        if (column) continue;  // a column shows nothing: the next argument follows at once
        s_.print_end = compiled::print_end::kGoesOn;
        break;
      }
      if (previous_ == u',') return false;  // the normal path's error
      s_.print_end =
          previous_ == u';' ? compiled::print_end::kQuiet : compiled::print_end::kWaitsAtEnd;
      context = context::kNone;
      s_.resume_token = token_;
      s_.resume_context = context;
      break;
    }
    s_.outcome[0] = Capture(token_, context);
    // The statement level writes 0 after a statement; a step under way leaves what its
    // primaries left.
    s_.outcome[0].value_produced = continues ? (primaries ? 1 : -1) : 0;
    return true;
  }

  // The ends beyond the two a statement holds, into the pool.
  bool KeepMore(const FastOutcome* ends, int count) {
    auto& f = m_.fast;
    if (!f.more_outcomes) {
      const std::uint32_t capacity = f.statement_capacity + 64;
      f.more_outcomes.reset(new (std::nothrow) FastOutcome[capacity]());
      if (!f.more_outcomes) return false;
      f.more_capacity = capacity;
    }
    if (f.more_used + count > f.more_capacity) return false;
    s_.more = f.more_used;
    s_.more_count = static_cast<std::uint8_t>(count);
    for (int i = 0; i < count; ++i) f.more_outcomes[f.more_used++] = ends[i];
    return true;
  }

  Machine& m_;
  std::uint32_t pos_;
  FastStatement& s_;
  Plan cur_, saved_;
  std::int32_t token_ = FastOutcome::kEntryToken;
  std::int32_t previous_ = FastOutcome::kEntryToken;
  std::uint32_t word_ = 0;
  const ScanMemo* last_ = nullptr;
  int next_expression_ = 3;  // the statement's own expressions come first
  int link_ = -1;            // the operand whose operator waits for its right operand
  bool ok_ = true;
};

// The numeric runner leaves no text in an item and takes no number from the CurrentItem
// as it was; a statement that does either, or reads texts, takes the runner of texts,
// which runs assignments and IF.
bool NeedsTexts(const FastStatement& s) {
  if (s.text[0] || s.mid_count != 0) return true;
  for (const FastOutcome& o : s.outcome)
    for (const Plan* p : {&o.current, &o.saved})
      if (p->number == Plan::kEntry || p->text != Plan::kKeep) return true;
  return false;
}

// The operands whose texts a run of the statement loads, and the joins it builds: those
// an item or a comparison reads; one only an assignment stores is joined into the slot.
void PlanTexts(FastStatement& s) {
  s.text_operand_count = 0;
  for (int i = 0; i < s.operand_count; ++i) {
    const std::uint8_t kind = s.operands[i].kind;
    if (kind == operand::kMid || kind == operand::kText || kind == operand::kTextVariable ||
        kind == operand::kDollar)
      s.text_operands[s.text_operand_count++] = static_cast<std::uint8_t>(i);
  }
  s.join_mask = 0;
  s.store_join = false;
  const bool compares = s.kind == fast::kIfThen || s.kind == fast::kIfSemicolon;
  for (int e = 0; e < kTextExpressions; ++e) {
    if (!s.text[e] || s.operands[s.first[e]].op == 0) continue;
    const int joined = Plan::kResult + e;
    bool read = compares && (s.compare_left == joined || s.compare_right == joined);
    for (const FastOutcome& o : s.outcome)
      read = read || o.current.text == joined || o.saved.text == joined;
    if (read) {
      s.join_mask = static_cast<std::uint8_t>(s.join_mask | (1 << e));
    } else if (s.kind == fast::kAssign && e == 0 && s.store_text == joined) {
      s.store_join = true;
    }
  }
  // A string constant stored stores the same text every time: kept as StoreText leaves it.
  s.store_constant = s.kind == fast::kAssign && s.text[0] && s.store_text < Plan::kResult &&
                     s.operands[s.store_text].kind == operand::kText;
  if (s.store_constant) {
    VariableSlot slot{};
    StoreText(slot, s.strings + s.operands[s.store_text].text, s.store_chars);
    std::memcpy(s.store_image, slot.text, sizeof s.store_image);
  }
}

// An item of a statement over strings that takes the CurrentItem's number as the
// statement found it, or keeps the CurrentItem's, takes it from a value of its own that
// each run sets; the end then sets every field, and replaces the ends kept before it,
// as a numeric one does. False when no value is free.
bool TakeEntryNumber(FastStatement& s) {
  const int free = s.operand_count;
  bool used = false;
  // An assignment or a PRINT step has one end: the other is never written.
  const int ends = s.kind == fast::kAssign || s.kind == fast::kPrint ? 1 : 2;
  for (int k = 0; k < ends; ++k) {
    FastOutcome& o = s.outcome[k];
    for (Plan* p : {&o.current, &o.saved}) {
      if (p->number == Plan::kEntry || (p == &o.current && p->number == Plan::kKeep)) {
        if (free >= kFastOperands) return false;
        p->number = static_cast<std::int16_t>(free);
        used = true;
      }
    }
    const auto known = [](const Plan& p) {
      return p.slot != Plan::kKeep && p.type != Plan::kKeep && p.computed != Plan::kKeep &&
             p.number >= 0;
    };
    // The texts are written apart, at once.
    o.plain = known(o.current) && known(o.saved) && o.previous != FastOutcome::kEntryToken &&
              o.word != 0 && o.value_produced >= 0;
  }
  s.entry_value = used ? static_cast<std::uint8_t>(free) : 0;
  return true;
}

bool Consistent(FastStatement& s) {
  s.text_runner = NeedsTexts(s);
  if (s.text_runner) {
    PlanTexts(s);
    if (!TakeEntryNumber(s)) return false;
  }
  return !s.text_runner || s.kind == fast::kAssign || s.kind == fast::kIfThen ||
         s.kind == fast::kIfSemicolon || (s.kind == fast::kPrint && s.print_text);
}

std::uint16_t FieldsSet(const FastOutcome& o) {
  using namespace end_sets;
  std::uint16_t sets = 0;
  const auto set = [&sets](std::int16_t field, std::uint16_t bit) {
    if (field != Plan::kKeep) sets |= bit;
  };
  set(o.current.slot, kCurrentSlot);
  set(o.current.type, kCurrentType);
  set(o.current.computed, kCurrentComputed);
  set(o.current.number, kCurrentNumber);
  set(o.saved.slot, kSavedSlot);
  set(o.saved.type, kSavedType);
  set(o.saved.computed, kSavedComputed);
  set(o.saved.number, kSavedNumber);
  if (o.word != 0) sets |= kWord;
  if (o.value_produced >= 0) sets |= kValueProduced;
  return sets;
}

void ChooseRunner(Machine& m, FastStatement& s);

FastStatement* Compile(Machine& m, std::uint32_t pos) {
  auto& f = m.fast;
  if (f.statement_count >= f.statement_capacity) {
    f.statement_index[pos] = kNoRecord;
    return nullptr;
  }
  FastStatement& s = f.statements[f.statement_count];
  s = FastStatement{};
  Compiler compiler(m, pos, s);
  if (!compiler.Compile() || !Consistent(s)) {
    f.statement_index[pos] = kNoRecord;
    return nullptr;
  }
  for (FastOutcome& o : s.outcome) o.sets = FieldsSet(o);
  ChooseRunner(m, s);
  f.statement_index[pos] = static_cast<std::uint16_t>(++f.statement_count);
  return &s;
}

// The PRINT step after `step`'s ';', compiled where the statement's own records are, but
// found only through `step`: its position may start another statement too.
FastStatement* CompileNextStep(Machine& m, const FastStatement& step) {
  auto& f = m.fast;
  if (f.statement_count >= f.statement_capacity) return nullptr;
  FastStatement& s = f.statements[f.statement_count];
  s = FastStatement{};
  Compiler compiler(m, step.outcome[0].next, s);
  if (!compiler.ContinuePrint(step.outcome[0]) || !Consistent(s)) return nullptr;
  for (FastOutcome& o : s.outcome) o.sets = FieldsSet(o);
  ChooseRunner(m, s);
  ++f.statement_count;
  return &s;
}

// ---- the runner ----------------------------------------------------------------------

// The numeric operands' values as the primaries read them; false when a numeric variable
// is a string slot or a value fails the magnitude test (the normal path reports it).
// kCopies: some variable is read twice, its second reading at `also`.
template <bool kCopies>
[[gnu::always_inline]] inline bool ReadSlots(FastStatement& s) {
  for (int k = 0; k < s.read_count; ++k) {
    const FastRead& r = s.reads[k];
    if (r.slot->type == slot_type::kString) return false;
    const double x = r.slot->number;
    s.values[r.index] = x;
    if constexpr (kCopies) s.values[r.also] = x;
    if (r.checked && !MagnitudeOk(x)) return false;
  }
  return true;
}

[[gnu::always_inline]] inline bool LoadOperands(const Machine& m, FastStatement& s) {
  if (s.read_count <= kFastReads)
    return s.copy_count == 0 ? ReadSlots<false>(s) : ReadSlots<true>(s);
  for (int k = 0; k < s.variable_count; ++k) {
    const int i = s.variables[k];
    const FastOperand& o = s.operands[i];
    const VariableSlot& slot = m.eval.Variables[o.slot];
    if (slot.type == slot_type::kString) return false;
    s.values[i] = slot.number;
    if (o.checked && !MagnitudeOk(slot.number)) return false;
  }
  for (int k = 0; k < s.copy_count; ++k) s.values[s.copy_to[k]] = s.values[s.copy_from[k]];
  return true;
}

// The texts of a statement over strings: each operand's, each join and each MID$.
struct Texts {
  const char16_t* operand[kFastOperands];
  char16_t joined[kTextExpressions][kItemTextUnits];
  int units[kTextExpressions];  // each join's, with its 0
  char16_t mid[kFastMids][kSlotTextUnits];

  const char16_t* Of(int source) const {
    return source >= FastItemPlan::kResult ? joined[source - FastItemPlan::kResult]
                                           : operand[source];
  }
};

// A text after the n units of out, cut at cap units; the units then.
inline int Append(char16_t* out, int n, const char16_t* text, int cap) {
  for (; *text != 0 && n < cap; ++text) out[n++] = *text;
  return n;
}

// The texts of expression e's operands one after the other, cut at cap units; the units.
int Join(const FastStatement& s, const Texts& t, int e, char16_t* out, int cap) {
  int n = 0;
  for (int i = s.first[e];; i = s.operands[i].next) {
    n = Append(out, n, t.operand[i], cap);
    if (s.operands[i].op == 0 || n == cap) return n;
  }
}

// MID$'s part of $ from its start and count (-1 for none) as the handler takes it, into
// the whole of `part`: the items take it whole, and a store the rest too. False where
// MID$ reports or warns.
inline bool TakeMid(const Machine& m, double start_value, double count_value,
                    char16_t (&part)[kSlotTextUnits]) {
  const long long start = TruncateRounded(start_value);
  const long long count = TruncateRounded(count_value);
  long long length;
  // What follows the part's 0 is the same on every run.
  std::memset(part, 0, sizeof part);
  return start >= 0 &&
         builtins::MidPart(m, start, count, part, length) == builtins::MidFault::kNone;
}

// False when a string variable joined or compared is not a string slot (KindOf would
// then find a number), or where MID$ reports or warns.
inline bool LoadTexts(Machine& m, const FastStatement& s, Texts& t) {
  for (int k = 0; k < s.text_operand_count; ++k) {
    const int i = s.text_operands[k];
    const FastOperand& o = s.operands[i];
    if (o.kind == operand::kTextVariable || o.kind == operand::kDollar) {
      const VariableSlot& slot = m.eval.Variables[o.slot];
      if (o.kind == operand::kTextVariable && o.checked && slot.type != slot_type::kString)
        return false;
      t.operand[i] = slot.text;
    } else if (o.kind == operand::kText) {
      t.operand[i] = s.strings + o.text;
    } else {
      const double count = o.second == 0 ? -1 : s.values[kFastOperands + o.second];
      if (!TakeMid(m, s.values[kFastOperands + o.expression], count, t.mid[o.slot])) return false;
      t.operand[i] = t.mid[o.slot];
    }
  }
  for (int e = 0; s.join_mask >> e != 0; ++e) {
    if ((s.join_mask & (1 << e)) == 0) continue;
    // CopyText and AppendText in one pass: the join is cut at 127 units.
    const int n = Join(s, t, e, t.joined[e], kItemTextUnits - 1);
    t.joined[e][n] = 0;
    t.units[e] = n + 1;
  }
  return true;
}

// An assignment of a MID$ part: the part, 0 to the end of its buffer, is the slot's text
// as StoreText leaves it once cut where the store cuts it. The items have taken it whole.
void StoreMidPart(VariableSlot& slot, char16_t (&part)[kSlotTextUnits], int store_chars) {
  const int cap = store_chars < kSlotTextUnits - 1 ? store_chars : kSlotTextUnits - 1;
  if (BufferTextLength(part, kSlotTextUnits) > static_cast<std::size_t>(cap))
    std::memset(part + cap, 0, sizeof(char16_t) * (kSlotTextUnits - cap));
  StoreSlotText(slot, part);
}

void StoreMid(Machine& m, const FastStatement& s, Texts& t) {
  StoreMidPart(m.eval.Variables[s.operands[0].slot], t.mid[s.operands[s.store_text].slot],
               s.store_chars);
}

// LEN of a slot's text: it ends within its buffer, or runs on as LEN reads it.
inline double SlotTextLength(const char16_t* text) {
  const std::size_t units = BufferTextLength(text, kSlotTextUnits);
  return units < kSlotTextUnits ? static_cast<double>(units) : builtins::LenOf(text);
}

// An assignment whose joined text only the store reads joins it in the slot's size, as
// StoreText keeps it of the whole join.
void StoreJoin(Machine& m, const FastStatement& s, const Texts& t) {
  char16_t units[kSlotTextUnits] = {};
  Join(s, t, 0, units, s.store_chars < kSlotTextUnits - 1 ? s.store_chars : kSlotTextUnits - 1);
  StoreSlotText(m.eval.Variables[s.operands[0].slot], units);
}

// CompareStrings after the common start: equal units collate equal, so only the first
// difference needs the collation table.
inline int CompareTexts(const char16_t* a, const char16_t* b) {
  int i = 0;
  while (a[i] == b[i]) {
    if (a[i] == 0) return 0;
    ++i;
  }
  return CompareStrings(a + i, b + i);
}

// Sum of products, left to right in the order the evaluator's levels take them.
bool EvaluateChain(const FastStatement& s, int i, const double* v, double& out) {
  double term = v[i];
  double sum = 0;
  int pending = 0;
  for (int op; (op = s.operands[i].op) != 0;) {
    i = s.operands[i].next;
    double right = v[i];
    switch (op) {
      case u'*': term *= right; break;
      case u'/':
        if (right == 0) return false;
        term /= right;
        break;
      default:
        sum = pending == 0 ? term : pending == u'+' ? sum + term : sum - term;
        pending = op;
        term = right;
        break;
    }
  }
  out = pending == 0 ? term : pending == u'+' ? sum + term : sum - term;
  return true;
}

// One operator of the chain on two values; false for a division by zero.
[[gnu::always_inline]] inline bool Apply(int op, double a, double b, double& out) {
  switch (op) {
    case u'+': out = a + b; return true;
    case u'-': out = a - b; return true;
    case u'*': out = a * b; return true;
    default:
      if (b == 0) return false;
      out = a / b;
      return true;
  }
}

// a op b op c as the chain takes it: a product first, whichever side it stands.
[[gnu::always_inline]] inline bool EvaluateThree(int first, int second, double a, double b,
                                                 double c, double& out) {
  const bool product = second == u'*' || second == u'/';
  if (product && first != u'*' && first != u'/') {
    double term;
    return Apply(second, b, c, term) && Apply(first, a, term, out);
  }
  double left;
  return Apply(first, a, b, left) && Apply(second, left, c, out);
}

// Most expressions are a lone operand.
[[gnu::always_inline]] inline bool Evaluate(const FastStatement& s, int expression, const double* v,
                                            double& out) {
  const int i = s.first[expression];
  const int op = s.operands[i].op;
  if (op == 0) {
    out = v[i];
    return true;
  }
  const int j = s.operands[i].next;
  if (s.operands[j].op != 0) {
    const int k = s.operands[j].next;
    if (s.operands[k].op != 0) return EvaluateChain(s, i, v, out);
    return EvaluateThree(op, s.operands[j].op, v[i], v[j], v[k], out);
  }
  return Apply(op, v[i], v[j], out);  // two operands: the chain's arithmetic for one operator
}

// The look-up of a jump's line: GOTO rounds to six decimals before it truncates; GOSUB
// only truncates. A constant target keeps what it found, with the page it was found on.
int FindTarget(Machine& m, FastStatement& s, double value, bool rounded) {
  const int index = store::FindLineNumber(
      m, rounded ? engine::GotoLineNumber(value) : engine::GosubLineNumber(value));
  // A line not found is the normal path's error, looked up again each time.
  if (s.constant_target && index >= 0) {
    const int page = m.engine.CurrentPage;
    s.target_page = page;
    s.target_line = index;
    s.target_text = store::SlotOf(m, page, index).text;
  }
  return index;
}

// The slot of the line a jump goes to, or -1. The kept page is -1 until a constant
// target is first found, and stays so for any other target, so one test finds it.
inline int TargetLine(Machine& m, FastStatement& s, double value, bool rounded) {
  if (s.target_page == m.engine.CurrentPage) return s.target_line;
  return FindTarget(m, s, value, rounded);
}

// The function's result as its handler computes it, from its row; false where the
// handler or the primary level reports an error (a parenthesised argument's magnitude,
// an argument out of range, a result out of the magnitude).
// kRow: the row when the runner knows it (kAnyRow for one of the others), kRowOfOperand
// when it is the operand's.
constexpr int kRowOfOperand = -1, kAnyRow = -2;
template <int kRow = kRowOfOperand>
[[gnu::always_inline]] inline bool ApplyFunction(const Machine& m, const FastOperand& o, double raw,
                                                 double& out) {
  if (!o.argument_tested && !MagnitudeOk(raw)) return false;
  // INT and FRAC, the commonest, straight: their results need no magnitude test.
  if (kRow == builtins::kIntFunctionRow ||
      (kRow == kRowOfOperand && o.slot == builtins::kIntFunctionRow)) {
    out = builtins::IntValue(raw);
    return true;
  }
  if (kRow == builtins::kFracFunctionRow ||
      (kRow == kRowOfOperand && o.slot == builtins::kFracFunctionRow)) {
    out = builtins::FracValue(raw);
    return true;
  }
  double y;
  if (!builtins::NumericFunctionValue(m, o.slot, raw, y) || !MagnitudeOk(y)) return false;
  out = y;
  return true;
}

// A statement over numbers leaves no text, and no item of it keeps the number the
// CurrentItem had: the compiler refuses one that would.
// The elements' slots and values, innermost subscript first: an element's subscript
// holds only elements added after it.
[[gnu::noinline]] bool LoadElements(Machine& m, FastStatement& s) {
  double* const v = s.values;
  for (int k = s.element_count - 1; k >= 0; --k) {
    const int i = s.elements[k];
    const FastOperand& o = s.operands[i];
    double& inner = v[kFastOperands + o.expression];
    // Tested in the order of how common they are: a jump table costs more than the
    // first two tests.
    if (o.kind == operand::kFunction) {
      if (!Evaluate(s, o.expression, v, inner) || !ApplyFunction(m, o, inner, v[i])) return false;
      continue;
    }
    if (o.kind == operand::kPower) {
      // Left to right, as EvaluatePower takes them; the result has no magnitude test.
      int j = s.first[o.expression];
      double power = v[j];
      for (; s.operands[j].op != 0; j = s.operands[j].next)
        power = eval::Power(power, v[s.operands[j].next]);
      v[i] = power;
      continue;
    }
    if (o.kind == operand::kBracket) {
      if (!Evaluate(s, o.expression, v, inner) || !MagnitudeOk(inner)) return false;
      v[i] = inner;
      continue;
    }
    if (o.kind == operand::kLen) {
      const FastOperand& a = s.operands[s.first[o.expression]];
      if (a.kind == operand::kText) {
        v[i] = builtins::LenOf(s.strings + a.text);
        continue;
      }
      const VariableSlot& slot = m.eval.Variables[a.slot];
      if (a.kind == operand::kTextVariable && slot.type != slot_type::kString) return false;
      v[i] = SlotTextLength(slot.text);
      continue;
    }
    if (!Evaluate(s, o.expression, v, inner)) return false;
    if (o.kind == operand::kNegate) {
      const double negated = eval::Negated(inner);
      if (!MagnitudeOk(negated)) return false;
      v[i] = negated;
      continue;
    }
    if (o.kind == operand::kMid) {
      // Its text is taken with the others; the item's number is 0.
      double& count = v[kFastOperands + o.second];
      if (o.second != 0 && !Evaluate(s, o.second, v, count)) return false;
      v[i] = 0;
      continue;
    }
    // A subscripted variable.
    const long long index = o.slot + TruncateRounded(inner);
    if (index < 0 || index > kLastArraySlot) return false;
    s.element_slot[k] = static_cast<std::int16_t>(index);
    const VariableSlot& slot = m.eval.Variables[index];
    if (slot.type == slot_type::kString) return false;
    v[i] = slot.number;
    if (o.checked && !MagnitudeOk(slot.number)) return false;
  }
  return true;
}

// Elements that are all subscripted variables, the commonest: the same reads without the
// other kinds' tests.
[[gnu::always_inline]] inline bool LoadSubscripted(const Machine& m, FastStatement& s) {
  for (int k = s.element_count - 1; k >= 0; --k) {
    const int i = s.elements[k];
    const FastOperand& o = s.operands[i];
    double& subscript = s.values[kFastOperands + o.expression];
    if (!Evaluate(s, o.expression, s.values, subscript)) return false;
    const long long index = o.slot + TruncateRounded(subscript);
    if (index < 0 || index > kLastArraySlot) return false;
    s.element_slot[k] = static_cast<std::int16_t>(index);
    const VariableSlot& slot = m.eval.Variables[index];
    if (slot.type == slot_type::kString) return false;
    s.values[i] = slot.number;
    if (o.checked && !MagnitudeOk(slot.number)) return false;
  }
  return true;
}

// Elements that are all functions and brackets (INT, FRAC and their arguments), as
// LoadElements takes them, inline.
[[gnu::always_inline]] inline bool LoadFunctions(const Machine& m, FastStatement& s) {
  double* const v = s.values;
  for (int k = s.element_count - 1; k >= 0; --k) {
    const int i = s.elements[k];
    const FastOperand& o = s.operands[i];
    double& inner = v[kFastOperands + o.expression];
    if (!Evaluate(s, o.expression, v, inner)) return false;
    if (o.kind == operand::kFunction) {
      if (!ApplyFunction(m, o, inner, v[i])) return false;
    } else {
      if (!MagnitudeOk(inner)) return false;
      v[i] = inner;
    }
  }
  return true;
}

[[gnu::always_inline]] inline bool LoadValues(Machine& m, FastStatement& s) {
  if (!LoadOperands(m, s)) return false;
  if (s.element_count == 0) return true;
  if (s.only_functions) return LoadFunctions(m, s);
  return s.only_subscripted ? LoadSubscripted(m, s) : LoadElements(m, s);
}

inline VariableSlot* PlanSlot(Machine& m, const FastStatement& s, int code) {
  if (static_cast<unsigned>(code) < kVariableSlots) return &m.eval.Variables[code];
  if (code == Plan::kNull) return nullptr;
  return &m.eval.Variables[s.element_slot[code - Plan::kElement]];
}

// A variable's text or a MID$ part: a buffer of a slot's size.
inline bool HoldsSlotText(const FastOperand& o) {
  return o.kind == operand::kTextVariable || o.kind == operand::kDollar || o.kind == operand::kMid;
}

// An item's text as a statement over strings leaves it: written at once, as the next
// statement may change the variable it came from; the rest of the item waits with the
// end's numbers.
[[gnu::always_inline]] inline void ApplyText(const FastStatement& s, Item& item, const Plan& p,
                                             const Texts& t) {
  if (p.text == Plan::kKeep) return;
  const char16_t* text = t.Of(p.text);
  // The text with its 0, or a slot's whole buffer (ended within its 32 units): what
  // lies after the 0 is never read. A short constant goes as one block of a fixed size
  // where the block lies within the statement's strings.
  constexpr int kBlock = 16;
  if (p.text >= Plan::kResult) {
    std::memcpy(item.text, text, sizeof(char16_t) * t.units[p.text - Plan::kResult]);
    return;
  }
  const FastOperand& o = s.operands[p.text];
  if (HoldsSlotText(o)) {
    std::memcpy(item.text, text, sizeof(char16_t) * kSlotTextUnits);
  } else if (o.length < kBlock && o.text <= kFastStringUnits - kBlock) {
    std::memcpy(item.text, text, sizeof(char16_t) * kBlock);
  } else {
    std::memcpy(item.text, text, sizeof(char16_t) * (o.length + 1));
  }
}

// The CurrentItem's number as the statement found it: the newest kept end's that writes
// it, else the item's own.
double EntryNumber(const Machine& m) {
  const auto& f = m.fast;
  for (int i = f.pending_count - 1; i >= 0; --i)
    if (f.pending[i].outcome->sets & end_sets::kCurrentNumber) return f.pending[i].number[0];
  return m.eval.CurrentItem.number;
}

// The tokens, the word, the StatementContext and ValueProduced an end leaves.
[[gnu::always_inline]] inline void ApplyTokens(Machine& m, const FastOutcome& o) {
  auto& ev = m.eval;
  const char16_t* base = m.fast.text;
  ev.PreviousToken = o.previous == FastOutcome::kEntryToken ? ev.CurrentToken : o.previous;
  ev.CurrentToken = o.token;
  ev.TokenStart = base + o.start;
  if (o.word != 0) ev.word_source = base + (o.word - 1);
  if (o.value_produced >= 0) ev.ValueProduced = o.value_produced;
  m.engine.StatementContext = o.context;
}

// What a numeric end needs of its run: each item's number and slot, taken when the
// statement ends, so that the end can be written later whatever runs meanwhile.
// Out of line: the ends whose slots are known keep less, and the runners stay small.
[[gnu::noinline]] void Keep(Machine& m, const FastStatement& s, const FastOutcome& o,
                            FastPendingEnd& end) {
  end.outcome = &o;
  const Plan* plans[2] = {&o.current, &o.saved};
  for (int i = 0; i < 2; ++i) {
    const Plan& p = *plans[i];
    if (o.plain) {
      end.number[i] = s.values[p.number];
      end.slot[i] = PlanSlot(m, s, p.slot);
    } else {
      end.number[i] = p.number >= 0 ? s.values[p.number] : 0.0;
      end.slot[i] = p.slot == Plan::kKeep ? nullptr : PlanSlot(m, s, p.slot);
    }
  }
}

// The items, tokens and word a numeric end leaves, its StatementContext and ValueProduced:
// all but the ScanCursor, which the statement sets at once.
[[gnu::always_inline]] inline void ApplyEnd(Machine& m, const FastPendingEnd& end) {
  auto& ev = m.eval;
  const FastOutcome& o = *end.outcome;
  Item* items[2] = {&ev.CurrentItem, &ev.SavedItem};
  const Plan* plans[2] = {&o.current, &o.saved};
  if (o.plain) {
    // The common end, without the tests for what is kept.
    for (int i = 0; i < 2; ++i) {
      items[i]->slot = end.slot[i];
      items[i]->type = plans[i]->type;
      items[i]->computed = plans[i]->computed;
      items[i]->number = end.number[i];
    }
    const char16_t* base = m.fast.text;
    ev.PreviousToken = o.previous;
    ev.CurrentToken = o.token;
    ev.TokenStart = base + o.start;
    ev.word_source = base + (o.word - 1);
    ev.ValueProduced = o.value_produced;
    m.engine.StatementContext = o.context;
    return;
  }
  for (int i = 0; i < 2; ++i) {
    const Plan& p = *plans[i];
    if (p.slot != Plan::kKeep) items[i]->slot = end.slot[i];
    if (p.type != Plan::kKeep) items[i]->type = p.type;
    if (p.computed != Plan::kKeep) items[i]->computed = p.computed;
    if (p.number != Plan::kKeep) items[i]->number = end.number[i];
  }
  ApplyTokens(m, o);
}

// A numeric end kept for the rebuild. An end that sets every field replaces the ends kept
// before it; one whose slots are known needs only its numbers.
[[gnu::always_inline]] inline void KeepLazily(Machine& m, const FastStatement& s,
                                              const FastOutcome& o) {
  auto& f = m.fast;
  // A run leaves room for one end a tick.
  if (o.plain) {
    f.pending_count = 0;
    f.pending_sets = 0;
  }
  f.pending_sets |= o.sets;
  FastPendingEnd& end = f.pending[f.pending_count++];
  if (!o.slots_known) {
    Keep(m, s, o, end);
    return;
  }
  end.outcome = &o;
  end.number[0] = s.values[o.number_from[0]];
  end.number[1] = s.values[o.number_from[1]];
}

// A statement no run goes on to: its runner takes the normal path, so the run ends before
// it. A run goes there after a statement that halts the program, and from a position
// with no compiled statement, so that its loop needs no test of its own for either.
bool EndsRun(Machine&, FastStatement&) {
  return false;
}

FastStatement* RunEnds() {
  static FastStatement ends = [] {
    FastStatement s;
    s.run = EndsRun;
    return s;
  }();
  return &ends;
}

// The statement a run goes on to from `s` at `pos`: `next`, or the end of the run for none.
inline void Follow(FastStatement& s, const char16_t* pos, FastStatement* next) {
  s.follow_pos = pos;
  s.follow = next != nullptr ? next : RunEnds();
}

// A step to the next line in a run: one that halts the program ends the run.
void AdvanceLineInRun(Machine& m, FastStatement& s) {
  engine::AdvanceLine(m);
  if (m.engine.StateAfterScroll == run::kHalted) Follow(s, m.eval.ScanCursor, nullptr);
}

// Whether the statement ends the line the run is on: its kept page and line are the
// engine's, compared as one word.
inline bool OnKeptLine(const Machine& m, const FastStatement& s) {
  static_assert(offsetof(FastStatement, line_index) == offsetof(FastStatement, line_page) + 4 &&
                offsetof(EngineState, CurrentLine) == offsetof(EngineState, CurrentPage) + 4);
  std::uint64_t kept, now;
  std::memcpy(&kept, &s.line_page, sizeof kept);
  std::memcpy(&now, &m.engine.CurrentPage, sizeof now);
  return kept == now;
}

// The step to the next line from a statement's end when the statement has not kept it.
[[gnu::noinline]] void MoveOnAfresh(Machine& m, FastStatement& s, const FastOutcome& o) {
  auto& e = m.engine;
  m.eval.ScanCursor = m.fast.text + o.next;
  AdvanceLineInRun(m, s);
  if (e.StateAfterScroll != run::kHalted) {
    s.line_page = e.CurrentPage;
    s.line_index = e.CurrentLine - 1;
    s.next_line_text = m.eval.ScanCursor;
  }
}

// An end kept with no test of its own: a run leaves room for one a tick. One that does
// not set every field adds to those kept before it; one that does replaces them. The
// caller writes the numbers it keeps.
[[gnu::always_inline]] inline FastPendingEnd& KeepAdded(FastPathState& f, const FastOutcome& o) {
  f.pending_sets |= o.sets;
  FastPendingEnd& end = f.pending[f.pending_count++];
  end.outcome = &o;
  return end;
}

[[gnu::always_inline]] inline FastPendingEnd& KeepAlone(FastPathState& f, const FastOutcome& o) {
  f.pending_count = 1;
  f.pending_sets = o.sets;
  f.pending[0].outcome = &o;
  return f.pending[0];
}

// After a statement that does not jump, in a run: the ScanCursor past its end, or at its
// line's end the next line, as AdvanceLine found it the last time from the same line.
[[gnu::always_inline]] inline void MoveOn(Machine& m, FastStatement& s, const FastOutcome& o) {
  if (o.token != token::kEndOfLine) {
    m.eval.ScanCursor = m.fast.text + o.next;
  } else if (OnKeptLine(m, s)) {
    m.engine.CurrentLine = s.line_index + 1;
    m.eval.ScanCursor = s.next_line_text;
  } else {
    MoveOnAfresh(m, s, o);
  }
}

// The end of a numeric statement: the ScanCursor now (a jump sets its own), the rest now
// or, in a run of compiled ticks, kept until something reads it. An end that sets every
// field replaces the ends kept before it.
[[gnu::always_inline]] inline void EndAt(Machine& m, FastStatement& s, const FastOutcome& o,
                                         bool jumps, bool lazy) {
  if (!lazy) {
    if (!jumps) m.eval.ScanCursor = m.fast.text + o.next;
    FastPendingEnd end;
    Keep(m, s, o, end);
    ApplyEnd(m, end);
    return;
  }
  // In a run, the step to the next line too: a jump has set the ScanCursor already.
  KeepLazily(m, s, o);
  if (!jumps) {
    MoveOn(m, s, o);
  } else if (o.token == token::kEndOfLine) {
    AdvanceLineInRun(m, s);
  }
}

[[gnu::always_inline]] inline void End(Machine& m, FastStatement& s, int outcome, bool jumps,
                                       bool lazy) {
  EndAt(m, s, s.outcome[outcome], jumps, lazy);
}

// The end of a statement over strings: the items' texts at once, the rest as a numeric
// end leaves it (kept in a run of compiled ticks), with the CurrentItem's number as the
// statement found it where an item takes that.
[[gnu::always_inline]] inline void EndNow(Machine& m, FastStatement& s, int outcome, bool jumps,
                                          const Texts* texts, bool lazy) {
  auto& ev = m.eval;
  const FastOutcome& o = s.outcome[outcome];
  ApplyText(s, ev.CurrentItem, o.current, *texts);
  ApplyText(s, ev.SavedItem, o.saved, *texts);
  if (s.reads_dollar) ev.Variables[kDollarSlot].type = slot_type::kString;
  if (s.entry_value != 0) s.values[s.entry_value] = EntryNumber(m);
  End(m, s, outcome, jumps, lazy);
}

[[gnu::always_inline]] inline bool RunNext(Machine& m, FastStatement& s, bool lazy) {
  auto& e = m.engine;
  if (e.ForDepth == 0) return false;
  int entry = e.ForDepth - 1;
  double* v = s.values;
  if (s.operand_count == 1) {
    const VariableSlot* slot = &m.eval.Variables[s.operands[0].slot];
    if (slot->type == slot_type::kString) return false;
    entry = engine::FindLoop(m, slot);
    if (entry < 0) return false;
    v[0] = slot->number;
  }
  if (e.ForStack[entry].page != e.CurrentPage) return false;
  e.ForDepth = entry + 1;
  const bool goes_on = engine::StepLoop(m);
  End(m, s, goes_on ? 0 : 1, goes_on, lazy);
  return true;
}

// ForStatement's stores, once every value is known and the depth allows the loop.
[[gnu::always_inline]] inline bool RunFor(Machine& m, FastStatement& s, bool lazy) {
  double* v = s.values;
  double* r = s.values + kFastOperands;
  if (!LoadValues(m, s) || !Evaluate(s, 0, v, r[0]) || !Evaluate(s, 1, v, r[1])) return false;
  double step = 1;
  if (s.has_step) {
    if (!Evaluate(s, 2, v, r[2])) return false;
    step = r[2];
  }
  VariableSlot* counter = &m.eval.Variables[s.operands[0].slot];
  ForEntry* f = engine::OpenLoop(m, counter, step, r[1]);
  if (f == nullptr) return false;
  counter->number = r[0];
  counter->type = slot_type::kNumber;
  f->continue_pos = m.fast.text + s.outcome[0].next;
  End(m, s, 0, false, lazy);
  return true;
}

bool Holds(int relation, int c) {
  switch (relation) {
    case u'<': return c < 0;
    case u'>': return c > 0;
    case token::kLessEqual: return c <= 0;
    case token::kGreaterEqual: return c >= 0;
    case token::kNotEqual: return c != 0;
    default: return c == 0;
  }
}

// IF's numeric condition: the comparison of its two sums, or its one sum not 0.
[[gnu::always_inline]] inline bool Condition(const FastStatement& s, const double* v, double* r,
                                             bool& holds) {
  if (!Evaluate(s, 0, v, r[0])) return false;
  if (s.relation == kBareCondition) {
    holds = r[0] != 0;
    return true;
  }
  if (!Evaluate(s, 1, v, r[1])) return false;
  holds = Holds(s.relation, CompareNumbers(r[0], r[1]));
  return true;
}

// The tail of IF once the comparison is made: the outcome, or the jump after THEN.
template <bool kText>
[[gnu::always_inline]] inline bool IfOutcome(Machine& m, FastStatement& s, bool holds, double* v,
                                             double* r, const Texts* t, bool lazy) {
  if (s.kind == fast::kIfSemicolon || !holds) {
    if constexpr (kText) {
      EndNow(m, s, holds ? 0 : 1, false, t, lazy);
    } else {
      End(m, s, holds ? 0 : 1, false, lazy);
    }
    return true;
  }
  if (!Evaluate(s, 2, v, r[2])) return false;
  int index = TargetLine(m, s, r[2], true);
  if (index < 0) return false;
  m.engine.CurrentLine = index;
  m.eval.ScanCursor = store::SlotOf(m, m.engine.CurrentPage, index).text;
  if constexpr (kText) {
    EndNow(m, s, 0, true, t, lazy);
  } else {
    End(m, s, 0, true, lazy);
  }
  return true;
}

template <bool kShort = false>
[[gnu::always_inline]] inline bool RunPrint(Machine& m, FastStatement& s, bool lazy,
                                            const Texts* t);

// Statements over strings, apart so that the numeric ones stay small.
[[gnu::noinline]] bool RunTextStatement(Machine& m, FastStatement& s, bool lazy) {
  double* v = s.values;
  double* r = s.values + kFastOperands;
  Texts t;
  if (!LoadValues(m, s) || !LoadTexts(m, s, t)) return false;
  if (s.kind == fast::kPrint) return RunPrint(m, s, lazy, &t);
  if (s.kind == fast::kAssign) {
    if (!s.text[0]) {
      // A number, with a text left in the items.
      if (!Evaluate(s, 0, v, r[0])) return false;
      EndNow(m, s, 0, false, &t, lazy);
      StoreNumber(
          *PlanSlot(m, s,
                    s.operands[0].kind == operand::kElement ? Plan::kElement : s.operands[0].slot),
          r[0]);
      return true;
    }
    // The items take their texts before the store changes the target's.
    EndNow(m, s, 0, false, &t, lazy);
    if (s.store_join) {
      StoreJoin(m, s, t);
    } else if (s.store_constant) {
      StoreSlotText(m.eval.Variables[s.operands[0].slot], s.store_image);
    } else if (s.store_text < Plan::kResult && s.operands[s.store_text].kind == operand::kMid) {
      StoreMid(m, s, t);
    } else {
      StoreText(m.eval.Variables[s.operands[0].slot], t.Of(s.store_text), s.store_chars);
    }
    return true;
  }
  bool holds;
  if (s.text[0]) {
    holds = Holds(s.relation, CompareTexts(t.Of(s.compare_left), t.Of(s.compare_right)));
  } else if (!Condition(s, v, r, holds)) {
    return false;
  }
  return IfOutcome<true>(m, s, holds, v, r, &t, lazy);
}

// GOTO # and GOSUB # to a page with lines, from a program that runs as its base state;
// the page's first line starts the next tick. Any other page is left to the normal path,
// which reports it or halts.
bool RunPageJump(Machine& m, FastStatement& s, double p, bool lazy) {
  auto& e = m.engine;
  if (!(p >= 0 && p <= 9) || e.BaseState != e.RunState) return false;
  const int page = static_cast<int>(p);
  const PageEntry& entry = m.store.Program.entries[page];
  if (!entry.used || entry.line_count <= 0 || !store::SlotOf(m, page, 0).used) return false;
  if (s.kind == fast::kGosub) {
    engine::PushGosub(m, e.CurrentPage, e.CurrentLine, m.fast.text + s.outcome[0].next);
  } else {
    e.PreviousState = e.RunState;  // GOTO # records the state it sets again
  }
  m.eval.ScanCursor = store::EnterPage(m, page);  // tested above: in use, with lines
  End(m, s, 0, true, lazy);
  return true;
}

[[gnu::always_inline]] inline bool RunAssign(Machine& m, FastStatement& s, bool lazy) {
  double* v = s.values;
  double* r = s.values + kFastOperands;
  if (!LoadValues(m, s) || !Evaluate(s, 0, v, r[0])) return false;
  StoreNumber(
      *PlanSlot(m, s,
                s.operands[0].kind == operand::kElement ? Plan::kElement : s.operands[0].slot),
      r[0]);
  End(m, s, 0, false, lazy);
  return true;
}

[[gnu::always_inline]] inline bool RunIf(Machine& m, FastStatement& s, bool lazy) {
  double* v = s.values;
  double* r = s.values + kFastOperands;
  bool holds;
  if (!LoadValues(m, s) || !Condition(s, v, r, holds)) return false;
  return IfOutcome<false>(m, s, holds, v, r, nullptr, lazy);
}

// GOTO and GOSUB, to a line or a page.
[[gnu::always_inline]] inline bool RunJump(Machine& m, FastStatement& s, bool lazy) {
  double* v = s.values;
  double* r = s.values + kFastOperands;
  auto& e = m.engine;
  if (s.kind == fast::kGosub && e.GosubDepth >= kGosubDepthLimit) return false;
  if (!LoadValues(m, s) || !Evaluate(s, 0, v, r[0])) return false;
  if (s.page_jump) return RunPageJump(m, s, r[0], lazy);
  int index = TargetLine(m, s, r[0], s.kind == fast::kGoto);
  if (index < 0) return false;
  if (s.kind == fast::kGosub)
    engine::PushGosub(m, e.CurrentPage, e.CurrentLine, m.fast.text + s.outcome[0].next);
  e.CurrentLine = index;
  m.eval.ScanCursor = store::SlotOf(m, e.CurrentPage, index).text;
  End(m, s, 0, true, lazy);
  return true;
}

[[gnu::always_inline]] inline bool RunReturn(Machine& m, FastStatement& s, bool lazy) {
  auto& e = m.engine;
  if (e.GosubDepth == 0) return false;
  if (e.GosubStack[e.GosubDepth - 1].return_pos == nullptr) return false;
  engine::PopGosub(m);
  End(m, s, 0, true, lazy);  // it leaves no number
  return true;
}

constexpr std::int16_t kUnknownLine = -2;

// The slot of ON's target t, or -1; a constant finds the same line every time on a page.
inline int OnTargetLine(Machine& m, FastStatement& s, int t) {
  const int operand = s.targets[t];
  const int page = m.engine.CurrentPage;
  const bool constant = s.operands[operand].kind == operand::kConstant;
  if (constant && s.target_page == page && s.target_lines[t] != kUnknownLine)
    return s.target_lines[t];
  const int index = store::FindLineNumber(m, TruncateToward0(s.values[operand]));
  if (constant) {
    if (s.target_page != page) {
      for (std::int16_t& line : s.target_lines) line = kUnknownLine;
      s.target_page = page;
    }
    s.target_lines[t] = static_cast<std::int16_t>(index);
  }
  return index;
}

// ON ... GOTO and ON ... GOSUB to lines of the page: the selector truncated picks the end.
[[gnu::always_inline]] inline bool RunOn(Machine& m, FastStatement& s, bool lazy) {
  double* v = s.values;
  if (!LoadValues(m, s) || !Evaluate(s, 0, v, v[kFastOperands])) return false;
  const long long k = TruncateToward0(v[kFastOperands]);
  const FastOutcome* ends = &m.fast.more_outcomes[s.more];
  if (k <= 0) {
    EndAt(m, s, ends[0], false, lazy);
    return true;
  }
  auto& e = m.engine;
  if (s.on_gosub && e.GosubDepth >= kGosubDepthLimit) return false;
  if (k > s.target_count) {
    EndAt(m, s, ends[s.target_count + 1], false, lazy);
    return true;
  }
  const int index = OnTargetLine(m, s, static_cast<int>(k - 1));
  if (index < 0) return false;
  if (s.on_gosub) engine::PushNextLine(m);
  e.CurrentLine = index;
  m.eval.ScanCursor = store::SlotOf(m, e.CurrentPage, index).text;
  EndAt(m, s, ends[k], true, lazy);
  return true;
}

// ON in a run when the selector skips the list or its target is not found on the page
// yet: RunOn, out of line.
[[gnu::noinline]] bool RunOnAside(Machine& m, FastStatement& s) {
  return RunOn(m, s, true);
}

// Whether the step would change what the LCD shows: the line's units, or the column the
// visible part follows.
inline bool ChangesLcd(const Machine& m, const FastStatement& s, int column, const char16_t* text,
                       int length) {
  const auto& ev = m.eval;
  if (ev.ClearBeforePrint) return true;
  int after = column;
  if (s.print_end == print_end::kBare) after = 0;
  if (s.print_shows) {
    after = column + s.shown.length;
    if (!LineHolds(m, column, s.shown)) return true;
  }
  if (s.print_text) {
    after = column + length;
    if (std::memcmp(ev.DisplayBuffer + column, text, sizeof(char16_t) * length) != 0) return true;
  }
  return after != ev.DisplayColumn;
}

// The text a PRINT step shows, the CurrentItem's as FormatItem takes it, and its units
// when it fits on the line from `column` without a scroll; -1 otherwise.
inline int PrintedLength(const FastStatement& s, const char16_t* text, int column) {
  const FastOperand& o = s.operands[s.outcome[0].current.text];
  const int length = o.kind == operand::kText
                         ? o.length
                         : static_cast<int>(BufferTextLength(text, kSlotTextUnits));
  if (length >= kSlotTextUnits || column < 0 || column + length > kLcdColumns) return -1;
  return length;
}

inline int PrintedText(const FastStatement& s, const Texts& t, int column, const char16_t*& text) {
  text = t.Of(s.outcome[0].current.text);
  return PrintedLength(s, text, column);
}

[[gnu::always_inline]] inline void EndShortText(Machine& m, FastStatement& s, int outcome);

// One PRINT step: the columns, the number or text shown when it fits on the line, the end.
// A text comes with the texts loaded, or (kShort) is the short runner's one text.
template <bool kShort>
[[gnu::always_inline]] inline bool RunPrint(Machine& m, FastStatement& s, bool lazy,
                                            const Texts* t) {
  const std::uint8_t end = s.print_end;
  // A run of compiled ticks never ends waiting for a key: the full tick enters the wait.
  if (lazy && (end == print_end::kWaits || end == print_end::kWaitsAtEnd)) return false;
  double* v = s.values;
  double* r = v + kFastOperands;
  if (!LoadValues(m, s)) return false;
  auto& ev = m.eval;
  int column = ev.DisplayColumn;
  for (int i = 0; i < s.print_columns; ++i) {
    if (!Evaluate(s, i, v, r[i])) return false;
    const long long n = TruncateToward0(r[i]);
    if (n < 0 || n > kLcdColumns - 1) return false;  // CSR reports it
    column = static_cast<int>(n);
  }
  const FastOutcome& o = s.outcome[0];
  if (s.print_shows &&
      (!Evaluate(s, 2, v, r[2]) || !FormatShown(m, v[o.current.number], column, s.shown)))
    return false;
  const char16_t* text = nullptr;
  int length = 0;
  if constexpr (kShort) {
    text = s.short_text.source[0];
    if ((length = PrintedLength(s, text, column)) < 0) return false;
  } else if (s.print_text && (t == nullptr || (length = PrintedText(s, *t, column, text)) < 0)) {
    return false;
  }
  // What the LCD shows changes only between runs of compiled ticks, where the front ends
  // look: a step that changes it is the full tick's.
  if (lazy && ChangesLcd(m, s, column, text, length)) return false;
  m.engine.WaitCounter = 0;
  ev.DisplayColumn = column;
  if (ev.ClearBeforePrint) {
    ClearDisplay(m);
    ev.ClearBeforePrint = 0;
  }
  // A step in a run changes nothing the LCD shows: the line holds its text already.
  if (s.print_shows) ShowFormatted(m, s.shown, lazy);
  if (s.print_text) ShowText(m, text, length, lazy);
  EndPrintStep(m, end, s.resume_token, s.resume_context);
  if (s.print_continues) {
    // A step of a statement under way ends no line: the next tick reads that end again.
    m.eval.ScanCursor = m.fast.text + o.next;
    if (lazy) {
      KeepLazily(m, s, o);
    } else {
      FastPendingEnd kept;
      Keep(m, s, o, kept);
      ApplyEnd(m, kept);
    }
  } else if constexpr (kShort) {
    EndShortText(m, s, 0);
  } else if (s.print_text) {
    EndNow(m, s, 0, false, t, lazy);
  } else {
    EndAt(m, s, o, false, lazy);
  }
  if (end == print_end::kGoesOn) {
    // The next tick goes on with the statement: its next step, not what starts there.
    if (!s.next_step_tried) {
      s.next_step_tried = true;
      s.next_step = CompileNextStep(m, s);
    }
    m.fast.print_step = s.next_step;
    m.fast.print_step_pos = ev.ScanCursor;
    if (lazy) Follow(s, ev.ScanCursor, s.next_step);
  }
  return true;
}

// END halts; in a run of compiled ticks it is the full tick's, as a run never ends waiting
// for a key.
inline bool RunEnd(Machine& m, FastStatement& s, bool lazy) {
  if (lazy) return false;
  SetRunState(m.engine, run::kHalted);
  End(m, s, 0, false, false);
  return true;
}

// A numeric statement, its end written at once.
bool RunStatement(Machine& m, FastStatement& s) {
  switch (s.kind) {
    case fast::kAssign: return RunAssign(m, s, false);
    case fast::kNext: return RunNext(m, s, false);
    case fast::kFor: return RunFor(m, s, false);
    case fast::kIfSemicolon:
    case fast::kIfThen: return RunIf(m, s, false);
    case fast::kGoto:
    case fast::kGosub: return RunJump(m, s, false);
    case fast::kReturn: return RunReturn(m, s, false);
    case fast::kEmpty: End(m, s, 0, false, false); return true;
    case fast::kOn: return RunOn(m, s, false);
    case fast::kPrint: return RunPrint(m, s, false, nullptr);
    case fast::kEnd: return RunEnd(m, s, false);
    default: return false;
  }
}

// The record of the statement at the ScanCursor, compiled at its first run; nullptr when
// it takes the normal path.
inline FastStatement* StatementAtCursor(Machine& m) {
  auto& f = m.fast;
  if (f.text == nullptr && !EnsureFastTables(m)) return nullptr;
  std::uint32_t off;
  if (!ListingOffset(m, m.eval.ScanCursor, off)) return nullptr;
  std::uint16_t index = f.statement_index[off];
  if (index == kNoRecord) return nullptr;
  return index != 0 ? &f.statements[index - 1] : Compile(m, off);
}

// The record the next tick of a run starts: the statement at the ScanCursor, or the next
// step of a PRINT under way, which only the step before leads to. A run starts with no
// PRINT under way, so one under way is the last step's of the run.
inline FastStatement* StatementOrStep(Machine& m) {
  const auto& f = m.fast;
  const int context = f.pending_count == 0 ? m.engine.StatementContext
                                           : f.pending[f.pending_count - 1].outcome->context;
  if (context != context::kPrint) return StatementAtCursor(m);
  return m.eval.ScanCursor == f.print_step_pos ? f.print_step : nullptr;
}

// An empty statement in a run: the ScanCursor moves past its end, or to the next line
// when it ends its line, and the end, which keeps both items' numbers and leaves the
// SavedItem no slot, waits with the others (a run leaves room for one end a tick).
[[gnu::always_inline]] inline void RunEmpty(Machine& m, FastStatement& s) {
  const FastOutcome& o = s.outcome[0];
  KeepAdded(m.fast, o);  // no number, and no slot but the null one
  MoveOn(m, s, o);
}

// The empty statement that ends its line, the commonest tick after NEXT loops back: the
// run calls it without the runner's pointer, which it leaves null.
[[gnu::always_inline]] inline void RunEmptyLineEnd(Machine& m, FastStatement& s) {
  const FastOutcome& o = s.outcome[0];
  KeepAdded(m.fast, o);
  if (OnKeptLine(m, s)) {
    m.engine.CurrentLine = s.line_index + 1;
    m.eval.ScanCursor = s.next_line_text;
  } else {
    MoveOnAfresh(m, s, o);
  }
}

// ---- runs of compiled ticks: a runner a shape ------------------------------------------

// A numeric shape in a run: its end kept for the rebuild, and the step to the next line.
template <bool (*kRun)(Machine&, FastStatement&, bool)>
bool RunTick(Machine& m, FastStatement& s) {
  return kRun(m, s, true);
}

// A PRINT step without a text.
[[gnu::always_inline]] inline bool RunNumberPrint(Machine& m, FastStatement& s, bool lazy) {
  return RunPrint(m, s, lazy, nullptr);
}

// A statement over strings in a run: its items' texts written at once, the rest of its
// end kept for the rebuild as a numeric end is.
bool RunTextTick(Machine& m, FastStatement& s) {
  return RunTextStatement(m, s, true);
}

// A short statement over texts: its variables hold strings, as the generic runner tests.
[[gnu::always_inline]] inline bool ShortTextsHold(const FastShortText& a) {
  for (int k = 0; k < a.checked_count; ++k)
    if (a.checked[k]->type != slot_type::kString) return false;
  return true;
}

// A short constant goes into an item as one block of this many units.
constexpr int kShortTextBlock = 16;

// One item's text as EndNow writes it: a slot's whole buffer, a constant's block or the
// constant with its 0; nullptr keeps the item's.
[[gnu::always_inline]] inline void ShortItemText(Item& item, const char16_t* text, int units) {
  if (text == nullptr) return;
  if (units == kSlotTextUnits) {
    std::memcpy(item.text, text, sizeof(char16_t) * kSlotTextUnits);
  } else if (units == kShortTextBlock) {
    std::memcpy(item.text, text, sizeof(char16_t) * kShortTextBlock);
  } else {
    std::memcpy(item.text, text, sizeof(char16_t) * units);
  }
}

// The items' texts a short statement's end leaves, at once, as EndNow writes them.
[[gnu::always_inline]] inline void ShortItemTexts(Machine& m, const FastStatement& s, int outcome) {
  const FastShortText& a = s.short_text;
  auto& ev = m.eval;
  ShortItemText(ev.CurrentItem, a.item_text[outcome][0], a.item_units[outcome][0]);
  ShortItemText(ev.SavedItem, a.item_text[outcome][1], a.item_units[outcome][1]);
  if (s.reads_dollar) ev.Variables[kDollarSlot].type = slot_type::kString;
}

// A short statement's end: the items' texts at once, then the rest as EndNow leaves it.
[[gnu::always_inline]] inline void EndShortText(Machine& m, FastStatement& s, int outcome) {
  ShortItemTexts(m, s, outcome);
  if (s.entry_value != 0) s.values[s.entry_value] = EntryNumber(m);
  const FastOutcome& o = s.outcome[outcome];
  if (o.plain && o.slots_known) {
    // It sets every field, with its slots known: it replaces the kept ends.
    FastPendingEnd& end = KeepAlone(m.fast, o);
    end.number[0] = s.values[o.number_from[0]];
    end.number[1] = s.values[o.number_from[1]];
  } else {
    KeepLazily(m, s, o);
  }
  MoveOn(m, s, o);
}

// V$ = a text or a join of texts, in a run: the generic runner's steps over texts found
// once.
bool RunShortTextTick(Machine& m, FastStatement& s) {
  const FastShortText& a = s.short_text;
  if (!ShortTextsHold(a)) return false;
  EndShortText(m, s, 0);
  // The items have taken their texts: the store may change the target's now.
  if (a.source_count == 0) {
    StoreSlotText(*s.target, s.store_image);
  } else if (a.source_count == 1) {
    StoreText(*s.target, a.source[0], s.store_chars);
  } else {
    // As StoreJoin joins it, in the slot's size.
    char16_t units[kSlotTextUnits] = {};
    const int cap = s.store_chars < kSlotTextUnits - 1 ? s.store_chars : kSlotTextUnits - 1;
    for (int k = 0, n = 0; k < a.source_count && n < cap; ++k)
      n = Append(units, n, a.source[k], cap);
    StoreSlotText(*s.target, units);
  }
  return true;
}

// IF a text against a text ; in a run.
bool RunShortTextIfTick(Machine& m, FastStatement& s) {
  const FastShortText& a = s.short_text;
  if (!ShortTextsHold(a)) return false;
  const bool holds = Holds(s.relation, CompareTexts(a.source[0], a.source[1]));
  EndShortText(m, s, holds ? 0 : 1);
  return true;
}

// Operand i's text where a short runner finds it: a constant's, a variable's slot's or
// the MID$ part's; nullptr for any other operand.
const char16_t* ShortTextOf(Machine& m, FastStatement& s, int i) {
  if (i < 0 || i >= s.operand_count) return nullptr;
  const FastOperand& o = s.operands[i];
  if (o.kind == operand::kText) return s.strings + o.text;
  if (o.kind == operand::kTextVariable || o.kind == operand::kDollar)
    return m.eval.Variables[o.slot].text;
  if (o.kind == operand::kMid) return s.short_text.part;
  return nullptr;
}

// The texts the items take at the first `ends` ends, and the string variables tested as
// the generic runner tests them; false where a short runner cannot find them.
bool SetShortItemTexts(Machine& m, FastStatement& s, FastShortText& a, int ends) {
  for (int k = 0; k < ends; ++k) {
    const Plan* plans[2] = {&s.outcome[k].current, &s.outcome[k].saved};
    for (int i = 0; i < 2; ++i) {
      const int text = plans[i]->text;
      if (text == Plan::kKeep) continue;
      a.item_text[k][i] = ShortTextOf(m, s, text);
      if (a.item_text[k][i] == nullptr) return false;
      // A slot's whole buffer, as the generic runner takes it; a constant with its 0, or a
      // block of a fixed size where the block lies within the statement's strings.
      const FastOperand& o = s.operands[text];
      int units = kSlotTextUnits;
      if (o.kind == operand::kText) {
        const bool block =
            o.length < kShortTextBlock && o.text <= kFastStringUnits - kShortTextBlock;
        units = block ? kShortTextBlock : o.length + 1;
      }
      a.item_units[k][i] = static_cast<std::uint8_t>(units);
    }
  }
  for (int k = 0; k < s.text_operand_count; ++k) {
    const FastOperand& o = s.operands[s.text_operands[k]];
    if (o.kind != operand::kTextVariable || !o.checked) continue;
    if (a.checked_count == FastShortText::kTexts) return false;
    a.checked[a.checked_count++] = &m.eval.Variables[o.slot];
  }
  return true;
}

FastRunner ShortMidRunner(Machine& m, FastStatement& s);
FastRunner ShortLenRunner(Machine& m, FastStatement& s);

// A PRINT step that shows one text, a constant's or a string variable's, in a run.
bool RunShortPrintTick(Machine& m, FastStatement& s) {
  return ShortTextsHold(s.short_text) && RunPrint<true>(m, s, true, nullptr);
}

// The short form of a PRINT step of columns and one text, with no number, join or function.
FastRunner ShortPrintRunner(Machine& m, FastStatement& s) {
  if (s.kind != fast::kPrint || !s.print_text || s.print_shows || s.print_continues ||
      s.element_count != 0 || s.join_mask != 0 || s.mid_count != 0)
    return nullptr;
  const int source = s.outcome[0].current.text;
  FastShortText a;
  if (source >= Plan::kResult || !SetShortItemTexts(m, s, a, 1)) return nullptr;
  const FastOperand& o = s.operands[source];
  if (o.kind != operand::kText && o.kind != operand::kTextVariable && o.kind != operand::kDollar)
    return nullptr;
  a.source[0] = ShortTextOf(m, s, source);
  a.source_count = 1;
  s.short_text = a;
  return RunShortPrintTick;
}

// The short form of a V$ = a text or a join of texts, of IF a text against a text ;, of
// V$ = MID$(...) or of V = a sum with LEN, or nullptr: constants, string variables and
// $, the items taking operands' texts only.
FastRunner ShortTextRunner(Machine& m, FastStatement& s) {
  if (FastRunner run = ShortPrintRunner(m, s)) return run;
  if (FastRunner run = ShortMidRunner(m, s)) return run;
  if (FastRunner run = ShortLenRunner(m, s)) return run;
  const bool assigns = s.kind == fast::kAssign;
  if ((!assigns && s.kind != fast::kIfSemicolon) || !s.text[0] || s.join_mask != 0 ||
      s.mid_count != 0 || s.element_count != 0 || s.variable_count != 0 || s.copy_count != 0)
    return nullptr;
  const auto text_of = [&](int i) { return ShortTextOf(m, s, i); };
  FastShortText a;
  if (!SetShortItemTexts(m, s, a, assigns ? 1 : 2)) return nullptr;
  if (!assigns) {
    if (s.operands[s.first[0]].op != 0 || s.operands[s.first[1]].op != 0) return nullptr;
    a.source[0] = text_of(s.compare_left);
    a.source[1] = text_of(s.compare_right);
    if (a.source[0] == nullptr || a.source[1] == nullptr) return nullptr;
    a.source_count = 2;
    s.short_text = a;
    return RunShortTextIfTick;
  }
  const FastOperand& target = s.operands[0];
  if (target.kind != operand::kTextVariable && target.kind != operand::kDollar) return nullptr;
  // The texts stored.
  for (int i = s.first[0];; i = s.operands[i].next) {
    if (a.source_count == FastShortText::kTexts || text_of(i) == nullptr) return nullptr;
    a.source[a.source_count++] = text_of(i);
    if (s.operands[i].op == 0) break;
  }
  if (a.source_count == 1 ? s.store_text != s.first[0] : !s.store_join) return nullptr;
  if (s.store_constant) a.source_count = 0;
  s.target = &m.eval.Variables[target.slot];
  s.short_text = a;
  return RunShortTextTick;
}

bool RunEmptyTick(Machine& m, FastStatement& s) {
  RunEmpty(m, s);
  return true;
}

// V = a sum of plain variables and constants, ending as compiled.
// kElements: with functions, brackets, signs or powers in it too.
template <bool kElements = false>
bool RunPlainAssignTick(Machine& m, FastStatement& s) {
  double* v = s.values;
  double& result = v[kFastOperands];
  if (!(kElements ? LoadValues(m, s) : LoadOperands(m, s)) || !Evaluate(s, 0, v, result))
    return false;
  StoreNumber(*s.target, result);
  const FastOutcome& o = s.outcome[0];
  KeepLazily(m, s, o);
  MoveOn(m, s, o);
  return true;
}

// One read of a short assignment: false when the normal path reports it.
[[gnu::always_inline]] inline bool ShortRead(const FastShortAssign& a, int i, double& x) {
  const VariableSlot* slot = a.slot[i];
  if (i > 0 && slot == nullptr) {
    x = a.constant[i - 1];
    return true;
  }
  if (slot->type == slot_type::kString) return false;
  x = slot->number;
  return !a.checked[i] || MagnitudeOk(x);
}

// The target's read, then a (kOp 0) or a op b into `value`: false where the normal path
// reports. A variable read twice reads the same value: nothing is stored before the end.
template <int kOp>
[[gnu::always_inline]] inline bool ShortValue(const FastShortAssign& a, double* x, double& value) {
  if (!ShortRead(a, 0, x[0]) || !ShortRead(a, 1, x[1])) return false;
  if constexpr (kOp == 0) {
    value = x[1];
    return true;
  } else {
    return ShortRead(a, 2, x[2]) && Apply(kOp, x[1], x[2], value);
  }
}

// A short statement's end sets every field: it replaces the kept ones.
[[gnu::always_inline]] inline void EndShort(Machine& m, FastStatement& s, const double* x) {
  const FastOutcome& o = s.outcome[0];
  auto& f = m.fast;
  f.pending_count = 1;
  f.pending_sets = o.sets;
  FastPendingEnd& end = f.pending[0];
  end.outcome = &o;
  end.number[0] = x[s.short_assign.end_from[0]];
  end.number[1] = x[s.short_assign.end_from[1]];
  MoveOn(m, s, o);
}

// V = a (kOp 0) or V = a op b.
template <int kOp>
bool RunShortAssignTick(Machine& m, FastStatement& s) {
  double x[FastShortAssign::kReads + 1];
  double& r = x[FastShortAssign::kReads];
  if (!ShortValue<kOp>(s.short_assign, x, r)) return false;
  StoreNumber(*s.target, r);
  EndShort(m, s, x);
  return true;
}

// The reads of a short statement: operand 0, the target, a plain variable; then a and
// b, each a plain variable or a constant, but read `own`, which the runner takes itself.
// False for any other operand.
bool SetShortReads(Machine& m, FastStatement& s, const int* reads, int count, int own = -1) {
  FastShortAssign& a = s.short_assign;
  for (int i = 0; i < count; ++i) {
    const FastOperand& o = s.operands[reads[i]];
    if (i == own) {
      a.slot[i] = nullptr;
      a.checked[i] = false;
      continue;
    }
    if (o.kind == operand::kVariable) {
      a.slot[i] = &m.eval.Variables[o.slot];
    } else if (o.kind == operand::kConstant && i > 0) {
      a.constant[i - 1] = o.number;
    } else {
      return false;
    }
    a.checked[i] = o.checked != 0;
  }
  return true;
}

// Where each end of a short statement takes its number: a read (a copy's is its first's),
// or the operand computed[j] (an operand, or kFastOperands + an expression), which the
// runner keeps as read kReads + j. False when it is neither.
bool SetShortEnds(FastStatement& s, const int* reads, int count, const int* computed,
                  int computed_count) {
  for (int k = 0; k < 2; ++k) {
    int from = s.outcome[0].number_from[k];
    for (int c = 0; c < s.copy_count; ++c)
      if (s.copy_to[c] == from) from = s.copy_from[c];
    int read = -1;
    for (int j = 0; j < computed_count; ++j)
      if (computed[j] == from) read = FastShortAssign::kReads + j;
    for (int i = 0; i < count; ++i)
      if (reads[i] == from) read = i;
    if (read < 0) return false;
    s.short_assign.end_from[k] = static_cast<std::uint8_t>(read);
  }
  return true;
}

// V = f a or V = f(a op b), a and b plain variables or constants: the reads and the
// function straight, as a short assignment reads them. The short assignment's reads are
// the target, a and b; its ends take their numbers from those, from the function's
// result (kFunctionResult) or from its argument (kArgument).
constexpr int kFunctionResult = FastShortAssign::kReads, kArgument = kFunctionResult + 1;

template <int kOp, int kRow>
bool RunShortFunctionTick(Machine& m, FastStatement& s) {
  double x[kArgument + 1];
  double& argument = x[kArgument];
  if (!ShortValue<kOp>(s.short_assign, x, argument)) return false;
  const FastOperand& f = s.operands[s.first[0]];
  if (!ApplyFunction<kRow>(m, f, argument, x[kFunctionResult])) return false;
  StoreNumber(*s.target, x[kFunctionResult]);
  EndShort(m, s, x);
  return true;
}

// V = -a or V = -(a op b), as the sign takes it.
template <int kOp>
bool RunShortNegateTick(Machine& m, FastStatement& s) {
  double x[kArgument + 1];
  double& argument = x[kArgument];
  if (!ShortValue<kOp>(s.short_assign, x, argument)) return false;
  const double negated = Negated(argument);
  if (!MagnitudeOk(negated)) return false;
  x[kFunctionResult] = negated;
  StoreNumber(*s.target, negated);
  EndShort(m, s, x);
  return true;
}

// V = a ^ b: the power has no magnitude test.
bool RunShortPowerTick(Machine& m, FastStatement& s) {
  double x[kArgument + 1];
  const FastShortAssign& a = s.short_assign;
  if (!ShortRead(a, 0, x[0]) || !ShortRead(a, 1, x[1]) || !ShortRead(a, 2, x[2])) return false;
  x[kFunctionResult] = Power(x[1], x[2]);
  StoreNumber(*s.target, x[kFunctionResult]);
  EndShort(m, s, x);
  return true;
}

template <template <int> class kRunner>
FastRunner OfOperator(int op) {
  switch (op) {
    case 0: return kRunner<0>::kRun;
    case u'+': return kRunner<u'+'>::kRun;
    case u'-': return kRunner<u'-'>::kRun;
    case u'*': return kRunner<u'*'>::kRun;
    case u'/': return kRunner<u'/'>::kRun;
    default: return nullptr;
  }
}
template <int kRow>
struct FunctionOf {
  template <int kOp>
  struct Runner {
    static constexpr FastRunner kRun = RunShortFunctionTick<kOp, kRow>;
  };
};
template <int kOp>
struct NegateOf {
  static constexpr FastRunner kRun = RunShortNegateTick<kOp>;
};

// V = one element over one plain operand or two: a function, a sign or a power.
FastRunner ShortFunctionRunner(Machine& m, FastStatement& s) {
  const int f = s.first[0];
  const int kind = s.operands[f].kind;
  if (s.element_count != 1 || s.operands[f].op != 0 ||
      (kind != operand::kFunction && kind != operand::kNegate && kind != operand::kPower))
    return nullptr;
  const int x = s.operands[f].expression;
  const int first = s.first[x];
  const int op = s.operands[first].op;
  const int second = op == 0 ? -1 : s.operands[first].next;
  if (second >= 0 && s.operands[second].op != 0) return nullptr;
  if (kind == operand::kPower && op != u'^') return nullptr;
  const int reads[FastShortAssign::kReads] = {0, first, second};
  const int count = second < 0 ? 2 : 3;
  // kFunctionResult, kArgument; a power's operands have no value of their own.
  const int computed[] = {f, kFastOperands + x};
  if (!SetShortReads(m, s, reads, count) ||
      !SetShortEnds(s, reads, count, computed, kind == operand::kPower ? 1 : 2))
    return nullptr;
  if (kind == operand::kPower) return RunShortPowerTick;
  if (kind == operand::kNegate) return OfOperator<NegateOf>(op);
  switch (s.operands[f].slot) {
    case builtins::kIntFunctionRow:
      return OfOperator<FunctionOf<builtins::kIntFunctionRow>::Runner>(op);
    case builtins::kFracFunctionRow:
      return OfOperator<FunctionOf<builtins::kFracFunctionRow>::Runner>(op);
    default: return OfOperator<FunctionOf<kAnyRow>::Runner>(op);
  }
}

// V$ = MID$(a) or MID$(a, b), a and b plain variables or constants (reads 1 and 2 of the
// short assignment's; without b, -1): the part taken straight into the statement's own
// buffer, where the items find it.
bool RunShortMidTick(Machine& m, FastStatement& s) {
  const FastShortAssign& r = s.short_assign;
  double x[FastShortAssign::kReads];
  if (!ShortRead(r, 1, x[1]) || !ShortRead(r, 2, x[2]) ||
      !TakeMid(m, x[1], x[2], s.short_text.part))
    return false;
  EndShortText(m, s, 0);
  StoreMidPart(*s.target, s.short_text.part, s.store_chars);
  return true;
}

FastRunner ShortMidRunner(Machine& m, FastStatement& s) {
  const int f = s.first[0];
  const FastOperand& mid = s.operands[f];
  const FastOperand& target = s.operands[0];
  if (s.kind != fast::kAssign || !s.text[0] || s.element_count != 1 || mid.kind != operand::kMid ||
      mid.op != 0 || s.store_text != f || s.join_mask != 0 ||
      (target.kind != operand::kTextVariable && target.kind != operand::kDollar))
    return nullptr;
  // The start and the count: each a lone plain variable or constant.
  const auto lone = [&s](int expression) {
    const int i = s.first[expression];
    return s.operands[i].op == 0 ? i : -1;
  };
  const int start = lone(mid.expression);
  if (mid.second == 0) {
    const int reads[] = {0, start};
    if (start < 0 || !SetShortReads(m, s, reads, 2, 0)) return nullptr;
    s.short_assign.slot[2] = nullptr;
    s.short_assign.constant[1] = -1;
    s.short_assign.checked[2] = false;
  } else {
    const int reads[] = {0, start, lone(mid.second)};
    if (start < 0 || reads[2] < 0 || !SetShortReads(m, s, reads, 3, 0)) return nullptr;
  }
  FastShortText a;
  if (!SetShortItemTexts(m, s, a, 1)) return nullptr;
  s.target = &m.eval.Variables[target.slot];
  s.short_text = a;
  return RunShortMidTick;
}

// V = LEN(t), V = a op LEN(t) or V = LEN(t) op b, t a text (read kLen), a and b plain
// variables or constants: the length straight from the text, kept with the reads for a
// constant.
template <int kOp, int kLen>
bool RunShortLenTick(Machine& m, FastStatement& s) {
  const FastShortText& t = s.short_text;
  const FastShortAssign& a = s.short_assign;
  double x[FastShortAssign::kReads + 1];
  double& r = x[FastShortAssign::kReads];
  if (!ShortTextsHold(t) || !ShortRead(a, 0, x[0])) return false;
  x[kLen] = t.source_count == 0 ? a.constant[kLen - 1] : SlotTextLength(t.source[0]);
  if constexpr (kOp == 0) {
    r = x[1];
  } else {
    constexpr int kOther = 3 - kLen;
    if (!ShortRead(a, kOther, x[kOther]) || !Apply(kOp, x[1], x[2], r)) return false;
  }
  // The items take the text before the store, which may change its slot.
  ShortItemTexts(m, s, 0);
  StoreNumber(*s.target, r);
  EndShort(m, s, x);
  return true;
}

template <int kLen>
FastRunner ShortLenOperator(int op) {
  switch (op) {
    case u'+': return RunShortLenTick<u'+', kLen>;
    case u'-': return RunShortLenTick<u'-', kLen>;
    case u'*': return RunShortLenTick<u'*', kLen>;
    case u'/': return RunShortLenTick<u'/', kLen>;
    default: return nullptr;
  }
}

FastRunner ShortLenRunner(Machine& m, FastStatement& s) {
  const FastOutcome& o = s.outcome[0];
  if (s.kind != fast::kAssign || s.text[0] || s.element_count != 1 || s.mid_count != 0 ||
      s.entry_value != 0 || !o.plain || !o.slots_known || s.operands[0].kind != operand::kVariable)
    return nullptr;
  const int len = s.elements[0];
  if (s.operands[len].kind != operand::kLen) return nullptr;
  const int first = s.first[0];
  const int op = s.operands[first].op;
  const int second = op == 0 ? -1 : s.operands[first].next;
  if (second >= 0 && s.operands[second].op != 0) return nullptr;
  const int at = len == first ? 1 : len == second ? 2 : 0;
  const int reads[FastShortAssign::kReads] = {0, first, second};
  const int count = second < 0 ? 2 : 3;
  const int computed[] = {kFastOperands};  // the result
  if (at == 0 || !SetShortReads(m, s, reads, count, at) ||
      !SetShortEnds(s, reads, count, computed, 1))
    return nullptr;
  FastShortText t;
  if (!SetShortItemTexts(m, s, t, 1)) return nullptr;
  const FastOperand& text = s.operands[s.first[s.operands[len].expression]];
  if (text.kind == operand::kText) {
    s.short_assign.constant[at - 1] = builtins::LenOf(s.strings + text.text);
  } else {
    t.source[t.source_count++] = m.eval.Variables[text.slot].text;
  }
  s.target = &m.eval.Variables[s.operands[0].slot];
  s.short_text = t;
  if (op == 0) return RunShortLenTick<0, 1>;
  return at == 1 ? ShortLenOperator<1>(op) : ShortLenOperator<2>(op);
}

// V = (a op b) op c (kFirst) or V = a op (b op c), a, b and c plain variables or
// constants: the bracket's sum has the magnitude test the bracket gives it. Its ends take
// their numbers from the reads, the result, the bracket or its sum.
constexpr int kBracketResult = FastShortAssign::kReads, kBracketValue = kBracketResult + 1,
              kBracketSum = kBracketValue + 1;

// The reads, the bracket's sum and value and the expression around it into `out`.
template <int kInner, int kOuter, bool kFirst>
[[gnu::always_inline]] inline bool BracketValue(const FastShortAssign& a, double* x, double& sum,
                                                double& value, double& out) {
  if (!ShortRead(a, 0, x[0]) || !ShortRead(a, 1, x[1]) || !ShortRead(a, 2, x[2]) ||
      !ShortRead(a, 3, x[3]))
    return false;
  if (kFirst ? !Apply(kInner, x[1], x[2], sum) : !Apply(kInner, x[2], x[3], sum)) return false;
  if (!MagnitudeOk(sum)) return false;
  value = sum;
  return kFirst ? Apply(kOuter, sum, x[3], out) : Apply(kOuter, x[1], sum, out);
}

template <int kInner, int kOuter, bool kFirst>
bool RunShortBracketTick(Machine& m, FastStatement& s) {
  double x[kBracketSum + 1];
  if (!BracketValue<kInner, kOuter, kFirst>(s.short_assign, x, x[kBracketSum], x[kBracketValue],
                                            x[kBracketResult]))
    return false;
  StoreNumber(*s.target, x[kBracketResult]);
  EndShort(m, s, x);
  return true;
}

// V = f((a op b) op c), as the bracket's runner and the function's take them; its ends
// also take the function's result and its argument.
constexpr int kOfBracketResult = kBracketSum + 1, kOfBracketArgument = kOfBracketResult + 1;

template <int kInner, int kOuter, int kRow>
bool RunShortFunctionOfBracketTick(Machine& m, FastStatement& s) {
  double x[kOfBracketArgument + 1];
  double& argument = x[kOfBracketArgument];
  if (!BracketValue<kInner, kOuter, true>(s.short_assign, x, x[kBracketSum], x[kBracketValue],
                                          argument))
    return false;
  x[kBracketResult] = argument;
  const FastOperand& f = s.operands[s.first[0]];
  if (!ApplyFunction<kRow>(m, f, argument, x[kOfBracketResult])) return false;
  StoreNumber(*s.target, x[kOfBracketResult]);
  EndShort(m, s, x);
  return true;
}

// The runner of an outer and an inner operator: kFamily<kOuter>::Runner<kInner>::kRun.
template <template <int> class kFamily>
FastRunner OfTwoOperators(int inner, int outer) {
  switch (outer) {
    case u'+': return OfOperator<kFamily<u'+'>::template Runner>(inner);
    case u'-': return OfOperator<kFamily<u'-'>::template Runner>(inner);
    case u'*': return OfOperator<kFamily<u'*'>::template Runner>(inner);
    case u'/': return OfOperator<kFamily<u'/'>::template Runner>(inner);
    default: return nullptr;
  }
}

template <bool kFirst>
struct BracketOf {
  template <int kOuter>
  struct Outer {
    template <int kInner>
    struct Runner {
      static constexpr FastRunner kRun = RunShortBracketTick<kInner, kOuter, kFirst>;
    };
  };
};

template <bool kFirst>
FastRunner BracketRunnerOf(int inner, int outer) {
  return OfTwoOperators<BracketOf<kFirst>::template Outer>(inner, outer);
}

template <int kRow>
struct FunctionOfBracketOf {
  template <int kOuter>
  struct Outer {
    template <int kInner>
    struct Runner {
      static constexpr FastRunner kRun = RunShortFunctionOfBracketTick<kInner, kOuter, kRow>;
    };
  };
};

template <int kRow>
FastRunner FunctionOfBracketRunnerOf(int inner, int outer) {
  return OfTwoOperators<FunctionOfBracketOf<kRow>::template Outer>(inner, outer);
}

// The two operands of an expression, or false when it has another number of them.
bool TwoOperands(const FastStatement& s, int expression, int& first, int& second) {
  first = s.first[expression];
  if (s.operands[first].op == 0) return false;
  second = s.operands[first].next;
  return s.operands[second].op == 0;
}

// V = one bracket of two plain operands, and a plain operand before or after it.
FastRunner ShortBracketRunner(Machine& m, FastStatement& s) {
  if (s.element_count != 1) return nullptr;
  int left, right;
  if (!TwoOperands(s, 0, left, right)) return nullptr;
  const bool first = s.operands[left].kind == operand::kBracket;
  const int g = first ? left : right;
  if (s.operands[g].kind != operand::kBracket) return nullptr;
  const int x = s.operands[g].expression;
  int b, c;
  if (!TwoOperands(s, x, b, c)) return nullptr;
  const int reads[FastShortAssign::kReads] = {0, first ? b : left, first ? c : b,
                                              first ? right : c};
  const int computed[] = {kFastOperands, g, kFastOperands + x};
  if (!SetShortReads(m, s, reads, 4) || !SetShortEnds(s, reads, 4, computed, 3)) return nullptr;
  const int inner = s.operands[b].op, outer = s.operands[left].op;
  if (inner == 0) return nullptr;
  return first ? BracketRunnerOf<true>(inner, outer) : BracketRunnerOf<false>(inner, outer);
}

// V = f((a op b) op c), f a numeric function, a, b and c plain variables or constants.
FastRunner ShortFunctionOfBracketRunner(Machine& m, FastStatement& s) {
  const int f = s.first[0];
  if (s.element_count != 2 || s.operands[f].op != 0 || s.operands[f].kind != operand::kFunction)
    return nullptr;
  const int y = s.operands[f].expression;
  int g, right;
  if (!TwoOperands(s, y, g, right) || s.operands[g].kind != operand::kBracket) return nullptr;
  const int x = s.operands[g].expression;
  int b, c;
  if (!TwoOperands(s, x, b, c)) return nullptr;
  const int reads[FastShortAssign::kReads] = {0, b, c, right};
  // kBracketResult, kBracketValue, kBracketSum, kOfBracketResult, kOfBracketArgument.
  const int computed[] = {kFastOperands + y, g, kFastOperands + x, f, kFastOperands};
  if (!SetShortReads(m, s, reads, 4) || !SetShortEnds(s, reads, 4, computed, 5)) return nullptr;
  const int inner = s.operands[b].op, outer = s.operands[g].op;
  switch (s.operands[f].slot) {
    case builtins::kIntFunctionRow:
      return FunctionOfBracketRunnerOf<builtins::kIntFunctionRow>(inner, outer);
    case builtins::kFracFunctionRow:
      return FunctionOfBracketRunnerOf<builtins::kFracFunctionRow>(inner, outer);
    default: return FunctionOfBracketRunnerOf<kAnyRow>(inner, outer);
  }
}

// V = Z(k) (kTarget false) or Z(k) = a, k and a plain variables or constants: the
// subscript's slot is found at run time, so each end keeps its slots too. Reads: the
// target (a subscripted one is read with the element), k, then a. The ends take their
// numbers from those, the result, the element's value or the subscript's.
constexpr int kElementResult = FastShortAssign::kReads, kElementValue = kElementResult + 1,
              kSubscript = kElementValue + 1;

template <bool kTarget>
bool RunShortElementTick(Machine& m, FastStatement& s) {
  double x[kSubscript + 1];
  const FastShortAssign& a = s.short_assign;
  if ((!kTarget && !ShortRead(a, 0, x[0])) || !ShortRead(a, 1, x[kSubscript]) ||
      (kTarget && !ShortRead(a, 2, x[2])))
    return false;
  x[1] = x[kSubscript];
  const FastOperand& e = s.operands[s.elements[0]];
  const long long index = e.slot + TruncateRounded(x[kSubscript]);
  if (index < 0 || index > kLastArraySlot) return false;
  s.element_slot[0] = static_cast<std::int16_t>(index);
  VariableSlot& slot = m.eval.Variables[index];
  if (slot.type == slot_type::kString) return false;
  x[kElementValue] = slot.number;
  if (kTarget) x[0] = slot.number;  // the target's own read is the element's
  if (e.checked && !MagnitudeOk(slot.number)) return false;
  x[kElementResult] = kTarget ? x[2] : x[kElementValue];
  StoreNumber(kTarget ? slot : *s.target, x[kElementResult]);
  const FastOutcome& o = s.outcome[0];
  auto& f = m.fast;
  f.pending_count = 1;
  f.pending_sets = o.sets;
  FastPendingEnd& end = f.pending[0];
  end.outcome = &o;
  for (int i = 0; i < 2; ++i) {
    end.number[i] = x[a.end_from[i]];
    end.slot[i] = a.end_element[i] ? &slot : a.end_slot[i];
  }
  MoveOn(m, s, o);
  return true;
}

// V = Z(k) or Z(k) = a, the statement's only subscripted variable.
FastRunner ShortElementRunner(Machine& m, FastStatement& s) {
  if (s.element_count != 1 || s.copy_count != 0) return nullptr;
  const int g = s.elements[0];
  const bool target = g == 0;
  const int value = s.first[0];
  if (s.operands[value].op != 0 || (!target && value != g) ||
      s.operands[g].kind != operand::kElement ||
      (!target && s.operands[0].kind != operand::kVariable))
    return nullptr;
  const int x = s.operands[g].expression;
  const int k = s.first[x];
  if (s.operands[k].op != 0) return nullptr;
  const int reads[FastShortAssign::kReads] = {0, k, value};
  const int computed[] = {kFastOperands, g, kFastOperands + x};
  if (!SetShortReads(m, s, reads, target ? 3 : 2, target ? 0 : -1) ||
      !SetShortEnds(s, reads, target ? 3 : 2, computed, 3))
    return nullptr;
  const FastOutcome& o = s.outcome[0];
  const Plan* plans[2] = {&o.current, &o.saved};
  for (int i = 0; i < 2; ++i) {
    const int code = plans[i]->slot;
    s.short_assign.end_element[i] = code == Plan::kElement;
    if (code == Plan::kElement || code == Plan::kNull) continue;
    if (static_cast<unsigned>(code) >= kVariableSlots) return nullptr;
    s.short_assign.end_slot[i] = &m.eval.Variables[code];
  }
  if (!target) s.target = &m.eval.Variables[s.operands[0].slot];
  return target ? RunShortElementTick<true> : RunShortElementTick<false>;
}

FastRunner AssignRunner(Machine& m, FastStatement& s) {
  const FastOutcome& o = s.outcome[0];
  if (o.plain) {
    const FastRunner run = ShortElementRunner(m, s);
    if (run != nullptr) return run;
  }
  if (!o.plain || !o.slots_known || s.operands[0].kind != operand::kVariable)
    return RunTick<RunAssign>;
  s.target = &m.eval.Variables[s.operands[0].slot];
  FastRunner run = ShortFunctionRunner(m, s);
  if (run == nullptr) run = ShortBracketRunner(m, s);
  if (run == nullptr) run = ShortFunctionOfBracketRunner(m, s);
  return run != nullptr ? run : RunPlainAssignTick<true>;
}

// IF a rel b (or IF a alone) over plain variables and constants, then `;` or THEN a
// constant line: the sides are the operands themselves.
template <bool kThen>
bool RunShortIfTick(Machine& m, FastStatement& s) {
  if (!LoadOperands(m, s)) return false;
  const double* v = s.values;
  const double a = v[s.first[0]];
  const bool holds =
      s.relation == kBareCondition ? a != 0 : Holds(s.relation, CompareNumbers(a, v[s.first[1]]));
  if (!kThen || !holds) {
    End(m, s, holds ? 0 : 1, false, true);
    return true;
  }
  if (s.target_page != m.engine.CurrentPage && FindTarget(m, s, v[s.first[2]], true) < 0)
    return false;
  m.engine.CurrentLine = s.target_line;
  m.eval.ScanCursor = s.target_text;
  End(m, s, 0, true, true);
  return true;
}

FastRunner ShortIfRunner(const FastStatement& s) {
  if (s.element_count != 0 || s.read_count > kFastReads) return nullptr;
  const auto single = [&s](int expression) { return s.operands[s.first[expression]].op == 0; };
  if (!single(0) || (s.relation != kBareCondition && !single(1))) return nullptr;
  if (s.kind == fast::kIfSemicolon) return RunShortIfTick<false>;
  return s.constant_target ? RunShortIfTick<true> : nullptr;
}

// NEXT in a run of a loop below the top, or of none: RunNext's look-up, out of line.
[[gnu::noinline]] bool RunNextBelowTop(Machine& m, FastStatement& s) {
  return RunNext(m, s, true);
}

// NEXT in a run, of the loop on top of the stack: RunNext's tests and step, the end kept
// with the one number it leaves, the counter's value before the step. A loop further
// down takes RunNext.
bool RunNextTick(Machine& m, FastStatement& s) {
  auto& e = m.engine;
  const int depth = e.ForDepth;
  if (depth == 0) return false;
  const ForEntry& top = e.ForStack[depth - 1];
  const VariableSlot* counter = s.target;
  double before = 0;
  if (counter != nullptr) {
    if (top.counter != counter) return RunNextBelowTop(m, s);
    if (counter->type == slot_type::kString) return false;
    before = counter->number;
  }
  if (top.page != e.CurrentPage) return false;
  const bool goes_on = engine::StepLoop(m);
  const FastOutcome& o = s.outcome[goes_on ? 0 : 1];
  KeepAdded(m.fast, o).number[0] = before;
  if (!goes_on) MoveOn(m, s, o);
  return true;
}

// Whether NEXT's ends keep what RunNextTick keeps: the slots known, no end that sets every
// field, and the CurrentItem's number the counter's, the SavedItem's left.
bool NextEndsLean(const FastStatement& s) {
  for (const FastOutcome& o : s.outcome) {
    const std::int16_t number = s.operand_count == 1 ? 0 : Plan::kKeep;
    if (o.plain || !o.slots_known || o.saved.number != Plan::kKeep || o.current.number != number)
      return false;
  }
  return true;
}

template <bool kGosub>
bool RunLineJumpTick(Machine& m, FastStatement& s);

// A constant line's first look-up on the page, then the jump.
template <bool kGosub>
[[gnu::noinline]] bool RunLineJumpAfresh(Machine& m, FastStatement& s) {
  if (FindTarget(m, s, s.values[s.first[0]], !kGosub) < 0) return false;
  return RunLineJumpTick<kGosub>(m, s);
}

// GOTO n and GOSUB n to a constant line: the line and its text found once a page, and an
// end that sets every field, from constants.
template <bool kGosub>
bool RunLineJumpTick(Machine& m, FastStatement& s) {
  auto& e = m.engine;
  if constexpr (kGosub) {
    if (e.GosubDepth >= kGosubDepthLimit) return false;
  }
  const int page = e.CurrentPage;
  if (s.target_page != page) return RunLineJumpAfresh<kGosub>(m, s);
  const FastOutcome& o = s.outcome[0];
  if constexpr (kGosub) engine::PushGosub(m, page, e.CurrentLine, m.fast.text + o.next);
  e.CurrentLine = s.target_line;
  m.eval.ScanCursor = s.target_text;
  FastPendingEnd& end = KeepAlone(m.fast, o);
  end.number[0] = s.values[o.number_from[0]];
  end.number[1] = s.values[o.number_from[1]];
  return true;
}

// RETURN in a run: its end keeps no number.
bool RunReturnTick(Machine& m, FastStatement& s) {
  auto& e = m.engine;
  const int depth = e.GosubDepth;
  if (depth == 0 || e.GosubStack[depth - 1].return_pos == nullptr) return false;
  engine::PopGosub(m);
  KeepAdded(m.fast, s.outcome[0]);
  return true;
}

// Whether an end is kept as `alone` says: one that sets every field from known slots, or
// one that adds to the kept ends and keeps no number. Neither steps to the next line.
bool KeptAs(const FastOutcome& o, bool alone) {
  if (o.token == token::kEndOfLine || !o.slots_known || o.plain != alone) return false;
  return alone || (o.current.number == Plan::kKeep && o.saved.number == Plan::kKeep);
}

// ON a plain variable or constant GOTO|GOSUB constant lines, in a run: a target taken
// goes to the line found before on the page.
template <bool kGosub>
bool RunOnTick(Machine& m, FastStatement& s) {
  if (!LoadOperands(m, s)) return false;
  const long long k = TruncateToward0(s.values[s.first[0]]);
  auto& e = m.engine;
  if (k <= 0 || k > s.target_count || s.target_page != e.CurrentPage || s.target_lines[k - 1] < 0)
    return RunOnAside(m, s);
  if constexpr (kGosub) {
    if (e.GosubDepth >= kGosubDepthLimit) return false;
    engine::PushNextLine(m);
  }
  const int index = s.target_lines[k - 1];
  e.CurrentLine = index;
  m.eval.ScanCursor = store::SlotOf(m, e.CurrentPage, index).text;
  KeepLazily(m, s, m.fast.more_outcomes[s.more + k]);
  return true;
}

FastRunner OnRunner(const FastStatement& s) {
  if (s.read_count > kFastReads || s.element_count != 0 || s.operands[s.first[0]].op != 0)
    return RunTick<RunOn>;
  for (int t = 0; t < s.target_count; ++t)
    if (s.operands[s.targets[t]].kind != operand::kConstant) return RunTick<RunOn>;
  return s.on_gosub ? RunOnTick<true> : RunOnTick<false>;
}

FastRunner JumpRunner(const FastStatement& s) {
  if (s.page_jump || !s.constant_target || s.read_count != 0 || s.element_count != 0 ||
      !KeptAs(s.outcome[0], true))
    return RunTick<RunJump>;
  return s.kind == fast::kGosub ? RunLineJumpTick<true> : RunLineJumpTick<false>;
}

// V = a op b op c (kC 0) or a op b op c op d, plain variables and constants: the chain's
// sum of products with its operators known.
template <int kA, int kB, int kC>
bool RunShortChainTick(Machine& m, FastStatement& s) {
  constexpr int kOps[] = {kA, kB, kC};
  constexpr int kCount = kC == 0 ? 2 : 3;
  double x[FastShortAssign::kReads + 1];
  const FastShortAssign& a = s.short_assign;
  for (int i = 0; i <= kCount + 1; ++i)
    if (!ShortRead(a, i, x[i])) return false;
  double term = x[1], sum = 0;
  int pending = 0;
  for (int k = 0; k < kCount; ++k) {
    const double right = x[k + 2];
    if (kOps[k] == u'*' || kOps[k] == u'/') {
      if (!Apply(kOps[k], term, right, term)) return false;
      continue;
    }
    sum = pending == 0 ? term : pending == u'+' ? sum + term : sum - term;
    pending = kOps[k];
    term = right;
  }
  double& r = x[FastShortAssign::kReads];
  r = pending == 0 ? term : pending == u'+' ? sum + term : sum - term;
  StoreNumber(*s.target, r);
  EndShort(m, s, x);
  return true;
}

template <int kA, int kB>
FastRunner ChainOfThird(int c) {
  switch (c) {
    case 0: return RunShortChainTick<kA, kB, 0>;
    case u'+': return RunShortChainTick<kA, kB, u'+'>;
    case u'-': return RunShortChainTick<kA, kB, u'-'>;
    case u'*': return RunShortChainTick<kA, kB, u'*'>;
    case u'/': return RunShortChainTick<kA, kB, u'/'>;
    default: return nullptr;
  }
}

template <int kA>
FastRunner ChainOfSecond(int b, int c) {
  switch (b) {
    case u'+': return ChainOfThird<kA, u'+'>(c);
    case u'-': return ChainOfThird<kA, u'-'>(c);
    case u'*': return ChainOfThird<kA, u'*'>(c);
    case u'/': return ChainOfThird<kA, u'/'>(c);
    default: return nullptr;
  }
}

FastRunner ChainOf(int a, int b, int c) {
  switch (a) {
    case u'+': return ChainOfSecond<u'+'>(b, c);
    case u'-': return ChainOfSecond<u'-'>(b, c);
    case u'*': return ChainOfSecond<u'*'>(b, c);
    case u'/': return ChainOfSecond<u'/'>(b, c);
    default: return nullptr;
  }
}

// V = three or four plain operands.
FastRunner ShortChainRunner(Machine& m, FastStatement& s) {
  int reads[FastShortAssign::kReads] = {0, s.first[0]};
  int ops[3] = {};
  int count = 2;
  for (int i = reads[1]; s.operands[i].op != 0; i = s.operands[i].next) {
    if (count == FastShortAssign::kReads) return nullptr;
    ops[count - 2] = s.operands[i].op;
    reads[count++] = s.operands[i].next;
  }
  const int computed[] = {kFastOperands};  // the result
  if (count < 4 || !SetShortReads(m, s, reads, count) ||
      !SetShortEnds(s, reads, count, computed, 1))
    return nullptr;
  return ChainOf(ops[0], ops[1], ops[2]);
}

// A plain assignment of one or two plain operands gets a runner of its operator.
FastRunner ShortAssignRunner(Machine& m, FastStatement& s) {
  const int first = s.first[0];
  const int op = s.operands[first].op;
  const int second = op == 0 ? -1 : s.operands[first].next;
  if (second >= 0 && s.operands[second].op != 0) return ShortChainRunner(m, s);
  const int reads[FastShortAssign::kReads] = {0, first, second};
  const int count = second < 0 ? 2 : 3;
  const int computed[] = {kFastOperands};  // the result
  if (!SetShortReads(m, s, reads, count) || !SetShortEnds(s, reads, count, computed, 1))
    return nullptr;
  switch (op) {
    case 0: return RunShortAssignTick<0>;
    case u'+': return RunShortAssignTick<u'+'>;
    case u'-': return RunShortAssignTick<u'-'>;
    case u'*': return RunShortAssignTick<u'*'>;
    case u'/': return RunShortAssignTick<u'/'>;
    default: return nullptr;
  }
}

// The slot a plan leaves when it is known before the run (none for a kept one), or false.
bool KnownSlot(Machine& m, std::int16_t code, VariableSlot*& slot) {
  slot = nullptr;
  if (code == Plan::kNull || code == Plan::kKeep) return true;
  if (static_cast<unsigned>(code) >= kVariableSlots) return false;
  slot = &m.eval.Variables[code];
  return true;
}

// Where a kept end finds its numbers; a number the plan keeps is never read.
std::uint8_t NumberFrom(const Plan& p) {
  return static_cast<std::uint8_t>(p.number >= 0 ? p.number : 0);
}

// The reads of the numeric variables, when they are few. A second reading takes the
// value of the first without its tests, which the first passed (a copy's tests are no more
// than its first's); a third reads the slot again.
void ListReads(Machine& m, FastStatement& s) {
  FastRead reads[2 * kFastOperands];
  int n = 0;
  const auto add = [&](int operand) {
    const FastOperand& o = s.operands[operand];
    const auto index = static_cast<std::uint8_t>(operand);
    reads[n++] = FastRead{&m.eval.Variables[o.slot], index, o.checked != 0, index};
  };
  for (int k = 0; k < s.variable_count; ++k) add(s.variables[k]);
  for (int k = 0; k < s.copy_count; ++k) {
    FastRead* first = nullptr;
    for (int r = 0; r < s.variable_count; ++r)
      if (reads[r].index == s.copy_from[k] && reads[r].also == reads[r].index) first = &reads[r];
    if (first != nullptr)
      first->also = s.copy_to[k];
    else
      add(s.copy_to[k]);
  }
  if (n > kFastReads) return;
  for (int k = 0; k < n; ++k) s.reads[k] = reads[k];
  s.read_count = static_cast<std::uint8_t>(n);
}

// What a run keeps of an end: its slots when they are known, where its numbers come from.
void PrepareEnd(Machine& m, FastOutcome& o) {
  o.slots_known =
      KnownSlot(m, o.current.slot, o.known_slot[0]) && KnownSlot(m, o.saved.slot, o.known_slot[1]);
  o.number_from[0] = NumberFrom(o.current);
  o.number_from[1] = NumberFrom(o.saved);
}

void ChooseRunner(Machine& m, FastStatement& s) {
  ListReads(m, s);
  s.only_subscripted = true;
  for (int k = 0; k < s.element_count; ++k)
    s.only_subscripted &= s.operands[s.elements[k]].kind == operand::kElement;
  s.only_functions = s.element_count != 0;
  for (int k = 0; k < s.element_count; ++k) {
    const int kind = s.operands[s.elements[k]].kind;
    s.only_functions &= kind == operand::kFunction || kind == operand::kBracket;
  }
  for (FastOutcome& o : s.outcome) PrepareEnd(m, o);
  for (int i = 0; i < s.more_count; ++i) {
    FastOutcome& o = m.fast.more_outcomes[s.more + i];
    o.sets = FieldsSet(o);
    PrepareEnd(m, o);
  }
  if (s.kind == fast::kEmpty) {
    s.run = s.outcome[0].token == token::kEndOfLine ? nullptr : RunEmptyTick;
  } else if (s.text_runner) {
    s.run = ShortTextRunner(m, s);
    if (s.run == nullptr) s.run = RunTextTick;
  } else if (s.kind == fast::kAssign && s.element_count == 0 && s.outcome[0].plain &&
             s.outcome[0].slots_known && s.operands[0].kind == operand::kVariable) {
    s.target = &m.eval.Variables[s.operands[0].slot];
    s.run = ShortAssignRunner(m, s);
    if (s.run == nullptr) s.run = RunPlainAssignTick<>;
  } else {
    switch (s.kind) {
      case fast::kAssign: s.run = AssignRunner(m, s); break;
      case fast::kNext:
        if (s.operand_count == 1) s.target = &m.eval.Variables[s.operands[0].slot];
        s.run = NextEndsLean(s) ? RunNextTick : RunTick<RunNext>;
        break;
      case fast::kFor: s.run = RunTick<RunFor>; break;
      case fast::kIfSemicolon:
      case fast::kIfThen:
        s.run = ShortIfRunner(s);
        if (s.run == nullptr) s.run = RunTick<RunIf>;
        break;
      case fast::kGoto:
      case fast::kGosub: s.run = JumpRunner(s); break;
      case fast::kOn: s.run = OnRunner(s); break;
      case fast::kPrint: s.run = RunTick<RunNumberPrint>; break;
      case fast::kEnd: s.run = RunTick<RunEnd>; break;
      default: s.run = KeptAs(s.outcome[0], false) ? RunReturnTick : RunTick<RunReturn>; break;
    }
  }
}

}  // namespace

bool RunCompiledPrintStep(Machine& m) {
  auto& f = m.fast;
  if (f.print_step == nullptr || m.eval.ScanCursor != f.print_step_pos) return false;
  SettleEvaluatorState(m);
  return RunPrint(m, *f.print_step, false, nullptr);
}

bool RunCompiledStatement(Machine& m) {
  SettleEvaluatorState(m);
  FastStatement* s = StatementAtCursor(m);
  return s != nullptr && (s->text_runner ? RunTextStatement(m, *s, false) : RunStatement(m, *s));
}

namespace {

// The statement a run goes on to after `s`: the one that followed it from here before, or
// the look-up by offset.
// A statement with two ends that alternate (IF, NEXT) finds the other one kept.
[[gnu::noinline]] FastStatement* FollowAfresh(Machine& m, FastStatement& s) {
  const char16_t* const pos = m.eval.ScanCursor;
  if (s.other_follow != nullptr && s.other_follow_pos == pos) {
    std::swap(s.follow_pos, s.other_follow_pos);
    std::swap(s.follow, s.other_follow);
    return s.follow;
  }
  FastStatement* next = StatementAtCursor(m);
  s.other_follow_pos = s.follow_pos;
  s.other_follow = s.follow;
  Follow(s, pos, next);
  return s.follow;
}

// The ticks up to and with the one that flips the cursor's blink, as EngineTick counts:
// the counter is compared before it grows.
inline long long TicksToBlink(const InputState& in) {
  return in.BlinkCounter > in.BlinkPeriod
             ? 1
             : static_cast<long long>(in.BlinkPeriod) - in.BlinkCounter + 2;
}

// The blink after `ran` ticks of `to_blink`: the last of those flips it.
inline void CountBlink(InputState& in, long long ran, long long to_blink) {
  if (ran == to_blink) {
    in.BlinkCounter = 0;
    in.CursorVisible = 1 - in.CursorVisible;
  } else {
    in.BlinkCounter += static_cast<std::int32_t>(ran);
  }
}

}  // namespace

long long RunDeferredTicks(Machine& m, long long max) {
  auto& e = m.engine;
  auto& f = m.fast;
  auto& in = m.input;
  if (max <= 0 || e.StateAfterScroll == run::kHalted) return 0;
  FastStatement* s = StatementOrStep(m);
  if (s == nullptr) return 0;
  long long ran = 0;
  while (true) {
    // A stretch of ticks with nothing to test between them: up to the blink's flip, the
    // last tick asked for, or as many as there is room for ends, one a tick.
    if (f.pending_count == FastPathState::kPendingEnds) SettleEvaluatorState(m);
    const long long to_blink = TicksToBlink(in);
    long long stretch = max - ran < to_blink ? max - ran : to_blink;
    if (stretch > FastPathState::kPendingEnds - f.pending_count)
      stretch = FastPathState::kPendingEnds - f.pending_count;
    long long left = stretch;
    bool ends = false;
    while (true) {
      const FastRunner run = s->run;
      if (run == nullptr) {
        RunEmptyLineEnd(m, *s);
      } else if (!run(m, *s)) {
        ends = true;
        break;
      }
      if (--left == 0) break;
      s = s->follow_pos == m.eval.ScanCursor ? s->follow : FollowAfresh(m, *s);
    }
    CountBlink(in, stretch - left, to_blink);
    ran += stretch - left;
    if (ends || ran == max) break;
    s = s->follow_pos == m.eval.ScanCursor ? s->follow : FollowAfresh(m, *s);
  }
  // Nothing in the run reads it: the tick after the last one starts here.
  if (ran > 0) e.ResumePoint = m.eval.ScanCursor;
  return ran;
}

void SettleEvaluatorState(Machine& m) {
  auto& f = m.fast;
  const int count = f.pending_count;
  if (count == 0) return;
  f.pending_count = 0;
  // Each field as the newest end that writes it leaves it, so the ends are taken newest
  // first until every field is found; what none writes stays as it was.
  using namespace end_sets;
  auto& ev = m.eval;
  const FastOutcome& newest = *f.pending[count - 1].outcome;
  const char16_t* base = f.text;
  if (newest.previous != FastOutcome::kEntryToken) {
    ev.PreviousToken = newest.previous;
  } else if (count > 1) {
    ev.PreviousToken = f.pending[count - 2].outcome->token;
  } else {
    ev.PreviousToken = ev.CurrentToken;
  }
  ev.CurrentToken = newest.token;
  ev.TokenStart = base + newest.start;
  m.engine.StatementContext = newest.context;
  std::uint16_t need = f.pending_sets;
  f.pending_sets = 0;
  if ((newest.sets & kCurrentComputed) == 0) {
    // The statement step clears it before every statement.
    ev.CurrentItem.computed = 0;
    need &= static_cast<std::uint16_t>(~kCurrentComputed);
  }
  for (int i = count - 1; i >= 0 && need != 0; --i) {
    const FastPendingEnd& end = f.pending[i];
    const FastOutcome& o = *end.outcome;
    const std::uint16_t take = o.sets & need;
    if (take == 0) continue;
    need &= ~take;
    // A null slot is the plan's own: the end keeps none (an empty statement's).
    // An end whose slots are known keeps none: they are the compiled ones.
    VariableSlot* const* slots = o.slots_known ? o.known_slot : end.slot;
    if (take & kCurrentSlot)
      ev.CurrentItem.slot = o.current.slot == Plan::kNull ? nullptr : slots[0];
    if (take & kCurrentType) ev.CurrentItem.type = o.current.type;
    if (take & kCurrentComputed) ev.CurrentItem.computed = o.current.computed;
    if (take & kCurrentNumber) ev.CurrentItem.number = end.number[0];
    if (take & kSavedSlot) ev.SavedItem.slot = o.saved.slot == Plan::kNull ? nullptr : slots[1];
    if (take & kSavedType) ev.SavedItem.type = o.saved.type;
    if (take & kSavedComputed) ev.SavedItem.computed = o.saved.computed;
    if (take & kSavedNumber) ev.SavedItem.number = end.number[1];
    if (take & kWord) ev.word_source = base + (o.word - 1);
    if (take & kValueProduced) ev.ValueProduced = o.value_produced;
  }
}

}  // namespace ks700::compiled
