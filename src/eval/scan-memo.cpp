// Scan memo: the tables of the loaded listing, learning an entry from the scanner's own
// reading, and peeking ahead for the statement compiler without changing the machine.
#include "eval/scan-memo.hpp"

#include <cstring>
#include <new>

#include "eval/scanner.hpp"
#include "machine/text.hpp"

namespace ks700::eval {

namespace {

// Larger listings run on the normal path alone rather than hold tables this size.
constexpr std::size_t kMaxMemoUnits = std::size_t{1} << 20;
// A statement takes a few units at least; past the pool's end statements take the
// normal path. (Index 0xFFFF marks "normal path" too.)
constexpr std::size_t kMaxStatements = 16384;

// Keeps what the scanner did at `pos` when it matches the kind the text promised.
void Record(Machine& m, ScanMemo& e, std::uint8_t kind, int token) {
  const auto& ev = m.eval;
  const Item& item = ev.CurrentItem;
  const char16_t* base = m.fast.text;
  bool fits = token >= token::kEndOfStatement;
  switch (kind) {
    case memo::kEnd: fits = token == token::kEndOfLine || token == token::kEndOfStatement; break;
    case memo::kNumber:
    case memo::kHex: fits = fits && token == token::kNumber; break;
    case memo::kNumericVariable: fits = fits && token == token::kNumericVariable; break;
    case memo::kStringVariable:
    case memo::kDollar: fits = fits && token == token::kStringVariable; break;
    case memo::kStringConstant: fits = fits && token == token::kStringConstant; break;
    case memo::kKeyword: fits = fits && token > 0; break;
    case memo::kToken: break;
    default: fits = false; break;
  }
  if (kind == memo::kNumericVariable || kind == memo::kStringVariable || kind == memo::kDollar) {
    fits = fits && item.slot != nullptr;
    if (fits) e.slot = static_cast<std::uint8_t>(item.slot - ev.Variables);
  }
  if (!fits) {
    e.kind = memo::kOther;
    return;
  }
  e.start = static_cast<std::uint32_t>(ev.TokenStart - base);
  e.next = static_cast<std::uint32_t>(ev.ScanCursor - base);
  e.token = token;
  if (kind == memo::kNumber || kind == memo::kHex) e.number = item.number;
  if (kind == memo::kStringConstant)
    e.length = static_cast<std::uint16_t>(TextLength(item.text, kItemTextUnits));
  e.kind = kind;
}

// Everything reading a replayable item may change, the ErrorDetail a scan error notes
// included: a peek ahead reports nothing.
struct ScanState {
  explicit ScanState(Machine& m)
      : m_(m),
        current_(m.eval.CurrentItem),
        scan_cursor_(m.eval.ScanCursor),
        token_start_(m.eval.TokenStart),
        word_source_(m.eval.word_source),
        current_token_(m.eval.CurrentToken),
        previous_token_(m.eval.PreviousToken),
        dollar_type_(m.eval.Variables[kDollarSlot].type) {
    for (int i = 0; i < kWordBufferUnits; ++i) word_[i] = m.eval.WordBuffer[i];
    std::memcpy(detail_, m.engine.ErrorDetail, sizeof detail_);
  }
  ~ScanState() {
    auto& ev = m_.eval;
    ev.CurrentItem = current_;
    ev.ScanCursor = scan_cursor_;
    ev.TokenStart = token_start_;
    ev.word_source = word_source_;
    ev.CurrentToken = current_token_;
    ev.PreviousToken = previous_token_;
    ev.Variables[kDollarSlot].type = dollar_type_;
    for (int i = 0; i < kWordBufferUnits; ++i) ev.WordBuffer[i] = word_[i];
    std::memcpy(m_.engine.ErrorDetail, detail_, sizeof detail_);
  }
  ScanState(const ScanState&) = delete;
  ScanState& operator=(const ScanState&) = delete;

 private:
  Machine& m_;
  Item current_;
  TextPos scan_cursor_, token_start_, word_source_;
  std::int32_t current_token_, previous_token_, dollar_type_;
  char16_t word_[kWordBufferUnits];
  char16_t detail_[kErrorDetailUnits];
};

}  // namespace

bool EnsureFastTables(Machine& m) {
  auto& f = m.fast;
  if (f.text != nullptr) return true;
  const auto& text = m.store.ListingText;
  if (f.unavailable || !m.store.listing_loaded || text.empty()) return false;
  if (text.size() > kMaxMemoUnits) {
    f.unavailable = true;
    return false;
  }
  const std::size_t size = text.size();
  std::size_t capacity = size / 6 + 16;
  if (capacity > kMaxStatements) capacity = kMaxStatements;
  f.scan.reset(new (std::nothrow) ScanMemo[size]());
  f.statement_index.reset(new (std::nothrow) std::uint16_t[size]());
  f.statements.reset(new (std::nothrow) FastStatement[capacity]());
  if (!f.scan || !f.statement_index || !f.statements) {
    DropFastPaths(m);
    f.unavailable = true;
    return false;
  }
  f.text = text.data();
  f.size = static_cast<std::uint32_t>(size);
  f.statement_capacity = static_cast<std::uint32_t>(capacity);
  f.statement_count = 0;
  return true;
}

void DropFastPaths(Machine& m) {
  // The pending word is written while its text is still there.
  MaterialiseWord(m);
  auto& f = m.fast;
  f.scan.reset();
  f.statement_index.reset();
  f.statements.reset();
  f.more_outcomes.reset();
  f.more_capacity = 0;
  f.more_used = 0;
  f.print_step = nullptr;
  f.print_step_pos = nullptr;
  f.text = nullptr;
  f.size = 0;
  f.unavailable = false;
  f.statement_capacity = 0;
  f.statement_count = 0;
  f.pending_count = 0;  // written already: a run of compiled ticks ends with its ends written
  f.pending_sets = 0;
}

int LearnItem(Machine& m, std::uint32_t pos) {
  ScanMemo& e = m.fast.scan[pos];
  std::uint8_t kind = ClassifyItem(m, m.eval.ScanCursor, &e);
  if (kind == memo::kSubscript) {
    // Known from the text alone; its reading evaluates, so it is read through the memo.
    e.kind = kind;
    return NextItem(m);
  }
  int token = ReadItem(m);
  Record(m, e, kind, token);
  return token;
}

const ScanMemo* PeekItem(Machine& m, std::uint32_t pos) {
  ScanMemo& e = m.fast.scan[pos];
  if (e.kind == memo::kUnknown) {
    std::uint8_t kind = ClassifyItem(m, m.fast.text + pos, &e);
    if (kind == memo::kOther || kind == memo::kSubscript) {
      e.kind = kind;
    } else {
      ScanState kept(m);
      m.eval.ScanCursor = m.fast.text + pos;
      int token = ReadItem(m);
      Record(m, e, kind, token);
    }
  }
  return e.kind >= memo::kEnd ? &e : nullptr;
}

}  // namespace ks700::eval
