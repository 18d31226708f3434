// Sound: BEEP and BEEPS build a square-wave WAV image and hand it to the host; the tick
// counts SoundTicks down and stops the sound.
#pragma once

#include "machine/machine.hpp"

namespace ks700::builtins {

void BeepStatement(Machine& m);
void BeepsStatement(Machine& m);
void StopSound(Machine& m);  // stops what plays, when a sound image exists

}  // namespace ks700::builtins
