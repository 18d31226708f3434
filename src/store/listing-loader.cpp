// Listing loader: file to ListingText, the page/line walk, and the page and line look-ups.
#include "store/listing-loader.hpp"

#include <new>

#include "machine/errors.hpp"
#include "machine/text.hpp"

namespace ks700::store {

namespace {

// A file this large could not be held twice; refuse it as the allocation failure.
constexpr std::size_t kMaxListingBytes = std::size_t{256} << 20;

void LoadError(Machine& m, msg::Id id, std::initializer_list<FormatArg> args) {
  SetLoadMessage(m, id, args);
  RaiseError(m, error::kLoad);
}

bool IsDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool IsBlank(char16_t c) {
  return c == u'\t' || c == u'\r' || c == u'\n' || c == u' ';
}

bool LabelIsCanonical(const char16_t* label) {
  return label[0] != 0 && (label[0] != u'0' || label[1] == 0);
}

long long LabelValue(const char16_t* label) {
  long long v = 0;
  for (; *label != 0; ++label) v = v * 10 + (*label - u'0');
  return v;
}

std::uint32_t IndexHash(long long key) {
  return static_cast<std::uint32_t>(key * 2654435761u) & (LineIndex::kBuckets - 1);
}

void BuildLineIndex(Machine& m, int page) {
  LineIndex& index = m.store.line_index[page];
  for (auto& k : index.key) k = -1;
  const Page& p = m.store.Program.pages[page];
  int count = m.store.Program.entries[page].line_count;
  for (int i = 0; i < count && i < kLineSlotsPerPage; ++i) {
    const LineSlot& s = p.slots[i];
    if (!s.used) break;
    if (!LabelIsCanonical(s.label)) continue;
    long long key = LabelValue(s.label);
    std::uint32_t h = IndexHash(key);
    while (index.key[h] != -1 && index.key[h] != key) h = (h + 1) & (LineIndex::kBuckets - 1);
    if (index.key[h] == -1) {  // the first slot with a label wins
      index.key[h] = static_cast<std::int32_t>(key);
      index.slot[h] = static_cast<std::int16_t>(i);
    }
  }
}

}  // namespace

int FileLineAt(const Machine& m, TextPos at) {
  const char16_t* p = m.store.ListingText.data() + 1;  // after the byte-order mark
  int line = 1;
  for (; p < at && *p != 0; ++p)
    if (*p == u'\n') ++line;
  return line;
}

void NoteLoadFailure(Machine& m, TextPos at, int page) {
  m.store.load_failure_line = at == nullptr ? 0 : FileLineAt(m, at);
  m.store.load_failure_page = page;
}

namespace {

// The walk of ParseListing. Returns false when it raised a load error.
class ListingWalk {
 public:
  explicit ListingWalk(Machine& m) : m_(m), p_(m.store.ListingText.data() + 1) {}

  // Every error of the walk notes where it stands, then raises as any load error.
  void LoadError(Machine& m, msg::Id id, std::initializer_list<FormatArg> args) {
    NoteLoadFailure(m, markers_ == 0 && *p_ == 0 ? nullptr : p_, inside_page_ ? page_ : -1);
    store::LoadError(m, id, args);
  }

  bool Run() {
    while (true) {
      char16_t u = *p_;
      if (u == 0 || u == 0x1A) break;
      if (u == u'\n') ++lf_count_;
      if (!inside_page_) {
        if (!OutsidePage()) return false;
      } else {
        if (!InsidePage()) return false;
      }
    }
    if (markers_ == 0) {
      LoadError(m_, msg::kNoListing, {});
      return false;
    }
    return true;
  }

 private:
  int L() const { return lf_count_ + 1; }

  bool OutsidePage() {
    char16_t u = *p_;
    if (IsBlank(u)) {
      ++p_;
      return true;
    }
    if (u == u'[' && (p_[1] == u'P' || p_[1] == u'p')) return PageMarker();
    LoadError(m_, msg::kNoPageNumber, {L()});
    return false;
  }

  bool PageMarker() {
    p_ += 2;
    if (!IsDigit(*p_)) {
      LoadError(m_, msg::kPageMarkerSyntax, {L()});
      return false;
    }
    int page = *p_ - u'0';
    ++p_;
    if (*p_ != u']') {
      LoadError(m_, msg::kPageMarkerError, {L()});
      return false;
    }
    PageEntry& e = m_.store.Program.entries[page];
    if (e.used) {
      LoadError(m_, msg::kDuplicatePage, {L()});
      return false;
    }
    ++p_;
    e.used = 1;
    e.start = p_;
    ++markers_;
    page_ = page;
    slot_ = 0;
    inside_page_ = true;
    // The unit after ']' is passed over unseen (the CR of a CR LF line end), but never
    // the end of the text. A line feed passed over still counts, so that later messages
    // name the right line in files with LF line ends.
    if (*p_ == u'\n') ++lf_count_;
    if (*p_ != 0) ++p_;
    return true;
  }

  bool InsidePage() {
    char16_t u = *p_;
    if (IsBlank(u)) {
      ++p_;
      return true;
    }
    if (u == u'[') {
      inside_page_ = false;  // the same '[' is looked at again outside the page
      return true;
    }
    if (IsDigit(u)) return NumberedLine();
    LoadError(m_, msg::kLineSyntax, {lf_count_});
    return false;
  }

  bool NumberedLine() {
    PageEntry& e = m_.store.Program.entries[page_];
    // Our own limit: a page has 512 slots, and a file with more lines is refused.
    if (slot_ >= kLineSlotsPerPage) {
      LoadError(m_, msg::kTooManyLines, {L()});
      return false;
    }
    LineSlot& s = m_.store.Program.pages[page_].slots[slot_];
    int digits = 0;
    while (IsDigit(*p_)) {
      if (digits == kMaxLabelDigits) {
        LoadError(m_, msg::kTooManyLabelDigits, {L()});
        return false;
      }
      s.label[digits++] = *p_++;
    }
    if (*p_ != u'\t' && *p_ != u' ') {
      LoadError(m_, msg::kLineNumberError, {L()});
      return false;
    }
    s.label[digits] = 0;
    s.used = 1;
    s.text = p_;
    for (int i = 0; i < slot_; ++i) {
      if (TextEquals(m_.store.Program.pages[page_].slots[i].label, s.label)) {
        LoadError(m_, msg::kDuplicateLineNumber, {L()});
        return false;
      }
    }
    while (*p_ != 0 && *p_ != u'\n') ++p_;
    ++slot_;
    ++e.line_count;
    if (*p_ == u'\n') {
      ++lf_count_;
      ++p_;
    }
    return true;
  }

  Machine& m_;
  const char16_t* p_;
  int lf_count_ = 0;  // B; L is one more
  bool inside_page_ = false;
  int page_ = 0;
  int slot_ = 0;
  int markers_ = 0;
};

void ClearEngineReferences(Machine& m) {
  auto& e = m.engine;
  e.ResumePoint = nullptr;
  e.command_restore_pos = nullptr;
  e.typed_line_pos = nullptr;  // a load ends a typed line under way
  e.typed_line_saved_pos = nullptr;
  for (auto& g : e.GosubStack) g = GosubEntry{};
  e.GosubDepth = 0;
  for (auto& f : e.ForStack) f = ForEntry{};
  e.ForDepth = 0;
  m.eval.ScanCursor = nullptr;
  m.eval.TokenStart = nullptr;
}

void ClearProgramArea(Machine& m) {
  m.engine.ErrorCode = 0;
  m.builtins.random_state = m.builtins.random_seed;
  for (auto& page : m.store.Program.pages)
    for (auto& s : page.slots) s = LineSlot{};
  for (auto& e : m.store.Program.entries) e = PageEntry{};
  for (auto& index : m.store.line_index)
    for (auto& k : index.key) k = -1;
}

void ParseListing(Machine& m) {
  ListingWalk walk(m);
  if (!walk.Run()) return;
  for (int p = 0; p < kPageCount; ++p) BuildLineIndex(m, p);
}

}  // namespace

void ReleaseListing(Machine& m) {
  // Positions into the command buffer stay valid; every other one goes with the text.
  ClearEngineReferences(m);
  m.store.ListingText.clear();
  m.store.ListingText.shrink_to_fit();
  m.store.listing_loaded = false;
  ClearProgramArea(m);
}

int LoadListingText(Machine& m, std::u16string_view text) {
  ReleaseListing(m);
  NoteLoadFailure(m, nullptr, -1);
  try {
    m.store.ListingText.reserve(text.size() + 8);
  } catch (const std::bad_alloc&) {
    SetLoadMessage(m, msg::kHeapAllocError);
    return 0;
  }
  m.store.ListingText.push_back(0xFEFF);
  m.store.ListingText.insert(m.store.ListingText.end(), text.begin(), text.end());
  m.store.ListingText.push_back(0);
  m.store.listing_loaded = true;
  SetLoadMessage(m, msg::kNone);

  ClearProgramArea(m);
  ParseListing(m);
  if (m.engine.ErrorCode != 0) {
    int code = m.engine.ErrorCode;
    ReleaseListing(m);
    m.engine.ErrorCode = code;  // the load error stays pending on the display
    return 0;
  }
  return 1;
}

int LoadListing(Machine& m, std::u16string_view file_name) {
  NoteLoadFailure(m, nullptr, -1);
  std::vector<std::uint8_t> bytes;
  if (!m.host->ReadFile(file_name, bytes)) {
    std::u16string name(file_name);
    SetLoadMessage(m, msg::kFileOpenError, {name.c_str()});
    return 0;
  }
  if (bytes.size() > kMaxListingBytes) {
    ReleaseListing(m);
    SetLoadMessage(m, msg::kHeapAllocError);
    return 0;
  }
  return LoadListingText(m, DecodeListingBytes(bytes));
}

void SetLoadMessage(Machine& m, msg::Id id, std::initializer_list<FormatArg> args) {
  FormatMessage(m.store.LoadMessage, kLoadMessageUnits, JapaneseFormat(id), args);
  m.store.LoadMessageRecord = RecordMessage(id, args);
}

TextPos SelectPage(Machine& m, int page) {
  if (page < 0 || page >= kPageCount || !m.store.Program.entries[page].used) {
    WriteErrorMessage(m, msg::kPageNotInUse, {page});
    RaiseError(m, error::kRange);
    return nullptr;
  }
  return EnterPage(m, page);
}

int FindLineNumber(const Machine& m, long long n) {
  if (n < 0 || n > 9999999) return -1;
  const LineIndex& index = m.store.line_index[m.engine.CurrentPage];
  std::uint32_t h = IndexHash(n);
  while (index.key[h] != -1) {
    if (index.key[h] == n) return index.slot[h];
    h = (h + 1) & (LineIndex::kBuckets - 1);
  }
  return -1;
}

}  // namespace ks700::store
