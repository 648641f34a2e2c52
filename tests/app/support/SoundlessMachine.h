#pragma once
#include <string>

namespace app_testing {

// Makes this process see a machine without any sound output, as a server or a fresh virtual
// machine is: the sound servers' sockets lead nowhere and ALSA knows no device. Call it before
// the process first opens the desktop's sound output; it stays so for the process's life.
void becomeSoundlessMachine();

} // namespace app_testing
