#pragma once
#include <stdexcept>

namespace base {

// An error of the music device: the sound output, the SoundFont or the tune cannot be used.
// Its message is meant for the user. The audio layer throws it, the window passes it on and the
// game, which knows no audio, catches it; so it lives below them all.
class DeviceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace base
