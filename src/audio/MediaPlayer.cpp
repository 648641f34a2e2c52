#include "audio/MediaPlayer.h"
#include "audio/DesktopOutput.h"
#include "audio/FluidLibrary.h"
#include "audio/MidiFile.h"
#include "audio/Sequencer.h"
#include "audio/SilentOutput.h"
#include "audio/SoundFont.h"
#include <algorithm>
#include <stdexcept>
#include <system_error>

namespace audio {

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kRenderBlock = 512;
const char* const kNotOpen = "The music device is not open.";

} // namespace

MediaPlayer::MediaPlayer(Poster post, Output output)
    : m_post(std::move(post))
    , m_output(output)
    , m_current(std::make_shared<unsigned>(0))
{
}

MediaPlayer::~MediaPlayer()
{
    finishPreload();
    close();
}

void MediaPlayer::setFileName(const std::string& path)
{
    m_fileName = path;
}

void MediaPlayer::preload()
{
    if (m_preloading.joinable() || m_sequencer || m_preloaded)
        return;
    try {
        m_preloading = std::thread([this] {
            try {
                FluidLibrary::load();
                m_preloaded = makeSequencer(findSoundFont());
            } catch (...) {
                m_preloaded.reset();
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the first open makes the synthesizer itself.
    }
}

void MediaPlayer::finishPreload()
{
    if (m_preloading.joinable())
        m_preloading.join();
}

std::unique_ptr<Sequencer> MediaPlayer::makeSequencer(const std::string& soundFont)
{
    return std::make_unique<Sequencer>(soundFont, kSampleRate, [this](unsigned playing) { notifyEnd(playing); });
}

void MediaPlayer::open()
{
    finishPreload();
    close();
    if (m_fileName.empty())
        throw base::DeviceError("There is no tune to open.");
    std::vector<std::uint8_t> tune = readMidiFile(m_fileName);
    // Without FluidSynth nothing can play: that is found out before any SoundFont is looked for,
    // as a machine without it usually has none either.
    FluidLibrary::load();
    std::string soundFont = findSoundFont();
    // Loading a large SoundFont takes a while, and the music reopens at every repetition.
    // The one made ahead serves when it was made for this SoundFont; otherwise it goes below.
    if (!m_sequencer)
        m_sequencer = std::move(m_preloaded);
    m_preloaded.reset();
    if (!m_sequencer || m_sequencer->soundFont() != soundFont) {
        m_sequencer.reset();
        m_sequencer = makeSequencer(soundFont);
    }
    m_sequencer->load(std::move(tune));
    if (m_output == Output::Desktop)
        m_sound = std::make_unique<DesktopOutput>(*m_sequencer);
    else
        m_sound = std::make_unique<SilentOutput>(*m_sequencer);
}

void MediaPlayer::play()
{
    if (!m_sound) {
        m_lastError = kNotOpen;
        return;
    }
    if (++m_lastPlaying == 0) // 0 means "none"
        ++m_lastPlaying;
    *m_current = m_lastPlaying;
    if (!m_sequencer->start(m_lastPlaying)) {
        *m_current = 0;
        m_lastError = "The tune cannot be played.";
        return;
    }
    m_lastError.clear();
}

void MediaPlayer::stop()
{
    if (!m_sound)
        return;
    *m_current = 0;
    m_sequencer->halt();
}

void MediaPlayer::close()
{
    *m_current = 0;
    m_sound.reset(); // waits for the audio thread
    if (m_sequencer)
        m_sequencer->unload();
}

Mode MediaPlayer::mode() const
{
    if (!m_sound)
        return Mode::NotReady;
    return m_sequencer->playing() ? Mode::Playing : Mode::Stopped;
}

float MediaPlayer::peakLevel() const
{
    return m_sound ? m_sequencer->peakLevel() : 0.0f;
}

std::string MediaPlayer::outputName() const
{
    return m_sound ? m_sound->name() : std::string();
}

// Runs on the audio thread: only hands the notice over. Whether it still counts is decided on
// the user-interface thread, where the current playing changes.
void MediaPlayer::notifyEnd(unsigned playing)
{
    std::weak_ptr<unsigned> current = m_current;
    m_post([this, current, playing] {
        std::shared_ptr<unsigned> now = current.lock();
        if (now && *now == playing && onNotify)
            onNotify();
    });
}

std::vector<float> MediaPlayer::renderToBuffer(const std::string& midiPath, const std::string& soundFont,
                                               int sampleRate, double maxSeconds)
{
    if (sampleRate < 8000 || sampleRate > 96000)
        throw std::invalid_argument("sample rate out of range");
    std::vector<std::uint8_t> tune = readMidiFile(midiPath);
    bool ended = false;
    Sequencer sequencer(soundFont, sampleRate, [&ended](unsigned) { ended = true; });
    sequencer.load(std::move(tune));
    if (!sequencer.start(1))
        throw base::DeviceError("The tune cannot be played.");

    const std::size_t limit = std::size_t(std::max(0.0, maxSeconds) * sampleRate);
    std::size_t tail = std::size_t(sampleRate) / 2;
    std::vector<float> samples, left(kRenderBlock), right(kRenderBlock);
    for (std::size_t frames = 0; frames < limit && tail > 0;) {
        bool endedBefore = ended;
        int n = int(std::min<std::size_t>({std::size_t(kRenderBlock), limit - frames, endedBefore ? tail : limit}));
        sequencer.render(n, left.data(), right.data());
        for (int i = 0; i < n; ++i) {
            samples.push_back(left[i]);
            samples.push_back(right[i]);
        }
        frames += n;
        if (endedBefore)
            tail -= n;
    }
    return samples;
}

} // namespace audio
