#pragma once
#include "audio/MediaPlayer.h"
#include <string>
#include <vector>

namespace audio {

// What the tests look at inside the media player, which the window never asks for. The player
// names it as its friend, and the program never uses it.
struct AudioTestAccess {
    static const std::string& FileName(const MediaPlayer& player) { return player.m_fileName; }
    // The last error of Play, empty after a Play that started.
    static const std::string& LastError(const MediaPlayer& player) { return player.m_lastError; }
    static float PeakLevel(const MediaPlayer& player) { return player.PeakLevel(); }
    static std::string OutputName(const MediaPlayer& player) { return player.OutputName(); }
    static std::vector<float> RenderToBuffer(const std::string& midiPath, const std::string& soundFont,
                                             int sampleRate, double maxSeconds = 60.0)
    {
        return MediaPlayer::RenderToBuffer(midiPath, soundFont, sampleRate, maxSeconds);
    }
};

} // namespace audio
