#include "audio/Sequencer.h"
#include "audio/FluidLibrary.h"
#include "base/DeviceError.h"
#include <algorithm>
#include <cmath>

namespace audio {

namespace {

float blockPeak(const float* left, const float* right, int frames)
{
    float peak = 0.0f;
    for (int i = 0; i < frames; ++i)
        peak = std::max({peak, std::fabs(left[i]), std::fabs(right[i])});
    return peak;
}

// Lets every note ring out through its release, pedals included, so nothing hangs on after
// a tune that forgot its note-offs.
void releaseAll(const FluidLibrary& fl, fluid_synth_t* synth)
{
    constexpr int kSustain = 64, kSostenuto = 66;
    for (int chan = 0, n = fl.fluid_synth_count_midi_channels(synth); chan < n; ++chan) {
        fl.fluid_synth_cc(synth, chan, kSustain, 0);
        fl.fluid_synth_cc(synth, chan, kSostenuto, 0);
    }
    fl.fluid_synth_all_notes_off(synth, -1);
}

} // namespace

Sequencer::Sequencer(const std::string& soundFont, double sampleRate, EndHandler onEnd)
    : m_soundFont(soundFont)
    , m_sampleRate(sampleRate)
    , m_onEnd(std::move(onEnd))
    , m_fl(FluidLibrary::load())
    , m_settings(nullptr, m_fl.delete_fluid_settings)
    , m_synth(nullptr, m_fl.delete_fluid_synth)
    , m_player(nullptr, m_fl.delete_fluid_player)
{
    m_settings.reset(m_fl.new_fluid_settings());
    if (!m_settings || m_fl.fluid_settings_setnum(m_settings.get(), "synth.sample-rate", sampleRate) != FLUID_OK)
        throw base::DeviceError("The synthesizer for the music cannot be started.");
    // Each playing starts from a reset of its own; at the end the last notes are released
    // (releaseAll) rather than cut off.
    m_fl.fluid_settings_setint(m_settings.get(), "player.reset-synth", 0);
    // FluidSynth's default leaves a General MIDI tune very quiet next to other programs' sound.
    m_fl.fluid_settings_setnum(m_settings.get(), "synth.gain", 0.5);
    m_synth.reset(m_fl.new_fluid_synth(m_settings.get()));
    if (!m_synth)
        throw base::DeviceError("The synthesizer for the music cannot be started.");
    if (!m_fl.fluid_is_soundfont(soundFont.c_str()) || m_fl.fluid_synth_sfload(m_synth.get(), soundFont.c_str(), 1) == FLUID_FAILED)
        throw base::DeviceError("The SoundFont " + soundFont + " cannot be loaded.");
}

Sequencer::~Sequencer() = default;

void Sequencer::dropPlayer()
{
    m_armed = false;
    m_player.reset();
}

void Sequencer::load(std::vector<std::uint8_t> tune)
{
    std::lock_guard lock(m_mutex);
    dropPlayer();
    m_fl.fluid_synth_all_sounds_off(m_synth.get(), -1);
    m_tune = std::move(tune);
    m_peak.store(0.0f, std::memory_order_relaxed);
}

void Sequencer::unload()
{
    load({});
}

bool Sequencer::start(unsigned playing)
{
    std::lock_guard lock(m_mutex);
    dropPlayer();
    if (m_tune.empty())
        return false;
    m_player.reset(m_fl.new_fluid_player(m_synth.get()));
    if (!m_player || m_fl.fluid_player_add_mem(m_player.get(), m_tune.data(), m_tune.size()) != FLUID_OK) {
        dropPlayer();
        return false;
    }
    m_fl.fluid_synth_system_reset(m_synth.get());
    if (m_fl.fluid_player_play(m_player.get()) != FLUID_OK) {
        dropPlayer();
        return false;
    }
    m_armed = true;
    m_playing = playing;
    m_endTick = 0;
    return true;
}

void Sequencer::halt()
{
    std::lock_guard lock(m_mutex);
    m_armed = false;
    if (m_player)
        m_fl.fluid_player_stop(m_player.get());
    m_fl.fluid_synth_all_sounds_off(m_synth.get(), -1);
}

// A playing completes with its last event, as a MIDI sequencer's does. FluidSynth's player goes
// on for up to a few seconds more while the notes fade, which would put a pause into the loop.
bool Sequencer::reachedEnd()
{
    fluid_player_t* player = m_player.get();
    if (m_fl.fluid_player_get_status(player) == FLUID_PLAYER_DONE)
        return true;
    if (m_endTick <= 0) // the player reads the tune on its first tick
        m_endTick = m_fl.fluid_player_get_total_ticks(player);
    return m_endTick > 0 && m_fl.fluid_player_get_current_tick(player) >= m_endTick;
}

bool Sequencer::playing() const
{
    std::lock_guard lock(m_mutex);
    return m_player && m_fl.fluid_player_get_status(m_player.get()) == FLUID_PLAYER_PLAYING;
}

void Sequencer::render(int frames, float* left, float* right)
{
    bool ended = false;
    unsigned playing = 0;
    {
        std::lock_guard lock(m_mutex);
        m_fl.fluid_synth_write_float(m_synth.get(), frames, left, 0, 1, right, 0, 1);
        if (m_armed && reachedEnd()) {
            m_fl.fluid_player_stop(m_player.get());
            releaseAll(m_fl, m_synth.get());
            m_armed = false;
            ended = true;
            playing = m_playing;
        }
    }
    // Only the rendering thread raises the peak; load() lowers it between playings.
    float peak = blockPeak(left, right, frames);
    if (peak > m_peak.load(std::memory_order_relaxed))
        m_peak.store(peak, std::memory_order_relaxed);
    if (ended && m_onEnd)
        m_onEnd(playing);
}

} // namespace audio
