// DATA: the load-time collection into the DataTable, the positioning at a page's DATA,
// and the READ and RESTORE statements.
#include "builtins/data.hpp"

#include <cstdlib>

#include "eval/evaluator.hpp"
#include "eval/scanner.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"
#include "machine/text.hpp"
#include "store/listing-loader.hpp"

namespace ks700::builtins {

namespace {

// Sets the load message before raising the load error; callers stop collecting once this returns.
void DataLoadError(Machine& m, msg::Id id, std::initializer_list<FormatArg> args) {
  store::SetLoadMessage(m, id, args);
  RaiseError(m, error::kLoad);
}

// A unit of 27 ends a line just as 0 and the line breaks do.
bool EndsLine(char16_t c) {
  return c == 0 || c == u'\n' || c == u'\r' || c == 27;
}

class DataCollector {
 public:
  explicit DataCollector(Machine& m) : m_(m) {}

  // A DATA error names the line being collected.
  void DataLoadError(Machine& m, msg::Id id, std::initializer_list<FormatArg> args) {
    store::NoteLoadFailure(m, line_text_, page_);
    // The qualification is needed: the member hides the function of the same name, so a plain call
    // would recurse.
    builtins::DataLoadError(m, id, args);
  }

  bool Run() {
    for (auto& r : m_.builtins.DataTable) r = DataRecord{};
    for (int page = 0; page < kPageCount; ++page) {
      page_ = page;
      const PageEntry& entry = m_.store.Program.entries[page];
      if (!entry.used) continue;
      // Every used page gets its mark, even one without DATA, so a page's section always ends
      // where the next used page begins.
      if (!Put(data::kPageMark, page, nullptr, 0)) return false;
      for (int line = 0; line < entry.line_count && line < kLineSlotsPerPage; ++line) {
        if (!ScanLine(store::SlotOf(m_, page, line))) return false;
      }
    }
    m_.builtins.DataPointer = 0;
    // A table filled to the last record has no end mark, which is why the searches also stop at
    // kDataRecords.
    if (next_ < kDataRecords) m_.builtins.DataTable[next_].kind = data::kEndMark;
    return true;
  }

 private:
  bool Put(int kind, int number, const char16_t* text, int length) {
    if (next_ >= kDataRecords) {
      DataLoadError(m_, msg::kTooManyData, {kDataRecords});
      return false;
    }
    DataRecord& r = m_.builtins.DataTable[next_++];
    r.kind = kind;
    r.number = number;
    // An item too long for the record is cut silently, leaving one unit for the terminating 0.
    // Marks pass a null text with length 0, so nothing is copied from it.
    int n = length < kDataItemUnits - 1 ? length : kDataItemUnits - 1;
    for (int i = 0; i < n; ++i) r.text[i] = text[i];
    r.text[n] = 0;
    return true;
  }

  // Reads the line item by item (reading only: nothing is evaluated or assigned) and
  // collects every DATA statement on it.
  bool ScanLine(const LineSlot& slot) {
    if (!slot.used || slot.text == nullptr) return true;
    line_text_ = slot.text;
    auto& ev = m_.eval;
    eval::ScanOnlyScope scope(m_);
    ev.ScanCursor = slot.text;
    while (true) {
      int t = eval::NextItem(m_);
      // REM ends the scan, so a DATA written after it on the same line is not collected.
      if (t == token::kEndOfLine || t == token::kRem) return true;
      if (t != token::kData) continue;
      long label = 0;
      // Builds the line number digit by digit: "120" goes 1, 12, 120. Each DATA statement on a
      // line puts its own line mark with this number.
      for (const char16_t* d = slot.label; *d != 0; ++d) label = label * 10 + (*d - u'0');
      if (!Put(data::kLineMark, static_cast<int>(label), nullptr, 0)) return false;
      if (!CollectItems()) return false;
    }
  }

  bool CollectItems() {
    auto& ev = m_.eval;
    TextPos p = ev.ScanCursor;
    while (true) {
      // Before each item, also after a ',': an end of the line or a ':' means no more items.
      p = eval::SkipBlanks(p);
      if (EndsLine(*p) || *p == u':') {
        // Stepping over the ':' lets ScanLine go on with the next statement; a line end is left in
        // place for it to meet.
        ev.ScanCursor = *p == u':' ? p + 1 : p;
        return true;
      }
      TextPos start;
      int length;
      if (*p == u'"') {
        // Inside quotes, commas, colons and blanks belong to the item. The quotes themselves are
        // not stored.
        start = ++p;
        while (*p != u'"' && *p != u'\n' && *p != 0) ++p;
        length = static_cast<int>(p - start);
        if (*p == u'"') ++p;
      } else {
        start = p;
        // So DATA 1,,2 gives two items, "1" and ",2".
        ++p;  // the first character belongs to the item, even a ','
        while (*p != u',' && *p != u':' && !EndsLine(*p)) ++p;
        // Only trailing blanks are trimmed, inner ones stay: "AB C  " goes from 6 units to 4.
        length = static_cast<int>(p - start);
        while (length > 0 && (start[length - 1] == u' ' || start[length - 1] == u'\t')) --length;
      }
      if (!Put(data::kItem, 0, start, length)) return false;
      p = eval::SkipBlanks(p);
      if (*p == u',') {
        ++p;
        continue;
      }
      if (*p == u':') {
        ev.ScanCursor = p + 1;
        return true;
      }
      if (EndsLine(*p)) {
        ev.ScanCursor = p;
        return true;
      }
      // Reached when something other than a ',', a ':' or a line end follows a closing quote, as
      // in "A"B.
      DataLoadError(m_, msg::kDataInvalidNotation, {});
      return false;
    }
  }

  Machine& m_;
  int next_ = 0;
  int page_ = -1;
  TextPos line_text_ = nullptr;  // the line being collected
};

}  // namespace

// Collecting moves the shared ScanCursor through the whole listing, so the caller's position is
// saved and put back. A failure shows only through the error raised.
void CollectData(Machine& m) {
  TextPos cursor = m.eval.ScanCursor;
  DataCollector(m).Run();
  m.eval.ScanCursor = cursor;
}

// Points READ just behind the current page's mark. Without such a mark the pointer goes to 0,
// where a page mark or the end mark makes the next READ report that there is no data.
void PositionDataAtPage(Machine& m) {
  auto& b = m.builtins;
  for (int i = 0; i < kDataRecords; ++i) {
    const DataRecord& r = b.DataTable[i];
    if (r.kind == data::kEndMark) break;
    if (r.kind == data::kPageMark && r.number == m.engine.CurrentPage) {
      b.DataPointer = i + 1;
      return;
    }
  }
  NoteError(m, msg::kNoDataLine);
  b.DataPointer = 0;
}

namespace {

// The mark of the CurrentPage, or -1.
int FindPageMark(const Machine& m) {
  for (int i = 0; i < kDataRecords; ++i) {
    const DataRecord& r = m.builtins.DataTable[i];
    if (r.kind == data::kEndMark) break;
    if (r.kind == data::kPageMark && r.number == m.engine.CurrentPage) return i;
  }
  return -1;
}

// Line marks do not end a section: READ runs on from one DATA line to the next, but never into
// another page.
bool EndsSection(const DataRecord& r) {
  return r.kind == data::kPageMark || r.kind == data::kEndMark;
}

// Stores one item into the target; false when an error was raised.
bool ReadInto(Machine& m, const Item& target, const DataRecord& record) {
  VariableSlot* slot = target.slot;
  // Without a slot the item is still used up, since the caller advances the pointer on true.
  if (slot == nullptr) return true;
  if (target.type == item::kStringVariable) {
    bool dollar = slot == &m.eval.Variables[kDollarSlot];
    int keep = dollar ? kDollarStringChars : kShortStringChars;
    double number = slot->number;
    eval::StoreText(*slot, record.text, keep);
    slot->number = number;  // READ leaves a string slot's number as it was
    return true;
  }
  // The slot turns numeric before the text is checked, so after a mismatch it is a number slot
  // holding its former number.
  slot->type = slot_type::kNumber;
  slot->type_copy = slot_type::kNumber;
  char narrow[kDataItemUnits * 4];
  int n = 0;
  // Units outside ASCII become 1, which strtod cannot take: it stops there and the item is
  // reported as a mismatch. An empty item converts to 0.
  for (const char16_t* c = record.text; *c != 0 && n < kDataItemUnits * 4 - 1; ++c)
    narrow[n++] = *c < 128 ? static_cast<char>(*c) : '\x01';
  narrow[n] = 0;
  char* end = nullptr;
  double value = std::strtod(narrow, &end);
  if (*end != 0) {
    ReportError(m, error::kSyntax, msg::kDataTypeMismatch, {record.text});
    return false;
  }
  slot->number = value;
  return true;
}

}  // namespace

// Handles one variable per turn. Variables filled before an error keep their new values, and the
// pointer moves only after a successful store.
void ReadStatement(Machine& m) {
  auto& ev = m.eval;
  auto& b = m.builtins;
  while (true) {
    ev.CurrentItem.type = item::kNone;
    int t = eval::NextItem(m);
    if (ErrorPending(m)) return;
    // Tokens below kEndOfStatement serve as error codes themselves.
    if (t < token::kEndOfStatement) {
      RaiseError(m, t);
      return;
    }
    if (t == token::kEndOfLine || t == token::kEndOfStatement) {
      ReportError(m, error::kSyntax, msg::kReadNeedsArgument);
      return;
    }
    if (!eval::IsVariable(m, t)) {
      ReportError(m, error::kSyntax, msg::kReadArgumentVariable);
      return;
    }
    Item target;
    eval::CopyItem(target, ev.CurrentItem);
    // Searches with a local index so a failed READ leaves DataPointer alone. With a line mark at 4
    // and an item at 5, a pointer of 4 reads record 5 and becomes 6.
    int index = b.DataPointer;
    while (index < kDataRecords && b.DataTable[index].kind == data::kLineMark) ++index;
    if (index >= kDataRecords || EndsSection(b.DataTable[index])) {
      ReportError(m, error::kLineNotFound, msg::kNoDataToRead);
      return;
    }
    if (!ReadInto(m, target, b.DataTable[index])) return;
    b.DataPointer = index + 1;
    if (eval::NextItem(m) != u',') return;
  }
}

// With a number, goes to that DATA line of the current page; without one, to the page's first DATA
// line.
void RestoreStatement(Machine& m) {
  auto& ev = m.eval;
  auto& b = m.builtins;
  int mark = FindPageMark(m);
  if (mark < 0) {
    NoteError(m, msg::kNoDataLine);
    PositionDataAtPage(m);
  }
  // Still none after the evaluation means that RESTORE was given no argument.
  ev.CurrentItem.type = item::kNone;
  double v = eval::EvaluateSum(m);
  long long n = eval::TruncateRounded(v);
  if (ErrorPending(m)) return;
  const Item& item = ev.CurrentItem;
  if (item.type != item::kNone) {
    if (item.type == item::kStringVariable) {
      ReportError(m, error::kSyntax, msg::kRestoreStringVariable);
      return;
    }
    if (eval::KindOf(m, item) == eval::kKindString) {
      ReportError(m, error::kSyntax, msg::kRestoreString);
      return;
    }
    // A missing page mark skips the loop, so the error below is reported. The first of several
    // marks with the same number wins.
    for (int i = mark + 1; mark >= 0 && i < kDataRecords; ++i) {
      const DataRecord& r = b.DataTable[i];
      if (EndsSection(r)) break;
      if (r.kind == data::kLineMark && r.number == n) {
        b.DataPointer = i + 1;
        return;
      }
    }
    ReportError(m, error::kLineNotFound, msg::kRestoreLineNotFound, {n});
    return;
  }
  for (int i = mark + 1; mark >= 0 && i < kDataRecords; ++i) {
    const DataRecord& r = b.DataTable[i];
    if (EndsSection(r)) break;
    if (r.kind == data::kLineMark) {
      b.DataPointer = i + 1;
      return;
    }
  }
  // Reached when the page has no mark or no DATA line; this is noted, not raised through
  // ReportError.
  NoteError(m, msg::kNoDataLine);
  b.DataPointer = 0;
}

}  // namespace ks700::builtins
