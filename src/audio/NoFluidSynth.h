#pragma once
#include "audio/NoSoundOutput.h"

namespace audio {

// FluidSynth itself cannot be loaded on this machine: like a machine without a sound output,
// no tune can ever play, so the music goes off quietly; the note says what is missing.
class NoFluidSynth : public NoSoundOutput {
public:
    using NoSoundOutput::NoSoundOutput;
};

} // namespace audio
