#include "support/SoundlessMachine.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace app_testing {

void becomeSoundlessMachine()
{
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "tovanta-no-alsa.conf";
    std::ofstream(empty).flush();
    ::setenv("ALSA_CONFIG_PATH", empty.c_str(), 1);
    ::setenv("PULSE_SERVER", "unix:/nonexistent/tovanta-no-pulse", 1);
    ::setenv("PIPEWIRE_REMOTE", "/nonexistent/tovanta-no-pipewire", 1);
}

} // namespace app_testing
