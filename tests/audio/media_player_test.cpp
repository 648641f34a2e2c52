// The media player on real FluidSynth: offline rendering, the open, play and stop rules, and
// the completion notice's way to the user-interface thread.
#include "audio/MediaPlayer.h"
#include "audio/SoundFont.h"
#include "support/AudioTestAccess.h"
#include "support/MidiWriter.h"
#include <gtest/gtest.h>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

using audio::AudioTestAccess;
using audio::MediaPlayer;
using audio::Mode;
using testing_support::MidiWriter;
using namespace std::chrono_literals;

// Stands in for the user-interface thread's event queue: the audio side posts into it from
// its own thread, the test thread runs what was posted.
class PostQueue {
public:
    MediaPlayer::Poster poster()
    {
        return [this](std::function<void()> job) {
            std::lock_guard lock(m_mutex);
            m_posterThread = std::this_thread::get_id();
            m_jobs.push_back(std::move(job));
            m_posted.notify_all();
        };
    }

    bool waitForPosts(std::size_t count, std::chrono::milliseconds timeout = 5000ms)
    {
        std::unique_lock lock(m_mutex);
        return m_posted.wait_for(lock, timeout, [&] { return m_jobs.size() >= count; });
    }

    // The thread that posted last.
    std::thread::id posterThread()
    {
        std::lock_guard lock(m_mutex);
        return m_posterThread;
    }

    std::size_t pending()
    {
        std::lock_guard lock(m_mutex);
        return m_jobs.size();
    }

    // Runs everything posted so far on the calling thread.
    void drain()
    {
        std::deque<std::function<void()>> jobs;
        {
            std::lock_guard lock(m_mutex);
            jobs.swap(m_jobs);
        }
        for (auto& job : jobs)
            job();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_jobs;
    std::thread::id m_posterThread;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class MediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = std::filesystem::temp_directory_path() /
                   ("tovanta-player-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_folder);
        m_tune = write("tune.mid", MidiWriter::shortTune());
        m_blip = write("blip.mid", MidiWriter().note(0, 72, 100, 19).bytes()); // a tenth of a second
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::string path = (m_folder / name).string();
        MidiWriter::writeFile(path, bytes);
        return path;
    }

    // A player on the silent output with a tune opened, recording its notices.
    std::unique_ptr<MediaPlayer> openSilent(const std::string& path)
    {
        auto player = std::make_unique<MediaPlayer>(m_queue.poster(), audio::Output::Silent);
        player->setFileName(path);
        player->open();
        MediaPlayer* raw = player.get();
        player->onNotify = [this, raw] {
            m_noticeThreads.push_back(std::this_thread::get_id());
            m_noticeModes.push_back(raw->mode());
        };
        return player;
    }

    // open fails with a DeviceError whose message holds part, and leaves the player not open.
    static void expectOpenFails(MediaPlayer& player, const std::string& part)
    {
        try {
            player.open();
            ADD_FAILURE() << "Open succeeded";
        } catch (const base::DeviceError& e) {
            EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
        EXPECT_EQ(player.mode(), Mode::NotReady);
    }

    std::string m_tune; // half a second
    std::string m_blip; // for tests that wait for the end
    PostQueue m_queue; // before any player: the players' audio threads post into it
    std::vector<std::thread::id> m_noticeThreads;
    std::vector<Mode> m_noticeModes;

private:
    std::filesystem::path m_folder;
};

struct Level {
    float peak = 0;
    double rms = 0;
};

Level measure(const std::vector<float>& samples, std::size_t from, std::size_t to)
{
    Level level;
    to = std::min(to, samples.size());
    for (std::size_t i = from; i < to; ++i) {
        level.peak = std::max(level.peak, std::fabs(samples[i]));
        level.rms += double(samples[i]) * samples[i];
    }
    level.rms = to > from ? std::sqrt(level.rms / double(to - from)) : 0.0;
    return level;
}

// The tune's notes come out of FluidSynth as real sound; a tune of rests, as silence.
TEST_F(MediaPlayerTest, RendersTheTuneToAudibleSoundAndRestsToSilence)
{
    const std::string soundFont = audio::findSoundFont();
    std::string rests = write("rests.mid", MidiWriter().program(0, 0).raw(96, {0xB0, 7, 100}).bytes());
    struct Case {
        std::string path;
        bool audible;
    } cases[] = {{m_tune, true}, {rests, false}};
    constexpr int kRate = 44100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<float> samples = AudioTestAccess::renderToBuffer(c.path, soundFont, kRate);
        ASSERT_GE(samples.size(), std::size_t(2 * kRate * 1.0)); // half a second and the tail
        Level notes = measure(samples, 0, 2 * kRate / 2);
        if (c.audible) {
            EXPECT_GT(notes.peak, 0.05f);
            EXPECT_GT(notes.rms, 0.005);
            EXPECT_LE(notes.peak, 1.0f);
        } else {
            EXPECT_LT(notes.peak, 1e-4f);
        }
    }
}

TEST_F(MediaPlayerTest, RenderStopsAtItsLimitForALongTune)
{
    std::string longTune = write("long.mid", MidiWriter().note(0, 60, 100, 96 * 600).bytes()); // five minutes
    std::vector<float> samples = AudioTestAccess::renderToBuffer(longTune, audio::findSoundFont(), 8000, 2.0);
    EXPECT_EQ(samples.size(), std::size_t(2 * 8000 * 2));
}

// SoundFont trouble is a device error at open(), with a message that says what to do.
TEST_F(MediaPlayerTest, OpenReportsAMissingOrBrokenSoundFont)
{
    struct Case {
        std::string soundFont;
        const char* message;
    } cases[] = {
        {"/nonexistent/tovanta.sf2", "named by TOVANTA_SOUNDFONT cannot be found"},
        {m_tune, "cannot be loaded"}, // a file, but no SoundFont
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundFont);
        ScopedEnv env("TOVANTA_SOUNDFONT", c.soundFont);
        MediaPlayer player(m_queue.poster(), audio::Output::Silent);
        player.setFileName(m_tune);
        expectOpenFails(player, c.message);
        EXPECT_THROW(AudioTestAccess::renderToBuffer(m_tune, c.soundFont, 22050), base::DeviceError);
    }
}

// Without FluidSynth a good tune fails as a missing sound output does (the music goes off
// quietly), before any SoundFont is looked for; a broken tune is still reported as broken.
// FluidSynth is hidden by naming a library that does not exist: its loading really fails.
TEST_F(MediaPlayerTest, OpenWithoutFluidSynthIsNoFluidSynthForAGoodTuneOnly)
{
    ScopedEnv hidden("TOVANTA_FLUIDSYNTH", "/nonexistent/libfluidsynth.so.3");
    ScopedEnv noSoundFont("TOVANTA_SOUNDFONT", "/nonexistent/tovanta.sf2");
    MediaPlayer player(m_queue.poster(), audio::Output::Desktop);
    player.setFileName(m_tune);
    try {
        player.open();
        ADD_FAILURE() << "Open succeeded";
    } catch (const audio::NoFluidSynth& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/libfluidsynth.so.3"), std::string::npos) << e.what();
    }
    EXPECT_EQ(player.mode(), Mode::NotReady);
    EXPECT_NO_THROW(player.stop());

    player.setFileName(write("bad.mid", {'M', 'T', 'h', 'd', 1, 2, 3}));
    try {
        player.open();
        ADD_FAILURE() << "Open succeeded";
    } catch (const audio::NoSoundOutput& e) {
        ADD_FAILURE() << "a broken tune taken for a missing FluidSynth: " << e.what();
    } catch (const base::DeviceError& e) {
        EXPECT_NE(std::string(e.what()).find("is not a MIDI file"), std::string::npos) << e.what();
    }
}

// A player that made its synthesizer ahead opens, plays and fails exactly as one that did not:
// what the preload met, open meets again and reports, and a synthesizer made for another
// SoundFont than the one open finds is not used.
TEST_F(MediaPlayerTest, APreloadedPlayerOpensAndFailsAsOneThatWasNot)
{
    struct Case {
        const char* name;
        std::string fluidSynth;      // TOVANTA_FLUIDSYNTH throughout; empty: the real library
        std::string soundFont;       // TOVANTA_SOUNDFONT while preloading; empty: the usual search
        std::string soundFontAtOpen; // TOVANTA_SOUNDFONT from then on; empty: unchanged
        const char* error;           // in open's message; nullptr: it opens and plays
    } cases[] = {
        {"a good tune", "", "", "", nullptr},
        {"no FluidSynth", "/nonexistent/libfluidsynth.so.3", "", "", "/nonexistent/libfluidsynth.so.3"},
        {"no SoundFont", "", "/nonexistent/tovanta.sf2", "", "cannot be found"},
        {"another SoundFont at open", "", "", m_tune, "cannot be loaded"}, // the tune is no SoundFont
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ScopedEnv> fluidSynth, soundFont, soundFontAtOpen;
        if (!c.fluidSynth.empty())
            fluidSynth.emplace("TOVANTA_FLUIDSYNTH", c.fluidSynth);
        if (!c.soundFont.empty())
            soundFont.emplace("TOVANTA_SOUNDFONT", c.soundFont);
        MediaPlayer player(m_queue.poster(), audio::Output::Silent);
        player.setFileName(m_blip);
        player.preload();
        AudioTestAccess::finishPreload(player); // the environment changes only once it is done
        if (!c.soundFontAtOpen.empty())
            soundFontAtOpen.emplace("TOVANTA_SOUNDFONT", c.soundFontAtOpen);
        if (c.error) {
            expectOpenFails(player, c.error);
            continue;
        }
        player.open();
        player.play();
        EXPECT_EQ(player.mode(), Mode::Playing);
        EXPECT_TRUE(m_queue.waitForPosts(1)) << "no completion notice";
        m_queue.drain();
        EXPECT_GT(AudioTestAccess::peakLevel(player), 0.05f);
    }
    // A player may go while its synthesizer is still being made.
    MediaPlayer leaving(m_queue.poster(), audio::Output::Silent);
    leaving.preload();
}

// A player that is not open has nothing to stop; play() only records its error.
TEST_F(MediaPlayerTest, StopAndPlayDoNotThrowWhenNotOpen)
{
    MediaPlayer never(m_queue.poster(), audio::Output::Silent);
    MediaPlayer failed(m_queue.poster(), audio::Output::Silent);
    failed.setFileName(write("bad.mid", {'M', 'T', 'h', 'd', 1, 2, 3}));
    EXPECT_THROW(failed.open(), base::DeviceError);
    MediaPlayer closed(m_queue.poster(), audio::Output::Silent);
    closed.setFileName(m_tune);
    closed.open();
    closed.close();
    for (MediaPlayer* player : {&never, &failed, &closed}) {
        EXPECT_EQ(player->mode(), Mode::NotReady);
        EXPECT_NO_THROW(player->stop());
        EXPECT_NO_THROW(player->play());
        EXPECT_EQ(AudioTestAccess::lastError(*player), "The music device is not open.");
        EXPECT_EQ(player->mode(), Mode::NotReady);
    }
}

TEST_F(MediaPlayerTest, OpenWithoutAFileNameThrows)
{
    MediaPlayer player(m_queue.poster(), audio::Output::Silent);
    EXPECT_EQ(AudioTestAccess::fileName(player), "");
    EXPECT_THROW(player.open(), base::DeviceError);
}

// A playing that ends posts one notice; it runs on the thread that drains the queue, not on
// the audio thread, and then the player is in the stopped mode.
TEST_F(MediaPlayerTest, CompletionNoticeReachesTheDrainingThread)
{
    auto player = openSilent(m_blip);
    EXPECT_EQ(player->mode(), Mode::Stopped);
    EXPECT_EQ(AudioTestAccess::outputName(*player), "silent");
    player->play();
    EXPECT_EQ(AudioTestAccess::lastError(*player), "");
    EXPECT_EQ(player->mode(), Mode::Playing);
    ASSERT_TRUE(m_queue.waitForPosts(1)) << "no completion notice";
    EXPECT_NE(m_queue.posterThread(), std::this_thread::get_id());
    EXPECT_TRUE(m_noticeThreads.empty()) << "onNotify ran before the queue was drained";
    m_queue.drain();
    ASSERT_EQ(m_noticeThreads.size(), 1u);
    EXPECT_EQ(m_noticeThreads[0], std::this_thread::get_id());
    EXPECT_EQ(m_noticeModes[0], Mode::Stopped);
    EXPECT_GT(AudioTestAccess::peakLevel(*player), 0.05f); // the output really got the tune's sound
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(m_queue.pending(), 0u) << "a second notice for one playing";
}

// The music's loop: each notice opens and plays again, from the beginning.
TEST_F(MediaPlayerTest, ReopeningFromTheNoticeRepeatsTheTune)
{
    auto player = openSilent(m_blip);
    MediaPlayer* raw = player.get();
    int repeats = 0;
    player->onNotify = [&] {
        if (raw->mode() == Mode::Stopped && ++repeats < 3) {
            raw->open();
            raw->play();
        }
    };
    player->play();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(m_queue.waitForPosts(1)) << "repeat " << i;
        m_queue.drain();
    }
    EXPECT_EQ(repeats, 3);
    EXPECT_EQ(player->mode(), Mode::Stopped);
}

// Play always starts from the beginning: again after an end, and anew while playing. Real time
// only runs late, so the end can never come sooner than the tune's length after the last play().
TEST_F(MediaPlayerTest, PlayStartsFromTheBeginning)
{
    auto player = openSilent(m_tune);
    player->play();
    ASSERT_TRUE(m_queue.waitForPosts(1));
    m_queue.drain();
    player->play();
    EXPECT_EQ(player->mode(), Mode::Playing);
    std::this_thread::sleep_for(300ms);
    auto restarted = std::chrono::steady_clock::now();
    player->play();
    ASSERT_TRUE(m_queue.waitForPosts(1));
    EXPECT_GE(std::chrono::steady_clock::now() - restarted, 450ms);
    m_queue.drain();
    EXPECT_EQ(m_noticeThreads.size(), 2u);
}

// A notice that is on its way when the playing it belongs to is stopped, closed, replaced by
// a newer one, or its player destroyed, must not be taken for an end that counts.
TEST_F(MediaPlayerTest, StaleNoticesAreIgnored)
{
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<MediaPlayer>&)> meanwhile;
    } cases[] = {
        {"stopped", [](auto& p) { p->stop(); }},
        {"closed", [](auto& p) { p->close(); }},
        {"reopened and playing again", [](auto& p) { p->open(); p->play(); }},
        {"playing again", [](auto& p) { p->play(); }},
        {"destroyed", [](auto& p) { p.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_noticeThreads.clear();
        auto player = openSilent(m_blip);
        player->play();
        ASSERT_TRUE(m_queue.waitForPosts(1));
        c.meanwhile(player);
        m_queue.drain();
        EXPECT_TRUE(m_noticeThreads.empty());
        if (player && player->mode() == Mode::Playing) { // the newer playing still ends
            ASSERT_TRUE(m_queue.waitForPosts(1));
            m_queue.drain();
            EXPECT_EQ(m_noticeThreads.size(), 1u);
        }
    }
}

// Stop ends the playing at once and without a notice, even once the tune's end time has passed.
TEST_F(MediaPlayerTest, StopEndsThePlayingWithoutANotice)
{
    auto player = openSilent(m_tune);
    player->play();
    std::this_thread::sleep_for(100ms);
    player->stop();
    EXPECT_EQ(player->mode(), Mode::Stopped);
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(m_queue.pending(), 0u);
    EXPECT_NO_THROW(player->stop());
}

// The same through the desktop's sound system, where there is one.
TEST_F(MediaPlayerTest, PlaysThroughTheDesktopSoundSystem)
{
    MediaPlayer player(m_queue.poster());
    player.setFileName(m_tune);
    try {
        player.open();
    } catch (const audio::NoSoundOutput& e) {
        GTEST_SKIP() << "This machine has no sound output: " << e.what();
    }
    player.onNotify = [&] { m_noticeThreads.push_back(std::this_thread::get_id()); };
    EXPECT_NE(AudioTestAccess::outputName(player), "silent");
    player.play();
    EXPECT_EQ(player.mode(), Mode::Playing);
    ASSERT_TRUE(m_queue.waitForPosts(1)) << "no completion notice";
    EXPECT_NE(m_queue.posterThread(), std::this_thread::get_id());
    m_queue.drain();
    ASSERT_EQ(m_noticeThreads.size(), 1u);
    EXPECT_EQ(m_noticeThreads[0], std::this_thread::get_id());
    EXPECT_EQ(player.mode(), Mode::Stopped);
    EXPECT_GT(AudioTestAccess::peakLevel(player), 0.05f);
}

} // namespace
