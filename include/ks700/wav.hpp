// The WAV images the system plays: 8-bit mono PCM. The same layout serves the runner's
// recording of a whole run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ks700 {

inline constexpr int kSampleRate = 44100;  // 8-bit mono: one byte per sample
inline constexpr std::size_t kWavHeaderBytes = 44;
inline constexpr std::uint8_t kSilentSample = 128;

// Writes the 44-byte header of an 8-bit mono PCM image of `data_size` sample bytes.
void WriteWavHeader(std::uint8_t* out, std::uint32_t data_size);

}  // namespace ks700
