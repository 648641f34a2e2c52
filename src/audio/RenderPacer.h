#pragma once
#include <chrono>
#include <functional>

namespace audio {

// Keeps rendering in step with the clock when the output does not: a device that swallows
// samples as fast as they come (ALSA's null device, a broken sink) would otherwise have the
// synthesizer render flat out on a whole core. Outputs that play in real time block long before
// the lead grows, so the pacer never holds them up.
class RenderPacer {
public:
    using Clock = std::chrono::steady_clock;
    using Sleep = std::function<void(Clock::duration)>;
    using Now = std::function<Clock::time_point()>;

    // Most sound the renderer may be ahead of the clock; more than any output's own buffer.
    static constexpr std::chrono::milliseconds kMaxLead{500};

    explicit RenderPacer(double sampleRate, Now now = Clock::now, Sleep sleep = defaultSleep);

    // After frames were rendered: waits while the sound rendered since the first call runs more
    // than kMaxLead ahead of the time that has passed.
    void rendered(int frames);

private:
    static void defaultSleep(Clock::duration d);

    double m_sampleRate;
    Now m_now;
    Sleep m_sleep;
    bool m_started = false;
    Clock::time_point m_start;
    double m_framesRendered = 0;
};

} // namespace audio
