#pragma once
#include "audio/MediaPlayer.h"
#include <string>
#include <vector>

namespace audio {

// What the tests look at inside the media player, which the window never asks for. The player
// names it as its friend, and the program never uses it.
struct AudioTestAccess {
    static const std::string& fileName(const MediaPlayer& player) { return player.m_fileName; }
    // The last error of play, empty after a play that started.
    static const std::string& lastError(const MediaPlayer& player) { return player.m_lastError; }
    // Waits until the synthesizer made ahead (MediaPlayer::preload) is done.
    static void finishPreload(MediaPlayer& player) { player.finishPreload(); }
    static float peakLevel(const MediaPlayer& player) { return player.peakLevel(); }
    static std::string outputName(const MediaPlayer& player) { return player.outputName(); }
    static std::vector<float> renderToBuffer(const std::string& midiPath, const std::string& soundFont,
                                             int sampleRate, double maxSeconds = 60.0)
    {
        return MediaPlayer::renderToBuffer(midiPath, soundFont, sampleRate, maxSeconds);
    }
};

} // namespace audio
