#include "audio/RenderPacer.h"
#include <thread>

namespace audio {

namespace {

// Falling this far behind (the machine slept, a debugger stopped it) starts the count afresh,
// so that an unpaced output does not then race through the time it missed.
constexpr std::chrono::seconds kResync{2};

} // namespace

RenderPacer::RenderPacer(double sampleRate, Now now, Sleep sleep)
    : m_sampleRate(sampleRate)
    , m_now(std::move(now))
    , m_sleep(std::move(sleep))
{
}

void RenderPacer::defaultSleep(Clock::duration d)
{
    std::this_thread::sleep_for(d);
}

void RenderPacer::rendered(int frames)
{
    const Clock::time_point now = m_now();
    if (!m_started) {
        m_started = true;
        m_start = now;
    }
    m_framesRendered += frames;
    const auto rendered = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(m_framesRendered / m_sampleRate));
    const Clock::duration lead = rendered - (now - m_start);
    if (lead < -kResync) {
        m_start = now - rendered;
        return;
    }
    if (lead > kMaxLead)
        m_sleep(lead - kMaxLead);
}

} // namespace audio
