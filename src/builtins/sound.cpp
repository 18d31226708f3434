// Sound: the note period table, the WAV image of one note, PlayNote, and the BEEP and
// BEEPS statements. The image lives in BuiltinState::SoundImage, whose capacity is
// taken once for the longest note, so later notes never allocate.
#include "builtins/sound.hpp"

#include <array>
#include <span>

#include "eval/evaluator.hpp"
#include "eval/values.hpp"
#include "machine/errors.hpp"

namespace ks700::builtins {

namespace {

// The period constants of the twelve semitones: shifted right by the octave and divided
// by 221184 they give the half period in samples. Neighbours differ by 2^(1/12).
constexpr std::array<std::uint32_t, 12> kNotePeriodTable = {
    525326924, 495842589, 468013083, 441745527, 416952256, 393550524,
    371462230, 350613657, 330935225, 312361258, 294829768, 278282244,
};
static_assert(kNotePeriodTable.size() == 12);

constexpr std::uint32_t kPeriodDivisor = 3538944;  // 221184 * 16
constexpr std::uint32_t kMinimumSamples = 2205;    // 50 ms: the loop repeats at least this
constexpr std::size_t kAllocationSlack = 172 - kWavHeaderBytes;  // the image is d + 172

struct NoteShape {
  std::uint32_t half_period;  // samples of each half wave
  std::uint32_t periods;
  constexpr std::uint32_t DataSize() const { return 2 * half_period * periods; }
};

constexpr NoteShape ShapeOf(int octave, int scale) {
  const int n = scale + 12 * octave + 10;
  const int q = n / 12, r = n % 12;
  std::uint32_t h = static_cast<std::uint32_t>(
      (static_cast<std::uint64_t>(kNotePeriodTable[r] >> q) * 16) / kPeriodDivisor);
  if (h == 0) h = 1;  // no note of octaves 1 to 8 comes this high
  return NoteShape{h, kMinimumSamples / (2 * h) + 1};
}

static_assert(ShapeOf(1, 0).half_period == 666 && ShapeOf(1, 0).periods == 2);
static_assert(ShapeOf(8, 11).half_period == 2 && ShapeOf(8, 11).periods == 552);
// Octave 1 already shifts once, so the product by 16 never needs more than 32 bits.
static_assert(static_cast<std::uint64_t>(kNotePeriodTable[0] >> 1) * 16 < (1ull << 32));

constexpr std::uint32_t LongestData() {
  std::uint32_t longest = 0;
  for (int octave = 1; octave <= 8; ++octave)
    for (int scale = 0; scale < 12; ++scale)
      if (ShapeOf(octave, scale).DataSize() > longest) longest = ShapeOf(octave, scale).DataSize();
  return longest;
}
constexpr std::size_t kLongestImage = LongestData() + kWavHeaderBytes + kAllocationSlack;

using WavHeader = std::array<std::uint8_t, kWavHeaderBytes>;

constexpr void Put32(WavHeader& out, std::size_t offset, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
constexpr void Put16(WavHeader& out, std::size_t offset, std::uint16_t v) {
  out[offset] = static_cast<std::uint8_t>(v);
  out[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}
constexpr void PutTag(WavHeader& out, std::size_t offset, const char (&tag)[5]) {
  for (std::size_t i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>(tag[i]);
}

// RIFF/WAVE with one "fmt " chunk (PCM, mono, 44100 Hz, 8 bits) and the "data" chunk;
// the two size fields, at 4 and 40, are written per image.
constexpr WavHeader MakeWavTemplate() {
  WavHeader h{};
  PutTag(h, 0, "RIFF");
  Put32(h, 4, 36);
  PutTag(h, 8, "WAVE");
  PutTag(h, 12, "fmt ");
  Put32(h, 16, 16);           // format chunk size
  Put16(h, 20, 1);            // PCM
  Put16(h, 22, 1);            // mono
  Put32(h, 24, kSampleRate);  // samples per second
  Put32(h, 28, kSampleRate);  // bytes per second
  Put16(h, 32, 1);            // block align
  Put16(h, 34, 8);            // bits per sample
  PutTag(h, 36, "data");
  Put32(h, 40, 0);
  return h;
}
constexpr WavHeader kWavTemplate = MakeWavTemplate();
static_assert(kWavTemplate.size() == 44);
static_assert(kWavTemplate[0] == 'R' && kWavTemplate[36] == 'd' && kWavTemplate[34] == 8);
static_assert(kWavTemplate[24] == 0x44 && kWavTemplate[25] == 0xAC);  // 44100 = 0xAC44

void FillSquareWave(std::uint8_t* data, NoteShape shape, int volume) {
  if (volume < 0) volume = 0;
  if (volume > 10) volume = 10;
  const auto high = static_cast<std::uint8_t>(kSilentSample + 64 * volume / 10);
  for (std::uint32_t p = 0; p < shape.periods; ++p) {
    for (std::uint32_t i = 0; i < shape.half_period; ++i) *data++ = high;
    for (std::uint32_t i = 0; i < shape.half_period; ++i) *data++ = kSilentSample;
  }
}

// The three checked numbers of BEEPS: a numeric item, or the unexpected-item error.
bool NumericItem(Machine& m) {
  const int type = m.eval.CurrentItem.type;
  if (type == item::kNumber || type == item::kNumericVariable) return true;
  eval::ReportUnexpected(m, m.eval.CurrentToken);
  return false;
}

bool Comma(Machine& m) {
  if (m.eval.CurrentToken == u',') return true;
  ReportError(m, error::kRange, msg::kBeepsNeedsArguments);
  return false;
}

// Whole part after six-decimal rounding, within the 32-bit range PlayNote takes.
int WholePart(double v) {
  long long n = eval::TruncateRounded(v);
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<int>(n);
}

}  // namespace

void PlayNote(Machine& m, int octave, int scale, int length) {
  auto& b = m.builtins;
  if (scale != -1) {  // a rest leaves whatever sounds alone
    const NoteShape shape = ShapeOf(octave, scale);
    const std::uint32_t d = shape.DataSize();
    if (b.SoundImage.empty())
      b.SoundImage.reserve(kLongestImage);
    else
      m.host->StopSound();
    b.SoundImage.assign(d + kWavHeaderBytes + kAllocationSlack, 0);
    WriteWavHeader(b.SoundImage.data(), d);
    FillSquareWave(b.SoundImage.data() + kWavHeaderBytes, shape, m.settings.BeepVolume);
    m.host->PlaySound(std::span<const std::uint8_t>(b.SoundImage.data(), kWavHeaderBytes + d));
  }
  const int interval = m.settings.TickInterval > 0 ? m.settings.TickInterval : 1;
  b.SoundTicks = length > interval ? length / interval : 1;
}

void BeepStatement(Machine& m) {
  double x = eval::EvaluateRelation(m);
  if (ErrorPending(m)) return;
  const int t = m.eval.CurrentToken;
  const int type = m.eval.CurrentItem.type;
  if (t != token::kEndOfLine && t != token::kEndOfStatement && type != item::kNumber &&
      type != item::kNumericVariable) {
    eval::ReportUnexpected(m, t);
    return;
  }
  if (!(x >= 0 && x <= 1)) {
    ReportError(m, error::kRange, msg::kBeepArgumentRange);
    return;
  }
  if (x >= 1)
    PlayNote(m, 8, 2, 100);
  else
    PlayNote(m, 5, 10, 100);
  m.builtins.BeepWait = 1;
}

void BeepsStatement(Machine& m) {
  auto& item = m.eval.CurrentItem;
  item.type = item::kNone;
  double v = eval::EvaluateRelation(m);
  if (ErrorPending(m) || !NumericItem(m)) return;
  if (!(v >= 1 && v <= 8)) {
    ReportError(m, error::kRange, msg::kOctaveRange);
    return;
  }
  const int octave = WholePart(v);
  if (!Comma(m)) return;
  item.type = item::kNone;
  v = eval::EvaluateSum(m);
  if (ErrorPending(m) || !NumericItem(m)) return;
  if (!(v >= -1 && v <= 11)) {
    ReportError(m, error::kRange, msg::kNoteRange);
    return;
  }
  const int scale = WholePart(v);
  if (!Comma(m)) return;
  item.type = item::kNone;
  v = eval::EvaluateSum(m);
  if (ErrorPending(m) || !NumericItem(m)) return;
  int length = WholePart(v);
  if (length < 5) length = 5;
  PlayNote(m, octave, scale, length);
}

void StopSound(Machine& m) {
  if (!m.builtins.SoundImage.empty()) m.host->StopSound();
}

}  // namespace ks700::builtins

namespace ks700 {

void WriteWavHeader(std::uint8_t* out, std::uint32_t data_size) {
  builtins::WavHeader h = builtins::kWavTemplate;
  builtins::Put32(h, 4, data_size + 36);
  builtins::Put32(h, 40, data_size);
  for (std::size_t i = 0; i < kWavHeaderBytes; ++i) out[i] = h[i];
}

}  // namespace ks700
