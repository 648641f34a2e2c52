#pragma once
#include "base/DeviceError.h"
#include <string>

namespace game {

// The media player that plays the package's tune. All calls come from the user-interface thread.
class TunePlayer {
public:
    virtual ~TunePlayer() = default;

    // The tune's file name; open (and close first if open) and play from the beginning; stop.
    // openAndPlayTune throws base::DeviceError; stopTune never fails: a player that is not open
    // has nothing to stop.
    virtual void setTuneFileName(const std::string& path) = 0;
    virtual void openAndPlayTune() = 0;
    virtual void stopTune() = 0;
};

} // namespace game
