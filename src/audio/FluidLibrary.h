#pragma once
#include <fluidsynth.h>
#include <string>

namespace audio {

// Every FluidSynth function the player calls. The program is built against FluidSynth's headers
// only and never linked to the library: a puzzle must start on a machine without FluidSynth.
#define TOVANTA_FLUID_FUNCTIONS(X)                                                                  \
    X(fluid_set_log_function)                                                                        \
    X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setint) X(fluid_settings_setnum) \
    X(fluid_settings_setstr) X(fluid_settings_getnum) X(fluid_settings_foreach_option)               \
    X(new_fluid_synth) X(delete_fluid_synth) X(fluid_is_soundfont) X(fluid_synth_sfload)             \
    X(fluid_synth_count_midi_channels) X(fluid_synth_cc) X(fluid_synth_all_notes_off)                \
    X(fluid_synth_all_sounds_off) X(fluid_synth_system_reset) X(fluid_synth_write_float)             \
    X(new_fluid_player) X(delete_fluid_player) X(fluid_player_add_mem) X(fluid_player_play)          \
    X(fluid_player_stop) X(fluid_player_get_status) X(fluid_player_get_total_ticks)                  \
    X(fluid_player_get_current_tick)                                                                 \
    X(new_fluid_audio_driver2) X(delete_fluid_audio_driver)

// FluidSynth, loaded at run time: each member is the library's function of the same name.
// A library is loaded once and stays loaded for the rest of the run (its threads and global
// state must not be pulled out from under it), so a reference to it never dangles.
class FluidLibrary {
public:
    // The library's soname in FluidSynth 2.x, on every distribution.
    static constexpr const char* kDefaultName = "libfluidsynth.so.3";

    // The library that TOVANTA_FLUIDSYNTH names (a file name or a path), or kDefaultName.
    // Throws NoFluidSynth when it cannot be loaded or lacks a function.
    static const FluidLibrary& load();
    static const FluidLibrary& load(const std::string& name);

#define TOVANTA_FLUID_MEMBER(function) decltype(&::function) function = nullptr;
    TOVANTA_FLUID_FUNCTIONS(TOVANTA_FLUID_MEMBER)
#undef TOVANTA_FLUID_MEMBER

private:
    FluidLibrary() = default;
    static FluidLibrary open(const std::string& name);
    void quietLog() const;
};

} // namespace audio
