// tovanta-pack: makes a puzzle by appending a picture, a tune and the settings to a copy of
// the player. See --help.
#include "PackOptions.h"
#include "PuzzlePacker.h"
#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    pack::PackOptions options;
    try {
        options = pack::PackOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const pack::UsageError& e) {
        std::fprintf(stderr, "tovanta-pack: %s\nTry 'tovanta-pack --help'.\n", e.what());
        return 2;
    }
    if (options.help) {
        std::fputs(pack::PackOptions::kHelp, stdout);
        return 0;
    }
    try {
        for (const std::string& warning : pack::PuzzlePacker::pack(options))
            std::fprintf(stderr, "tovanta-pack: warning: %s\n", warning.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tovanta-pack: %s\n", e.what());
        return 1;
    }
    return 0;
}
