// FluidSynth loaded at run time: the real library, and the real failures of loading one that is
// missing or is not FluidSynth.
#include "audio/FluidLibrary.h"
#include "audio/MediaPlayer.h"
#include "audio/NoFluidSynth.h"
#include "support/MidiWriter.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using audio::FluidLibrary;

TEST(FluidLibraryTest, LoadsFluidSynthOnceWithEveryFunction)
{
    const FluidLibrary& fl = FluidLibrary::load(FluidLibrary::kDefaultName);
    EXPECT_EQ(&fl, &FluidLibrary::load(FluidLibrary::kDefaultName)) << "loaded once, kept for the run";
#define TOVANTA_EXPECT_RESOLVED(function) EXPECT_NE(fl.function, nullptr) << #function;
    TOVANTA_FLUID_FUNCTIONS(TOVANTA_EXPECT_RESOLVED)
#undef TOVANTA_EXPECT_RESOLVED
    // A call through the table reaches the real library.
    fluid_settings_t* settings = fl.new_fluid_settings();
    ASSERT_NE(settings, nullptr);
    double rate = 0;
    EXPECT_EQ(fl.fluid_settings_getnum(settings, "synth.sample-rate", &rate), FLUID_OK);
    EXPECT_GT(rate, 0);
    fl.delete_fluid_settings(settings);
}

TEST(FluidLibraryTest, ALibraryThatCannotServeIsNoFluidSynth)
{
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"/nonexistent/libfluidsynth.so.3", "which cannot be loaded"},
        {"libtovanta-no-such-library.so.1", "which cannot be loaded"},
        {"libm.so.6", "lacks fluid_set_log_function"}, // loads, but is not FluidSynth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            FluidLibrary::load(c.name);
            ADD_FAILURE() << "loaded";
        } catch (const audio::NoFluidSynth& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.name), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

// A player kept in a static object, made before FluidSynth is first loaded, is destroyed at exit
// after everything static that the loading made: the library must still be there for it. (The
// sanitizer build sees the use after free that the plain build may not.)
TEST(FluidLibraryDeathTest, OutlivesAPlayerDestroyedAtExit)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string tune =
        (std::filesystem::temp_directory_path() / ("tovanta-exit-" + std::to_string(::getpid()) + ".mid")).string();
    testing_support::MidiWriter::writeFile(tune, testing_support::MidiWriter::shortTune());
    EXPECT_EXIT(
        {
            static audio::MediaPlayer player([](std::function<void()>) {}, audio::Output::Silent);
            player.setFileName(tune);
            player.open();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    std::filesystem::remove(tune);
}

} // namespace
