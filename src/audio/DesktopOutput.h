#pragma once
#include "audio/RenderPacer.h"
#include "audio/SoundOutput.h"
#include <fluidsynth/types.h>

namespace audio {

class Sequencer;

// The desktop's sound system through a FluidSynth audio driver: PipeWire, PulseAudio or ALSA,
// the first of these that this FluidSynth has and that opens. The driver's thread renders
// through Sequencer::render, under the sequencer's lock, paced by the clock when the output
// takes samples faster than it plays them.
class DesktopOutput : public SoundOutput {
public:
    // Throws NoSoundOutput "No sound output is available: ..." when none opens.
    explicit DesktopOutput(Sequencer& sequencer);
    ~DesktopOutput() override;
    DesktopOutput(const DesktopOutput&) = delete;
    DesktopOutput& operator=(const DesktopOutput&) = delete;

    const std::string& name() const override { return m_name; }

private:
    static int render(void* data, int frames, int, float*[], int nout, float* out[]);

    Sequencer& m_sequencer;
    RenderPacer m_pacer;
    fluid_audio_driver_t* m_driver = nullptr;
    std::string m_name;
};

} // namespace audio
