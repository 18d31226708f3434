// DATA: the load-time collection into the DataTable, the positioning at a page's DATA,
// and the READ and RESTORE statements.
#include "builtins/data.hpp"

#include "engine/errors.hpp"
#include "eval/evaluator.hpp"
#include "eval/scanner.hpp"
#include "machine/text.hpp"
#include "store/listing-loader.hpp"

namespace ks700::builtins {

namespace {

void DataLoadError(Machine& m, const char16_t* format, std::initializer_list<FormatArg> args) {
  FormatMessage(m.store.LoadMessage, kLoadMessageUnits, format, args);
  engine::RaiseError(m, error::kLoad);
}

bool EndsLine(char16_t c) { return c == 0 || c == u'\n' || c == u'\r' || c == 27; }

class DataCollector {
 public:
  explicit DataCollector(Machine& m) : m_(m) {}

  bool Run() {
    for (auto& r : m_.builtins.DataTable) r = DataRecord{};
    for (int page = 0; page < kPageCount; ++page) {
      const PageEntry& entry = m_.store.Program.entries[page];
      if (!entry.used) continue;
      if (!Put(data::kPageMark, page, nullptr, 0)) return false;
      for (int line = 0; line < entry.line_count && line < kLineSlotsPerPage; ++line) {
        if (!ScanLine(store::SlotOf(m_, page, line))) return false;
      }
    }
    m_.builtins.DataPointer = 0;
    if (next_ < kDataRecords) m_.builtins.DataTable[next_].kind = data::kEndMark;
    return true;
  }

 private:
  bool Put(int kind, int number, const char16_t* text, int length) {
    if (next_ >= kDataRecords) {
      DataLoadError(m_, u"DATA が多すぎます。[MAX:%d]", {kDataRecords});
      return false;
    }
    DataRecord& r = m_.builtins.DataTable[next_++];
    r.kind = kind;
    r.number = number;
    int n = length < kDataItemUnits - 1 ? length : kDataItemUnits - 1;
    for (int i = 0; i < n; ++i) r.text[i] = text[i];
    r.text[n] = 0;
    return true;
  }

  // Reads the line item by item (reading only: nothing is evaluated or assigned) and
  // collects every DATA statement on it.
  bool ScanLine(const LineSlot& slot) {
    if (!slot.used || slot.text == nullptr) return true;
    auto& ev = m_.eval;
    eval::DataScanScope scope(m_);
    ev.ScanCursor = slot.text;
    while (true) {
      int t = eval::NextItem(m_);
      if (t == token::kEndOfLine || t == token::kRem) return true;
      if (t != token::kData) continue;
      long label = 0;
      for (const char16_t* d = slot.label; *d != 0; ++d) label = label * 10 + (*d - u'0');
      if (!Put(data::kLineMark, static_cast<int>(label), nullptr, 0)) return false;
      if (!CollectItems()) return false;
    }
  }

  bool CollectItems() {
    auto& ev = m_.eval;
    TextPos p = eval::SkipBlanks(ev.ScanCursor);
    if (EndsLine(*p) || *p == u':') {
      ev.ScanCursor = *p == u':' ? p + 1 : p;
      return true;
    }
    while (true) {
      p = eval::SkipBlanks(p);
      TextPos start;
      int length;
      if (*p == u'"') {
        start = ++p;
        while (*p != u'"' && *p != u'\n' && *p != 0) ++p;
        length = static_cast<int>(p - start);
        if (*p == u'"') ++p;
      } else {
        start = p;
        ++p;  // the first character belongs to the item, even a ','
        while (*p != u',' && *p != u':' && !EndsLine(*p)) ++p;
        length = static_cast<int>(p - start);
        while (length > 0 && (start[length - 1] == u' ' || start[length - 1] == u'\t'))
          --length;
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
      DataLoadError(m_, u"DATA 中に無効な表記を発見しました。", {});
      return false;
    }
  }

  Machine& m_;
  int next_ = 0;
};

}  // namespace

void CollectData(Machine& m) {
  TextPos cursor = m.eval.ScanCursor;
  DataCollector(m).Run();
  m.eval.ScanCursor = cursor;
}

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
  engine::NoteError(m, u"DATA行が存在しません。");
  b.DataPointer = 0;
}

void ReadStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

void RestoreStatement(Machine& m) { eval::ReportUnexpected(m, m.eval.CurrentToken); }

}  // namespace ks700::builtins
