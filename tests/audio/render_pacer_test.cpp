#include "audio/RenderPacer.h"
#include <gtest/gtest.h>
#include <chrono>

using audio::RenderPacer;
using namespace std::chrono_literals;

namespace {

// A clock that moves only when told: by the output's own pace between blocks, and by every
// sleep of the pacer.
struct FakeTime {
    RenderPacer::Clock::time_point now{};
    RenderPacer::Clock::duration slept{};
    RenderPacer pacer{44100.0, [this] { return now; }, [this](RenderPacer::Clock::duration d) {
                          slept += d;
                          now += d;
                      }};

    // Renders `seconds` of sound in blocks of `frames`, the output taking `perBlock` for each.
    void play(double seconds, int frames, RenderPacer::Clock::duration perBlock)
    {
        for (int n = 0; n < int(seconds * 44100 / frames); ++n) {
            pacer.rendered(frames);
            now += perBlock;
        }
    }
};

constexpr auto kBlock = std::chrono::duration_cast<RenderPacer::Clock::duration>(std::chrono::duration<double>(4096 / 44100.0));

} // namespace

TEST(RenderPacerTest, HoldsAnUnpacedOutputToTheClock)
{
    FakeTime t;
    t.play(20, 4096, 0s); // a device that takes samples as fast as they come
    const auto rendered = 20s;
    EXPECT_GT(t.slept, rendered - RenderPacer::kMaxLead - kBlock * 2);
    EXPECT_LT(t.slept, rendered);
}

TEST(RenderPacerTest, NeverHoldsUpAnOutputThatPlaysInRealTime)
{
    struct Case {
        const char* name;
        int frames;
    };
    for (const Case& c : {Case{"small periods", 64}, Case{"large periods", 4096}, Case{"odd periods", 441}}) {
        FakeTime t;
        const auto perBlock = std::chrono::duration_cast<RenderPacer::Clock::duration>(
            std::chrono::duration<double>(c.frames / 44100.0));
        t.play(30, c.frames, perBlock);
        EXPECT_EQ(t.slept, RenderPacer::Clock::duration::zero()) << c.name;
    }
}

TEST(RenderPacerTest, AStallIsNotMadeUpByRacingAhead)
{
    FakeTime t;
    t.play(5, 4096, kBlock);
    t.now += 60s; // the machine slept
    t.play(5, 4096, 0s); // and the output now swallows everything
    EXPECT_GT(t.slept, 5s - RenderPacer::kMaxLead - kBlock * 2);
}
