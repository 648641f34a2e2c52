#pragma once
// The window's media player. Builds without audio (TOVANTA_AUDIO off) get a player whose device
// can never be opened, so the music paths behave as on a machine without sound.
#ifdef TOVANTA_HAVE_MEDIA_PLAYER
#include "audio/MediaPlayer.h"
#else
#include "base/DeviceError.h"
#include <functional>
#include <string>

namespace audio {

enum class Mode { NotReady, Stopped, Playing };
enum class Output { Desktop, Silent };

class NoSoundOutput : public base::DeviceError {
public:
    using base::DeviceError::DeviceError;
};

class NoFluidSynth : public NoSoundOutput {
public:
    using NoSoundOutput::NoSoundOutput;
};

class MediaPlayer {
public:
    using Poster = std::function<void(std::function<void()>)>;
    explicit MediaPlayer(Poster, Output = Output::Desktop) {}
    void setFileName(const std::string& path) { m_fileName = path; }
    bool hasFileName() const { return !m_fileName.empty(); }
    void preload() {}
    void open() { throw NoSoundOutput("This build of Tovanta has no music device."); }
    void play() {}
    void stop() {}
    void close() {}
    Mode mode() const { return Mode::NotReady; }
    std::function<void()> onNotify;

private:
    std::string m_fileName;
};

} // namespace audio
#endif
