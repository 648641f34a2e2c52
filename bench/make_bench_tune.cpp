// Writes the tune of the music-idle benchmark: half a minute of four-voice chords on piano and
// strings, so that the synthesizer has the work of a real tune. make_bench_tune <file>.
#include "support/MidiWriter.h"
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_bench_tune <file>\n");
        return 2;
    }
    testing_support::MidiWriter tune(96);
    tune.track().tempo(500000).program(0, 0).program(1, 48);
    const int roots[] = {48, 53, 55, 50};
    const int chord[] = {0, 4, 7, 12};
    for (int bar = 0; bar < 15; ++bar) { // a chord of two seconds at a time: 30 s
        const int root = roots[bar % 4];
        for (int voice : chord)
            tune.raw(0, {std::uint8_t(0x90 | (voice % 2)), std::uint8_t(root + voice), 80});
        for (int n = 0; n < 4; ++n)
            tune.raw(n == 0 ? 96 * 4 : 0, {std::uint8_t(0x80 | (chord[n] % 2)), std::uint8_t(root + chord[n]), 0});
    }
    try {
        testing_support::MidiWriter::writeFile(argv[1], tune.bytes());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
