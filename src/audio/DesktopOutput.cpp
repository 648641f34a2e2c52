#include "audio/DesktopOutput.h"
#include "audio/FluidLibrary.h"
#include "audio/NoSoundOutput.h"
#include "audio/Sequencer.h"
#include <algorithm>
#include <vector>

namespace audio {

namespace {

// In the order of preference: the desktop's sound server first, the bare device last.
const char* const kDrivers[] = {"pipewire", "pulseaudio", "alsa"};

std::vector<std::string> availableDrivers(const FluidLibrary& fl, fluid_settings_t* settings)
{
    std::vector<std::string> names;
    fl.fluid_settings_foreach_option(settings, "audio.driver", &names, [](void* data, const char*, const char* option) {
        static_cast<std::vector<std::string>*>(data)->push_back(option);
    });
    return names;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : name == names.back() ? " or " : ", ") + name;
    return text;
}

// A tune in the background needs no quick answer from the output, and every period is a
// wake-up of the sound threads: periods of 4096 frames (93 ms at 44.1 kHz) keep a playing tune
// at a few hundredths of a core where FluidSynth's 64 frames take a third of one.
constexpr int kPeriodFrames = 4096;
constexpr int kPeriods = 2;

double sampleRateOf(const Sequencer& sequencer)
{
    double rate = 44100.0;
    sequencer.fluid().fluid_settings_getnum(sequencer.settings(), "synth.sample-rate", &rate);
    return rate;
}

} // namespace

int DesktopOutput::render(void* data, int frames, int, float*[], int nout, float* out[])
{
    if (nout < 1)
        return FLUID_FAILED;
    auto* self = static_cast<DesktopOutput*>(data);
    self->m_sequencer.render(frames, out[0], nout > 1 ? out[1] : out[0]);
    self->m_pacer.rendered(frames);
    return FLUID_OK;
}

DesktopOutput::DesktopOutput(Sequencer& sequencer)
    : m_sequencer(sequencer)
    , m_pacer(sampleRateOf(sequencer))
{
    const FluidLibrary& fl = sequencer.fluid();
    fluid_settings_t* settings = sequencer.settings();
    fl.fluid_settings_setint(settings, "audio.period-size", kPeriodFrames);
    fl.fluid_settings_setint(settings, "audio.periods", kPeriods);
    std::vector<std::string> available = availableDrivers(fl, settings);
    std::vector<std::string> tried;
    for (const char* name : kDrivers) {
        if (std::find(available.begin(), available.end(), name) == available.end())
            continue;
        fl.fluid_settings_setstr(settings, "audio.driver", name);
        m_driver = fl.new_fluid_audio_driver2(settings, render, this);
        if (m_driver) {
            m_name = name;
            return;
        }
        tried.push_back(name);
    }
    if (tried.empty())
        throw NoSoundOutput("No sound output is available: this FluidSynth has no pipewire, pulseaudio or alsa driver.");
    throw NoSoundOutput("No sound output is available: " + joined(tried) + " could not be opened.");
}

DesktopOutput::~DesktopOutput()
{
    m_sequencer.fluid().delete_fluid_audio_driver(m_driver);
}

} // namespace audio
