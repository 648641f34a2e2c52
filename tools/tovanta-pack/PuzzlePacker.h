#pragma once
#include "PackOptions.h"
#include <string>
#include <vector>

namespace pack {

// Checks the parts of a puzzle the way the player will use them and writes the packaged
// player. Every refusal is a std::runtime_error whose message is meant for the user; nothing
// is written then.
class PuzzlePacker {
public:
    // Returns the warnings for the user: things the player will show less well than asked.
    static std::vector<std::string> pack(const PackOptions& options);
    // The tovanta program in the folder of the running tool.
    static std::string defaultPlayer();
};

} // namespace pack
