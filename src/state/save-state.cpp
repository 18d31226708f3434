// Save-state writer and reader: one writer/reader pair per record, every field on its
// own, little-endian; every index and position range-checked before it is used.
#include "state/save-state.hpp"

#include <bit>
#include <cstring>

#include "machine/text.hpp"

namespace ks700::state {

namespace {

// Section tags, in the order they are written.
constexpr std::uint32_t Tag(const char (&t)[5]) {
  // The first character goes into the lowest byte, so that U32, which writes the low byte first,
  // puts the tag into the file in reading order. "SETS" becomes 0x53544553 and is stored as 53 45
  // 54 53. The parameter type takes four characters and the terminator; a literal of another
  // length does not compile.
  return static_cast<std::uint32_t>(static_cast<unsigned char>(t[0])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(t[3])) << 24;
}
constexpr std::uint32_t kSettingsTag = Tag("SETS"), kEngineTag = Tag("ENGN");
constexpr std::uint32_t kEvalTag = Tag("EVAL"), kBuiltinTag = Tag("BLTN");
constexpr std::uint32_t kInputTag = Tag("INPT"), kSessionTag = Tag("SESS");
// Marks an empty section after the last record. ReadState accepts nothing between it and the
// checksum.
constexpr std::uint32_t kEndTag = Tag("END.");

// The standard start value and multiplier of the 64-bit FNV-1a hash. Both the file's checksum and
// the listing's hash use them, so changing either makes existing save states unreadable.
constexpr std::uint64_t kFnvBasis = 14695981039346656037ull, kFnvPrime = 1099511628211ull;

// FNV-1a: mix in the byte, then multiply. The product wraps modulo 2^64, which is defined for
// unsigned numbers and is part of the algorithm. No bytes at all give kFnvBasis.
std::uint64_t Fnv(std::span<const std::uint8_t> bytes) {
  std::uint64_t h = kFnvBasis;
  for (std::uint8_t b : bytes) h = (h ^ b) * kFnvPrime;
  return h;
}

// ---- bytes -----------------------------------------------------------------------------

class Writer {
 public:
  // Appends to the caller's vector and keeps only a reference to it, so the vector must outlive
  // the writer.
  explicit Writer(std::vector<std::uint8_t>& out) : out_(out) {}
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  void U64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  // Negative numbers are stored in two's complement: -1 becomes FF FF FF FF, and Reader::I32 turns
  // it back.
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  // Stores the bit pattern, not a decimal form, so that negative zero, infinities and NaNs come
  // back exactly as they were.
  void F64(double v) { U64(std::bit_cast<std::uint64_t>(v)); }
  void Bool(bool v) { U8(v ? 1 : 0); }
  // Writes no count. The reader must ask for the same n, so these fields have a fixed size that is
  // part of the format.
  void Units(const char16_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) U16(p[i]);
  }
  void String(std::u16string_view s) {
    // The count is in UTF-16 units, not bytes: a text of 5 units takes 4 + 10 bytes.
    U32(static_cast<std::uint32_t>(s.size()));
    Units(s.data(), s.size());
  }
  std::size_t Size() const { return out_.size(); }
  // Overwrites four bytes already written, in U32's byte order; at + 4 must not exceed Size().
  void PatchU32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  }

 private:
  std::vector<std::uint8_t>& out_;
};

// Reads fail softly: past the end every read gives 0 and the reader is marked bad.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> in) : in_(in) {}
  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  // Cannot wrap below zero: U8 and Take are the two places that move pos_, and neither moves it
  // past the end.
  std::size_t Left() const { return in_.size() - pos_; }
  std::uint8_t U8() {
    if (pos_ >= in_.size()) {
      ok_ = false;
      return 0;
    }
    return in_[pos_++];
  }
  std::uint16_t U16() {
    // The low byte is read in its own statement because C++ does not fix the order in which the
    // two operands of | are evaluated.
    std::uint16_t lo = U8();
    return static_cast<std::uint16_t>(lo | U8() << 8);
  }
  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(U8()) << (8 * i);
    return v;
  }
  std::uint64_t U64() {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(U8()) << (8 * i);
    return v;
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  // A field with the range its readers rely on.
  std::int32_t I32In(std::int32_t low, std::int32_t high) {
    std::int32_t v = I32();
    // An out-of-range number is still returned, and only the mark tells. A caller that uses it as
    // an index at once must look at Ok() first, as ReadSlot does.
    if (v < low || v > high) ok_ = false;
    return v;
  }
  double F64() { return std::bit_cast<double>(U64()); }
  bool Bool() {
    std::uint8_t v = U8();
    // Only 0 and 1 are accepted, so a field that has slipped out of step is likely to be noticed
    // here.
    if (v > 1) ok_ = false;
    return v == 1;
  }
  void Units(char16_t* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<char16_t>(U16());
  }
  // A 0-terminated text field: it must end inside its units.
  void Text(char16_t* p, std::size_t n) {
    Units(p, n);
    if (TextLength(p, n) >= n) ok_ = false;
  }
  std::u16string String(std::uint32_t max_units) {
    std::uint32_t n = U32();
    // Checked before the string is allocated, so a damaged count cannot ask for a huge block. The
    // product is formed in 64 bits: in 32 bits a count of 0x80000000 would double to 0 and pass.
    if (n > max_units || n * 2ull > Left()) {
      ok_ = false;
      return {};
    }
    std::u16string s(n, u'\0');
    Units(s.data(), n);
    return s;
  }
  // Returns a view into the input, not a copy, and moves past it. When too little is left it takes
  // nothing and marks the reader bad.
  std::span<const std::uint8_t> Take(std::size_t n) {
    if (n > Left()) {
      ok_ = false;
      return {};
    }
    auto part = in_.subspan(pos_, n);
    pos_ += n;
    return part;
  }

 private:
  std::span<const std::uint8_t> in_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

// ---- positions -------------------------------------------------------------------------

// Every text a position may point into, numbered for the file. The numbers are part of
// the format: new texts go at the end.
struct Region {
  // The base points into the live machine, and units is the capacity of the text, not the length
  // of what it holds.
  const char16_t* base;
  std::size_t units;
};

// Number 0 stands for a null position, and 1 to 10 are the single texts in RegionOf. History line
// i is 11 + i, followed by the data records and then the variables. Changing the number of history
// lines or data records shifts the numbers behind them and so changes the format.
constexpr int kHistoryRegion = 11;  // then one per history line
constexpr int kDataRegion = kHistoryRegion + kHistoryLines;
constexpr int kVariableTextRegion = kDataRegion + kDataRecords;
constexpr int kRegionCount = kVariableTextRegion + kVariableSlots;

// Looks the text up afresh on each call, because the listing's storage can move when its vector
// changes. The contents are not read, so a position can be restored before the section that fills
// its text.
Region RegionOf(const Machine& m, int id) {
  const auto& ev = m.eval;
  const auto& in = m.input;
  switch (id) {
    case 1: return {m.store.ListingText.data(), m.store.ListingText.size()};
    case 2: return {in.CommandBuffer, kCommandBufferUnits};
    case 3: return {in.AnswerBuffer, kCommandBufferUnits};
    case 4: return {in.Edit.text, kEditLineUnits + 1};
    case 5: return {ev.FormattedText, kFormattedTextUnits};
    case 6: return {ev.WordBuffer, kWordBufferUnits};
    case 7: return {ev.DisplayBuffer, kDisplayUnits};
    case 8: return {ev.CurrentItem.text, kItemTextUnits};
    case 9: return {ev.SavedItem.text, kItemTextUnits};
    case 10: return {m.engine.stopped_display, kOutputColumns};
    default: break;
  }
  if (id >= kHistoryRegion && id < kDataRegion)
    return {in.History[id - kHistoryRegion], kHistoryUnits};
  if (id >= kDataRegion && id < kVariableTextRegion)
    return {m.builtins.DataTable[id - kDataRegion].text, kDataItemUnits};
  if (id >= kVariableTextRegion && id < kRegionCount)
    return {ev.Variables[id - kVariableTextRegion].text, kSlotTextUnits};
  // Number 0 and numbers beyond the table have a null base, which Within and ReadPosition both
  // refuse.
  return {nullptr, 0};
}

// Pointers are compared as addresses: a position belongs to a region when it lies in
// it or just past its end.
bool Within(TextPos p, const Region& r) {
  // The end is included because a cursor may stand just behind the last unit. With 10 units, the
  // byte distances 0 to 20 are accepted.
  auto a = reinterpret_cast<std::uintptr_t>(p), b = reinterpret_cast<std::uintptr_t>(r.base);
  return r.base != nullptr && a >= b && a <= b + r.units * sizeof(char16_t);
}

// Turns pointers into numbers that mean the same in another run: a text position becomes region
// and offset, a variable slot its index. A pointer that fits nowhere sets ok_ to false and is
// written as null, so the record keeps its size and WriteState can refuse the whole state at the
// end.
class PositionWriter {
 public:
  PositionWriter(const Machine& m, Writer& w) : m_(m), w_(w) {}
  bool Ok() const { return ok_; }
  void Position(TextPos p) {
    // Null is region 0 with offset 0, the one form ReadPosition accepts for it.
    if (p == nullptr) {
      w_.U32(0);
      w_.U32(0);
      return;
    }
    // The lowest matching number wins. This matters where one text ends exactly where another
    // begins, since that address fits both.
    for (int id = 1; id < kRegionCount; ++id) {
      Region r = RegionOf(m_, id);
      if (!Within(p, r)) continue;
      w_.U32(static_cast<std::uint32_t>(id));
      w_.U32(static_cast<std::uint32_t>(p - r.base));
      return;
    }
    ok_ = false;
    w_.U32(0);
    w_.U32(0);
  }
  void Slot(const VariableSlot* s) {
    // The slot must be an element of the Variables array itself; its index is what goes into the
    // file. A pointer to a copy of a slot kept elsewhere would be refused.
    const VariableSlot* first = m_.eval.Variables;
    if (s == nullptr) {
      w_.I32(-1);
    } else if (s >= first && s < first + kVariableSlots) {
      w_.I32(static_cast<std::int32_t>(s - first));
    } else {
      ok_ = false;
      w_.I32(-1);
    }
  }

 private:
  const Machine& m_;
  Writer& w_;
  bool ok_ = true;
};

TextPos ReadPosition(Reader& r, const Machine& m) {
  // Region first, then offset: each declarator is finished before the next begins, so the order is
  // fixed.
  std::uint32_t id = r.U32(), offset = r.U32();
  if (id == 0) {
    if (offset != 0) r.Fail();
    return nullptr;
  }
  // Compared while still unsigned, so that a huge number cannot turn negative in the cast below
  // and pass as small.
  if (id >= static_cast<std::uint32_t>(kRegionCount)) {
    r.Fail();
    return nullptr;
  }
  Region region = RegionOf(m, static_cast<int>(id));
  // An offset equal to units is allowed, matching the end position that Within accepts when
  // writing.
  if (region.base == nullptr || offset > region.units) {
    r.Fail();
    return nullptr;
  }
  return region.base + offset;
}

VariableSlot* ReadSlot(Reader& r, Machine& m) {
  std::int32_t i = r.I32In(-1, kVariableSlots - 1);
  // Ok() is tested as well as the sign, since I32In hands back a too large index unchanged. It
  // also gives null once an earlier read has failed.
  return i < 0 || !r.Ok() ? nullptr : &m.eval.Variables[i];
}

// ---- records ---------------------------------------------------------------------------

constexpr std::int32_t kLastState = run::kFinished, kLastContext = context::kResultShown;
// The tick interval's range, as the settings keep it.
constexpr std::int32_t kMinInterval = 5, kMaxInterval = 210;

// There are no field names in the file: the order here is the format. ReadSettings must read the
// same fields in the same order, and the same goes for every other pair below.
void WriteSettings(Writer& w, const Settings& s) {
  w.I32(s.TickInterval);
  w.I32(s.BeepVolume);
  w.I32(s.ExponentDigits);
  w.I32(s.FixedDecimals);
  w.I32(s.FixedPointDigits);
  w.I32(s.ScrollWait);
  w.I32(s.InitialScrollWait);
  w.I32(s.AngleMode);
  w.I32(s.StartMode);
}

// The zoom and the LCD colours are the viewer's, not the run's: they stay as they are.
void ReadSettings(Reader& r, Settings& s) {
  // The values go straight into the live settings, even when one is out of range; the failure is
  // noticed when the section ends.
  s.TickInterval = r.I32In(kMinInterval, kMaxInterval);
  s.BeepVolume = r.I32In(0, 10);
  s.ExponentDigits = r.I32In(-1, 99);
  s.FixedDecimals = r.I32In(-1, 99);
  s.FixedPointDigits = r.I32In(0, 18);
  s.ScrollWait = r.I32In(0, 100);
  s.InitialScrollWait = r.I32In(0, 100);
  s.AngleMode = r.I32In(0, 2);
  s.StartMode = r.I32In(0, 1);
}

void WriteItem(Writer& w, PositionWriter& pw, const Item& it) {
  w.Units(it.text, kItemTextUnits);
  w.F64(it.number);
  pw.Slot(it.slot);
  w.I32(it.type);
  w.I32(it.computed);
}

void ReadItem(Reader& r, Machine& m, Item& it) {
  // Later code can rely on finding the terminator, because a text that fills all its units without
  // one marks the reader bad.
  r.Text(it.text, kItemTextUnits);
  it.number = r.F64();
  it.slot = ReadSlot(r, m);
  it.type = r.I32();
  it.computed = r.I32();
}

void WriteEngine(Writer& w, PositionWriter& pw, const EngineState& e) {
  w.I32(e.RunState);
  w.I32(e.PreviousState);
  w.I32(e.BaseState);
  w.I32(e.StateAfterScroll);
  w.I32(e.StatementContext);
  w.I32(e.CurrentPage);
  w.I32(e.CurrentLine);
  w.I32(e.SelectedPage);
  pw.Position(e.ResumePoint);
  w.I32(e.ResumeToken);
  w.I32(e.ResumeContext);
  w.I32(e.StopReturnState);
  w.I32(e.WaitCounter);
  w.I32(e.TraceRefreshPending);
  w.Bool(e.TraceOn);
  w.I32(e.Mode7Flag);
  w.I32(e.ErrorCode);
  w.Units(e.ErrorDetail, kErrorDetailUnits);
  // The whole stack is written, not just the entries below GosubDepth, which keeps the record's
  // size fixed. Unused entries therefore also need a position that is null or inside a known text,
  // or the save is refused. The FOR stack below follows the same rule.
  for (const GosubEntry& g : e.GosubStack) {
    w.I32(g.page);
    w.I32(g.line);
    pw.Position(g.return_pos);
  }
  w.I32(e.GosubDepth);
  for (const ForEntry& f : e.ForStack) {
    pw.Slot(f.counter);
    w.F64(f.step);
    w.F64(f.limit);
    w.I32(f.line);
    w.I32(f.page);
    pw.Position(f.continue_pos);
  }
  w.I32(e.ForDepth);
  w.Units(e.stopped_display, kOutputColumns);
  w.I32(e.stopped_column);
  w.Bool(e.stopped_while_scrolling);
  pw.Position(e.command_restore_pos);
  pw.Position(e.typed_line_pos);
  pw.Position(e.typed_line_saved_pos);
}

void ReadEngine(Reader& r, Machine& m) {
  auto& e = m.engine;
  // The upper bound is the last state by number. A state added behind it needs kLastState raised,
  // or saves made in that state will not read back.
  e.RunState = r.I32In(0, kLastState);
  e.PreviousState = r.I32In(0, kLastState);
  e.BaseState = r.I32In(0, kLastState);
  e.StateAfterScroll = r.I32In(0, kLastState);
  e.StatementContext = r.I32In(0, kLastContext);
  e.CurrentPage = r.I32In(0, kPageCount - 1);
  e.CurrentLine = r.I32In(0, kLineSlotsPerPage - 1);
  e.SelectedPage = r.I32In(0, kPageCount - 1);
  e.ResumePoint = ReadPosition(r, m);
  e.ResumeToken = r.I32();
  e.ResumeContext = r.I32In(0, kLastContext);
  e.StopReturnState = r.I32In(0, kLastState);
  e.WaitCounter = r.I32();
  e.TraceRefreshPending = r.I32In(0, 1);
  e.TraceOn = r.Bool();
  e.Mode7Flag = r.I32In(0, 1);
  // Error codes are zero or negative, so the bounds run from the lowest code up to 0.
  e.ErrorCode = r.I32In(error::kUnraised10, 0);
  r.Text(e.ErrorDetail, kErrorDetailUnits);
  for (GosubEntry& g : e.GosubStack) {
    g.page = r.I32In(0, kPageCount - 1);
    g.line = r.I32In(0, kLineSlotsPerPage - 1);
    g.return_pos = ReadPosition(r, m);
  }
  // The limit itself is valid, because the depth counts entries: a full stack has a depth equal to
  // the limit. As an index it would be one too far.
  e.GosubDepth = r.I32In(0, kGosubDepthLimit);
  for (ForEntry& f : e.ForStack) {
    f.counter = ReadSlot(r, m);
    f.step = r.F64();
    f.limit = r.F64();
    f.line = r.I32In(0, kLineSlotsPerPage - 1);
    f.page = r.I32In(0, kPageCount - 1);
    f.continue_pos = ReadPosition(r, m);
  }
  e.ForDepth = r.I32In(0, kForDepthLimit);
  // Read without asking for a terminator, since a full line uses all kOutputColumns units.
  r.Units(e.stopped_display, kOutputColumns);
  e.stopped_column = r.I32In(0, kOutputColumns);
  e.stopped_while_scrolling = r.Bool();
  e.command_restore_pos = ReadPosition(r, m);
  e.typed_line_pos = ReadPosition(r, m);
  e.typed_line_saved_pos = ReadPosition(r, m);
}

void WriteEval(Writer& w, PositionWriter& pw, const EvalState& ev) {
  WriteItem(w, pw, ev.CurrentItem);
  WriteItem(w, pw, ev.SavedItem);
  for (const VariableSlot& s : ev.Variables) {
    w.Units(s.name, kSlotNameUnits);
    w.I32(s.type);
    w.I32(s.type_copy);
    w.F64(s.number);
    w.Units(s.text, kSlotTextUnits);
  }
  pw.Position(ev.ScanCursor);
  w.I32(ev.CurrentToken);
  w.I32(ev.PreviousToken);
  pw.Position(ev.TokenStart);
  // The word as its text alone: what lies past its end differs with the path that read
  // it, and nothing reads it.
  const std::size_t word = TextLength(ev.WordBuffer, kWordBufferUnits);
  w.Units(ev.WordBuffer, word);
  // Pads with zeros to the full buffer, so that the record's size does not depend on the word and
  // equal words give equal bytes.
  for (std::size_t i = word; i < kWordBufferUnits; ++i) w.U16(0);
  pw.Position(ev.word_source);
  w.I32(ev.ValueProduced);
  w.Units(ev.DisplayBuffer, kDisplayUnits);
  w.I32(ev.DisplayColumn);
  w.Units(ev.FormattedText, kFormattedTextUnits);
  pw.Position(ev.PendingText);
  w.I32(ev.SavedContext);
  w.I32(ev.ClearBeforePrint);
}

void ReadEval(Reader& r, Machine& m) {
  auto& ev = m.eval;
  ReadItem(r, m, ev.CurrentItem);
  ReadItem(r, m, ev.SavedItem);
  for (VariableSlot& s : ev.Variables) {
    r.Units(s.name, kSlotNameUnits);
    s.type = r.I32In(slot_type::kUnassigned, slot_type::kString);
    s.type_copy = r.I32();
    s.number = r.F64();
    r.Text(s.text, kSlotTextUnits);
  }
  ev.ScanCursor = ReadPosition(r, m);
  ev.CurrentToken = r.I32();
  ev.PreviousToken = r.I32();
  ev.TokenStart = ReadPosition(r, m);
  r.Text(ev.WordBuffer, kWordBufferUnits);
  ev.word_source = ReadPosition(r, m);
  ev.ValueProduced = r.I32();
  r.Units(ev.DisplayBuffer, kDisplayUnits);
  // A zero somewhere in the buffer is not enough here: the unit right behind the last display
  // column must be zero, whatever the columns before it hold.
  if (ev.DisplayBuffer[kDisplayColumns] != 0) r.Fail();
  ev.DisplayColumn = r.I32In(0, kDisplayColumns);
  r.Text(ev.FormattedText, kFormattedTextUnits);
  ev.PendingText = ReadPosition(r, m);
  ev.SavedContext = r.I32In(0, kLastContext);
  ev.ClearBeforePrint = r.I32();
  // Not stored in the file, so it is set to a known value instead of keeping what the machine had
  // before the read.
  ev.scan_only = false;
}

void WriteBuiltins(Writer& w, const BuiltinState& b) {
  // An index into the data table. The table itself is not saved; the machine that reads the state
  // keeps its own.
  w.I32(b.DataPointer);
  w.I32(b.SoundTicks);
  w.I32(b.BeepWait);
  w.U32(static_cast<std::uint32_t>(b.SoundImage.size()));
  for (std::uint8_t v : b.SoundImage) w.U8(v);
  w.U32(b.random_seed);
  w.U32(b.random_state);
}

void ReadBuiltins(Reader& r, BuiltinState& b) {
  b.DataPointer = r.I32In(0, kDataRecords - 1);
  b.SoundTicks = r.I32();
  b.BeepWait = r.I32In(0, 1);
  std::uint32_t n = r.U32();
  if (n > kMaxSoundImageBytes) r.Fail();
  // After any failure this takes nothing, so an oversized count is never used. The bytes are then
  // copied, because Take returns a view of the caller's buffer.
  auto image = r.Take(r.Ok() ? n : 0);
  b.SoundImage.assign(image.begin(), image.end());
  b.random_seed = r.U32();
  b.random_state = r.U32();
}

void WriteInput(Writer& w, PositionWriter& pw, const InputState& in) {
  w.Units(in.KeyText, kKeyTextUnits);
  w.U32(in.HeldKey);
  w.I32(in.EnterPressed);
  w.I32(in.KeyBusy);
  w.I32(in.StepRequest);
  w.I32(in.CtrlDown);
  w.I32(in.ShiftDown);
  w.I32(in.AltDown);
  w.I32(in.AsciiMode);
  w.Units(in.Edit.text, kEditLineUnits + 1);
  w.F64(in.Edit.number);
  pw.Slot(in.Edit.slot);
  w.I32(in.Edit.type);
  w.I32(in.Edit.computed);
  w.I32(in.CursorVisible);
  w.I32(in.BlinkCounter);
  w.I32(in.BlinkPeriod);
  for (const auto& line : in.History) w.Units(line, kHistoryUnits);
  w.I32(in.HistoryPos);
  w.Units(in.CommandBuffer, kCommandBufferUnits);
  w.Units(in.AnswerBuffer, kCommandBufferUnits);
  w.F64(in.LastAnswer);
  w.Units(in.LastKeyText, kKeyTextUnits);
}

void ReadInput(Reader& r, Machine& m) {
  auto& in = m.input;
  r.Text(in.KeyText, kKeyTextUnits);
  in.HeldKey = r.U32();
  in.EnterPressed = r.I32In(0, 1);
  in.KeyBusy = r.I32In(0, 1);
  in.StepRequest = r.I32In(0, 1);
  in.CtrlDown = r.I32In(0, 1);
  in.ShiftDown = r.I32In(0, 1);
  in.AltDown = r.I32In(0, 1);
  in.AsciiMode = r.I32In(0, 1);
  r.Text(in.Edit.text, kEditLineUnits + 1);
  in.Edit.number = r.F64();
  in.Edit.slot = ReadSlot(r, m);
  in.Edit.type = r.I32();
  in.Edit.computed = r.I32();
  in.CursorVisible = r.I32In(0, 1);
  in.BlinkCounter = r.I32();
  in.BlinkPeriod = r.I32();
  for (auto& line : in.History) r.Text(line, kHistoryUnits);
  // -1 is a valid value here, one below the first history line, so code that indexes with it must
  // test for it.
  in.HistoryPos = r.I32In(-1, kHistoryLines - 1);
  r.Text(in.CommandBuffer, kCommandBufferUnits);
  r.Text(in.AnswerBuffer, kCommandBufferUnits);
  in.LastAnswer = r.F64();
  r.Text(in.LastKeyText, kKeyTextUnits);
}

void WriteSession(Writer& w, const SessionRecord& s) {
  w.U64(s.ticks);
  w.Bool(s.shift);
  w.Bool(s.ctrl);
  w.Bool(s.alt);
  for (std::uint8_t b : s.down) w.U8(b);
  for (std::uint8_t b : s.pressed_since) w.U8(b);
  for (std::uint64_t t : s.down_since) w.U64(t);
  w.Bool(s.overdrive);
  w.I32(s.configured_interval);
  w.Bool(s.note_on);
  w.U64(s.note_tick);
  w.String(s.sheet_name);
  w.U32(s.passed_break);
}

void ReadSession(Reader& r, SessionRecord& s, const Machine& m) {
  s.ticks = r.U64();
  s.shift = r.Bool();
  s.ctrl = r.Bool();
  s.alt = r.Bool();
  for (std::uint8_t& b : s.down) b = r.U8();
  for (std::uint8_t& b : s.pressed_since) b = r.U8();
  for (std::uint64_t& t : s.down_since) t = r.U64();
  s.overdrive = r.Bool();
  s.configured_interval = r.I32In(kMinInterval, kMaxInterval);
  s.note_on = r.Bool();
  s.note_tick = r.U64();
  s.sheet_name = r.String(kMaxPathUnits);
  s.passed_break = r.U32();
  // The listing's size itself is allowed, as one past the last unit. ListingText is not part of
  // the file, so the bound comes from the machine, whose listing ReadState has already matched.
  if (s.passed_break > m.store.ListingText.size()) r.Fail();
}

// ---- sections --------------------------------------------------------------------------

// A section is its tag, its size and its fields; the reader must use the size exactly.
template <class Body>
void Section(Writer& w, std::uint32_t tag, Body body) {
  w.U32(tag);
  // The size is unknown until the body has run, so a zero holds its place. The place is kept as an
  // index, because the vector may move its storage as it grows.
  std::size_t size_at = w.Size();
  w.U32(0);
  body();
  // The 4 is the size field itself. With size_at = 104 and a body that ends at 144, the stored
  // size is 144 - 104 - 4 = 36.
  w.PatchU32(size_at, static_cast<std::uint32_t>(w.Size() - size_at - 4));
}

template <class Body>
bool ReadSection(Reader& r, std::uint32_t tag, Body body) {
  if (r.U32() != tag) return false;
  std::uint32_t size = r.U32();
  auto part = r.Take(size);
  if (!r.Ok()) return false;
  // The body gets a reader that ends with the section, so reading too much fails here instead of
  // eating into the next one. Reading too little leaves bytes over and fails too, which catches a
  // field added to the writer but not to its reader.
  Reader inner(part);
  body(inner);
  return inner.Ok() && inner.Left() == 0;
}

// The magic, the version, the listing flag and the listing hash: 17 bytes. The path that follows
// is left out because its length varies.
constexpr std::size_t kFixedHeaderBytes = 4 + 4 + 1 + 8;

}  // namespace

std::uint64_t TextHash(std::u16string_view text) {
  std::uint64_t h = kFnvBasis;
  for (char16_t c : text) {
    // Low byte first, then high byte, so the result equals Fnv over the text's little-endian bytes
    // on any machine. The letter A feeds in 41 and then 00.
    h = (h ^ (c & 0xFF)) * kFnvPrime;
    h = (h ^ (c >> 8)) * kFnvPrime;
  }
  return h;
}

// The text without the first and last unit of the stored listing: a store of 10 units gives units
// 1 to 8. The view points into the store and is valid only while the listing stays unchanged.
std::u16string_view ListingUnits(const Machine& m) {
  const auto& t = m.store.ListingText;
  if (!m.store.listing_loaded || t.size() < 2) return {};
  return {t.data() + 1, t.size() - 2};
}

std::uint64_t ListingHash(const Machine& m) {
  return TextHash(ListingUnits(m));
}

bool WriteState(const Machine& m, const SessionRecord& session, std::u16string_view listing_path,
                std::vector<std::uint8_t>& out, std::u16string& message) {
  out.clear();
  Writer w(out);
  // Compares pointers with the regions of m, so the records passed below must belong to this same
  // machine.
  PositionWriter pw(m, w);
  for (char c : kMagic) w.U8(static_cast<std::uint8_t>(c));
  w.U32(kFormatVersion);
  // Stored separately because the hash cannot tell: no listing and an empty one both hash to
  // kFnvBasis.
  w.Bool(m.store.listing_loaded);
  w.U64(ListingHash(m));
  // Cut to the length the reader accepts; a longer path would make ReadHeader refuse the file.
  w.String(listing_path.substr(0, kMaxPathUnits));
  Section(w, kSettingsTag, [&] { WriteSettings(w, m.settings); });
  Section(w, kEngineTag, [&] { WriteEngine(w, pw, m.engine); });
  Section(w, kEvalTag, [&] { WriteEval(w, pw, m.eval); });
  Section(w, kBuiltinTag, [&] { WriteBuiltins(w, m.builtins); });
  Section(w, kInputTag, [&] { WriteInput(w, pw, m.input); });
  Section(w, kSessionTag, [&] { WriteSession(w, session); });
  Section(w, kEndTag, [] {});
  // The checksum is computed before U64 appends it, so it covers everything in front of it but not
  // itself.
  w.U64(Fnv(out));
  // Position failures are collected and tested once here. The output is emptied so that a caller
  // cannot store a state in which a lost position looks like null.
  if (!pw.Ok()) {
    out.clear();
    message = u"The state cannot be saved: a position of the machine lies outside its texts.";
    return false;
  }
  return true;
}

// Computes the checksum again after the bytes in front of it were changed, and stores it low byte
// first as U64 does. A buffer too short to hold a checksum is left alone.
void Seal(std::vector<std::uint8_t>& bytes) {
  if (bytes.size() < 8) return;
  std::uint64_t h = Fnv(std::span<const std::uint8_t>(bytes).first(bytes.size() - 8));
  for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<std::uint8_t>(h >> (8 * i));
}

bool ReadHeader(std::span<const std::uint8_t> bytes, Header& header, std::u16string& message) {
  if (bytes.size() < 4 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
    message = u"This is not a ks700 save state.";
    return false;
  }
  Reader r(bytes.subspan(4));
  header.version = r.U32();
  // The version is judged before the checksum, so a file from a newer program is reported as newer
  // even if its layout differs. A file that ends inside the version field falls through to the
  // damage message.
  if (r.Ok() && header.version > kFormatVersion) {
    message = u"The save state is of a newer version (" + FromUtf8(std::to_string(header.version)) +
              u"); this program reads version " + FromUtf8(std::to_string(kFormatVersion)) + u".";
    return false;
  }
  // The length test must come first, since last(8) needs at least 8 bytes. The smallest length
  // that passes is 17 + 8 = 25.
  if (bytes.size() < kFixedHeaderBytes + 8 ||
      Fnv(bytes.first(bytes.size() - 8)) != Reader(bytes.last(8)).U64() || header.version == 0) {
    message = u"The save state is truncated or damaged.";
    return false;
  }
  header.has_listing = r.Bool();
  header.listing_hash = r.U64();
  header.listing_path = r.String(kMaxPathUnits);
  if (!r.Ok()) {
    message = u"The save state is truncated or damaged.";
    return false;
  }
  return true;
}

bool ReadState(std::span<const std::uint8_t> bytes, Machine& m, SessionRecord& session,
               std::u16string& message) {
  Header h;
  if (!ReadHeader(bytes, h, message)) return false;
  // Positions in the listing are saved as offsets, so they fit only the very same text. The hash
  // decides this, not the path, so a moved or renamed listing still matches.
  if (h.has_listing != m.store.listing_loaded ||
      (h.has_listing && h.listing_hash != ListingHash(m))) {
    message = h.has_listing
                  ? u"The save state belongs to another listing text (" + h.listing_path + u")."
                  : u"The save state was made with no listing loaded.";
    return false;
  }
  // Leaves out the checksum, which ReadHeader has already compared, so that the last section must
  // end exactly at the end of the input.
  Reader r(bytes.first(bytes.size() - 8));
  r.Take(kFixedHeaderBytes);
  r.String(kMaxPathUnits);
  // The sections are read in the order written, and the first failure stops the chain. Each record
  // goes directly into m and session, so after a failure from here on both may be partly
  // overwritten and must not be run as they are.
  bool ok = ReadSection(r, kSettingsTag, [&](Reader& in) { ReadSettings(in, m.settings); }) &&
            ReadSection(r, kEngineTag, [&](Reader& in) { ReadEngine(in, m); }) &&
            ReadSection(r, kEvalTag, [&](Reader& in) { ReadEval(in, m); }) &&
            ReadSection(r, kBuiltinTag, [&](Reader& in) { ReadBuiltins(in, m.builtins); }) &&
            ReadSection(r, kInputTag, [&](Reader& in) { ReadInput(in, m); }) &&
            ReadSection(r, kSessionTag, [&](Reader& in) { ReadSession(in, session, m); }) &&
            ReadSection(r, kEndTag, [](Reader&) {}) && r.Ok() && r.Left() == 0;
  if (!ok) {
    message = u"The save state is damaged: a record does not read back.";
    return false;
  }
  return true;
}

}  // namespace ks700::state
