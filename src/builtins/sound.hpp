// Sound: BEEP and BEEPS build a square-wave WAV image and hand it to the host to loop;
// the tick counts SoundTicks down and stops the sound. The WAV layout is shared with
// the runner's recording of a whole run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ks700/wav.hpp"
#include "machine/machine.hpp"

namespace ks700::builtins {

// The WAV layout and WriteWavHeader: in ks700/wav.hpp.

// One note (scale 0 to 11, octave 1 to 8) or a rest (scale -1) of `length` ms.
void PlayNote(Machine& m, int octave, int scale, int length);

void BeepStatement(Machine& m);
void BeepsStatement(Machine& m);
void StopSound(Machine& m);  // stops what plays, when a sound image exists

}  // namespace ks700::builtins
