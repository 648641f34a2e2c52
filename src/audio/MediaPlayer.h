#pragma once
#include "audio/NoFluidSynth.h"
#include "audio/NoSoundOutput.h"
#include "base/DeviceError.h"
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace audio {

class Sequencer;
class SoundOutput;

enum class Mode { NotReady, Stopped, Playing };

// Where an open tune is heard: the desktop's sound system, or nowhere (the tune still plays
// in real time, for machines and tests without sound).
enum class Output { Desktop, Silent };

// The media player of the main window: opens one MIDI tune on a FluidSynth synthesizer, plays
// it from the beginning, stops it, and tells when a playing has completed. All calls come
// from one thread, the user-interface thread; the completion notice reaches it through post.
class MediaPlayer {
public:
    // Runs a callable on the user-interface thread. It is called from the audio thread, so it
    // must be safe to call from any thread and must not wait for the user-interface thread.
    using Poster = std::function<void(std::function<void()>)>;

    explicit MediaPlayer(Poster post, Output output = Output::Desktop); // nothing opened yet
    ~MediaPlayer(); // closes
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;

    void setFileName(const std::string& path);
    bool hasFileName() const { return !m_fileName.empty(); }
    // Starts making the synthesizer with its SoundFont on a thread of its own, so that the first
    // open finds it made instead of making it while the window waits. Whatever fails there is
    // left for open to meet, and report, as it always does.
    void preload();

    // Closes first if open; then checks and reads the file, loads the SoundFont (kept from the
    // last opening when it is the same one) and opens the sound output. Throws DeviceError
    // with a message a user understands, NoSoundOutput when the tune and the SoundFont are good
    // but no sound output opens, NoFluidSynth (a NoSoundOutput) when the tune is good but
    // FluidSynth cannot be loaded; the player is then not open.
    void open();
    // Plays from the beginning and asks for the completion notice. Never throws: errors
    // (not open, FluidSynth refusing) are only recorded.
    void play();
    // Stops playing, without a completion notice. A player that is not open has nothing to stop.
    void stop();
    // Closes the sound output and drops the tune; a notice still on its way is ignored.
    void close();
    Mode mode() const;

    // Called on the user-interface thread (through the Poster) when a playing completes. A
    // playing that was stopped, closed or followed by a newer one never calls it.
    std::function<void()> onNotify;

private:
    friend struct AudioTestAccess; // what the tests look at (tests/support)

    void notifyEnd(unsigned playing);
    std::unique_ptr<Sequencer> makeSequencer(const std::string& soundFont);
    void finishPreload();
    // The loudest sample sent to the output since open (0 when not open).
    float peakLevel() const;
    // The output in use while open ("pulseaudio", "alsa", "silent"...), empty otherwise.
    std::string outputName() const;
    // Renders the tune at midiPath with the SoundFont to interleaved stereo samples, without
    // any sound output: the whole tune and half a second of its release, at most maxSeconds.
    // Throws DeviceError for a bad tune or SoundFont.
    static std::vector<float> renderToBuffer(const std::string& midiPath, const std::string& soundFont,
                                             int sampleRate, double maxSeconds = 60.0);

    Poster m_post;
    Output m_output;
    std::string m_fileName;
    std::string m_lastError; // the last error of play, empty after a play that started
    unsigned m_lastPlaying = 0;
    // The playing whose completion counts (0: none); notices hold it weakly, so one that is
    // delivered after the player has gone does nothing.
    std::shared_ptr<unsigned> m_current;
    std::unique_ptr<Sequencer> m_sequencer;
    std::thread m_preloading;               // writes m_preloaded only; open joins it
    std::unique_ptr<Sequencer> m_preloaded; // made ahead, for the first open to take
    std::unique_ptr<SoundOutput> m_sound; // after m_sequencer: destroyed first
};

} // namespace audio
