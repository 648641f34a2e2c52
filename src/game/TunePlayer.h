#pragma once
#include <string>

namespace game {

// The media player that plays the package's tune. All calls come from the user-interface thread.
class TunePlayer {
public:
    virtual ~TunePlayer() = default;

    // The tune's file name; open (and close first if open) and play from the beginning; stop.
    // OpenAndPlayTune throws DeviceError; StopTune never fails: a player that is not open has
    // nothing to stop.
    virtual void SetTuneFileName(const std::string& path) = 0;
    virtual void OpenAndPlayTune() = 0;
    virtual void StopTune() = 0;
};

} // namespace game
