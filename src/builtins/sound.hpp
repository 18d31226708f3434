// Sound: BEEP and BEEPS build a square-wave WAV image and hand it to the host to loop;
// the tick counts SoundTicks down and stops the sound. The WAV layout is shared with
// the runner's recording of a whole run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/machine.hpp"

namespace ks700::builtins {

inline constexpr int kSampleRate = 44100;  // 8-bit mono: one byte per sample
inline constexpr std::size_t kWavHeaderBytes = 44;
inline constexpr std::uint8_t kSilentSample = 128;

// Writes the 44-byte header of an 8-bit mono PCM image of `data_size` sample bytes.
void WriteWavHeader(std::uint8_t* out, std::uint32_t data_size);

// One note (scale 0 to 11, octave 1 to 8) or a rest (scale -1) of `length` ms.
void PlayNote(Machine& m, int octave, int scale, int length);

void BeepStatement(Machine& m);
void BeepsStatement(Machine& m);
void StopSound(Machine& m);  // stops what plays, when a sound image exists

}  // namespace ks700::builtins
