#pragma once
#include "base/DeviceError.h"

namespace audio {

// The machine has no sound output that opens: every tune would fail alike, so the player
// switches the music off quietly instead of reporting it each time.
class NoSoundOutput : public base::DeviceError {
public:
    using base::DeviceError::DeviceError;
};

} // namespace audio
