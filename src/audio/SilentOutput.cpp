/*
 * Keeps a Sequencer's tune playing at real-time pace when there is no sound card. A thread renders
 * blocks of 512 frames into scratch buffers that are never read, then sleeps until the block's due
 * time. The destructor sets m_stop under the lock, wakes the thread and joins it.
 */
#include "audio/SilentOutput.h"
#include "audio/Sequencer.h"
#include <chrono>
#include <vector>

namespace audio {

namespace {
constexpr int kBlockFrames = 512;
}

SilentOutput::SilentOutput(Sequencer& sequencer)
    : m_thread([this, &sequencer] { run(sequencer); })
{
}

SilentOutput::~SilentOutput()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SilentOutput::run(Sequencer& sequencer)
{
    using Clock = std::chrono::steady_clock;
    std::vector<float> left(kBlockFrames), right(kBlockFrames);
    // One block's playing time: at 44100 Hz, 512 frames last about 11.6 ms.
    const auto block = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(kBlockFrames / sequencer.sampleRate()));
    // Due times advance from this start rather than from each wake, so a late block shortens the
    // next wait instead of adding drift.
    auto due = Clock::now();
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        // Rendering happens without m_mutex held, so the destructor can set m_stop meanwhile.
        lock.unlock();
        sequencer.render(kBlockFrames, left.data(), right.data());
        lock.lock();
        due += block;
        // The predicate ends the wait early once m_stop is set.
        m_wake.wait_until(lock, due, [this] { return m_stop; });
    }
}

} // namespace audio
