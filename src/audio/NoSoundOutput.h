#pragma once
#include "audio/DeviceError.h"

namespace audio {

// The machine has no sound output that opens: every tune would fail alike, so the player
// switches the music off quietly instead of reporting it each time.
class NoSoundOutput : public DeviceError {
public:
    using DeviceError::DeviceError;
};

} // namespace audio
