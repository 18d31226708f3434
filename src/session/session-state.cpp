// The session's save states: what it keeps between ticks joined to the machine's
// records, and a load that builds a new Machine and takes it only when all of it reads.
#include <fstream>
#include <memory>

#include "compiled/compiled-statement.hpp"
#include "engine/program-load.hpp"
#include "eval/scanner.hpp"
#include "machine/text.hpp"
#include "screen/sheet-loader.hpp"
#include "session/session-access.hpp"
#include "state/save-state.hpp"

namespace ks700 {

bool Session::KeyDown(std::uint32_t vk) const {
  return vk < down_.size() && down_[vk];
}

std::uint64_t Session::KeyDownSince(std::uint32_t vk) const {
  return vk < down_.size() ? down_since_[vk] : 0;
}

bool Session::SaveState(std::vector<std::uint8_t>& bytes, std::u16string& message) {
  // What compiled statements keep to be written later is written first: the ends of a
  // run of compiled ticks, and the last word, which the plain path leaves written out.
  compiled::SettleEvaluatorState(*machine_);
  eval::MaterialiseWord(*machine_);
  state::SessionRecord r;
  r.ticks = ticks_run_;
  r.shift = held_.shift;
  r.ctrl = held_.ctrl;
  r.alt = held_.alt;
  for (std::size_t vk = 0; vk < down_.size(); ++vk) {
    if (down_[vk]) r.down[vk / 8] |= static_cast<std::uint8_t>(1u << (vk % 8));
    if (pressed_since_[vk]) r.pressed_since[vk / 8] |= static_cast<std::uint8_t>(1u << (vk % 8));
    r.down_since[vk] = down_[vk] ? down_since_[vk] : 0;
  }
  r.overdrive = overdrive_;
  r.configured_interval = ConfiguredInterval();
  r.note_on = note_on_;
  r.note_tick = note_tick_;
  r.sheet_name.assign(View(screen_->SkinName));
  const auto& text = machine_->store.ListingText;
  if (passed_break_ != nullptr && !text.empty() && passed_break_ >= text.data() &&
      passed_break_ < text.data() + text.size())
    r.passed_break = static_cast<std::uint32_t>(passed_break_ - text.data()) + 1;
  return state::WriteState(*machine_, r, listing_path_, bytes, message);
}

bool Session::SaveStateFile(std::u16string_view path, std::u16string& message) {
  std::vector<std::uint8_t> bytes;
  if (!SaveState(bytes, message)) return false;
  std::ofstream out(ToUtf8(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out.fail()) {
    message = u"The save state cannot be written to " + std::u16string(path) + u".";
    return false;
  }
  return true;
}

bool Session::LoadStateFile(std::u16string_view path, std::u16string& message, bool keep_listing) {
  std::vector<std::uint8_t> bytes;
  if (!platform_.ReadFile(path, bytes)) {
    message = u"The save state " + std::u16string(path) + u" cannot be read.";
    return false;
  }
  return LoadState(bytes, message, keep_listing);
}

bool Session::LoadState(std::span<const std::uint8_t> bytes, std::u16string& message,
                        bool keep_listing) {
  if (!TakeState(bytes, message, keep_listing)) return false;
  ForgetRecordedAfterNow();
  return true;
}

// The listing comes first: the one loaded now when its text is the state's, else the
// file the state names when its text is. The records are read into a new machine over
// that listing, and the session's own fields follow only once they all read.
bool Session::TakeState(std::span<const std::uint8_t> bytes, std::u16string& message,
                        bool keep_listing, bool quiet) {
  state::Header header;
  if (!state::ReadHeader(bytes, header, message)) return false;
  auto fresh = std::make_unique<Machine>(EngineHost());
  auto& store = fresh->store;
  for (int i = 0; i < kKeywordBuckets; ++i) store.KeywordTable[i] = machine_->store.KeywordTable[i];
  for (int i = 0; i < kDisplacedKeywords; ++i)
    store.DisplacedKeywords[i] = machine_->store.DisplacedKeywords[i];
  fresh->compiled_statements = machine_->compiled_statements;
  bool same_listing = false;
  if (header.has_listing) {
    std::u16string text;
    same_listing = HasListing() && state::ListingHash(*machine_) == header.listing_hash;
    if (same_listing) {
      text.assign(state::ListingUnits(*machine_));
    } else if (keep_listing && HasListing()) {
      message = u"The save state belongs to another listing text than " + listing_path_ +
                u" (it was saved with " + header.listing_path + u").";
      return false;
    } else {
      std::vector<std::uint8_t> file;
      if (header.listing_path.empty() || !platform_.ReadFile(header.listing_path, file)) {
        message =
            u"The save state belongs to another listing text, and the listing it "
            u"names cannot be read: " +
            header.listing_path;
        return false;
      }
      text = DecodeListingBytes(file);
      if (state::TextHash(text) != header.listing_hash) {
        message = u"The save state belongs to another listing text than " +
                  (HasListing() ? listing_path_ : header.listing_path) + u".";
        return false;
      }
    }
    if (engine::LoadProgram(*fresh, text) != 1) {
      message = u"The listing of the save state does not load: " + header.listing_path;
      return false;
    }
  }
  state::SessionRecord r;
  if (!state::ReadState(bytes, *fresh, r, message)) return false;

  // Everything read: the new machine takes over. A quiet load (a step back's snapshot)
  // leaves the host to the caller.
  if (!quiet) DropHistory();
  if (note_on_ && !muted_ && !quiet) {
    platform_.StopSound();
    pending_.sound_stopped = true;
  }
  const bool trace_was_on = machine_->engine.TraceOn;
  machine_ = std::move(fresh);
  if (header.has_listing && !same_listing) {
    listing_path_ = header.listing_path;
    from_text_ = false;
    pending_.listing = true;
  } else if (!header.has_listing && !listing_path_.empty()) {
    listing_path_.clear();
    pending_.listing = true;
  }
  ticks_run_ = r.ticks;
  typed_ahead_.clear();  // keys typed for the moment left
  last_press_tick_ = ~std::uint64_t{0};
  passed_break_ =
      r.passed_break == 0 ? nullptr : machine_->store.ListingText.data() + (r.passed_break - 1);
  held_ = {r.shift, r.ctrl, r.alt};
  for (std::size_t vk = 0; vk < down_.size(); ++vk) {
    down_[vk] = (r.down[vk / 8] >> (vk % 8)) & 1;
    pressed_since_[vk] = (r.pressed_since[vk / 8] >> (vk % 8)) & 1;
    down_since_[vk] = r.down_since[vk];
  }
  const int interval_before = TickInterval();
  overdrive_ = r.overdrive;
  saved_interval_ = r.configured_interval;
  if (TickInterval() != interval_before) pending_.interval = true;
  note_on_ = r.note_on;
  note_ = note_on_ ? std::span<const std::uint8_t>(machine_->builtins.SoundImage)
                   : std::span<const std::uint8_t>();
  note_tick_ = r.note_tick;
  if (note_on_ && !muted_ && Sounding() && !quiet) {
    platform_.PlaySound(note_);
    pending_.sound_started = true;
  }
  if (r.sheet_name.empty())
    ResetSheet();
  else
    screen::LoadNamedSkin(*screen_, {machine_->settings, EngineHost(), listing_path_},
                          r.sheet_name);
  // The front end opens or closes its trace window after the call, as after BREAK.
  if (machine_->engine.TraceOn != trace_was_on && !quiet) pending_.trace_toggle = true;
  first_check_ = true;
  lcd_stale_ = true;
  pending_.lcd = true;
  pending_any_ = true;
  return true;
}

}  // namespace ks700
