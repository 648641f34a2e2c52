// The check that stands between a package's tune and FluidSynth's MIDI reader.
#include "audio/MediaPlayer.h"
#include "audio/MidiFile.h"
#include "audio/SoundFont.h"
#include "support/AudioTestAccess.h"
#include "support/MidiWriter.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <random>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;
using testing_support::MidiWriter;

// Adapts a byte vector to the pointer-and-length form of audio::midiFileProblem and returns its
// explanation text, which the rejection test searches for a reason fragment.
std::string problem(const Bytes& bytes)
{
    return audio::midiFileProblem(bytes.data(), bytes.size());
}

// A one-track tune with the given events before one audible note.
Bytes tuneWith(std::uint32_t delta, const Bytes& event)
{
    // The event goes in at the given delta before the note, so a rejected event is met before
    // anything audible, and an accepted one still leaves the tune a note to play.
    return MidiWriter().raw(delta, event).note(0, 60, 100, 48).bytes();
}

// Takes the bytes by value, so each case patches its own copy and the shared tune stays intact;
// at() throws std::out_of_range instead of writing past the end if the offset is wrong.
Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value)
{
    bytes.at(at) = value;
    return bytes;
}

// drop must not exceed the size, or the subtraction wraps around and resize tries to grow the
// vector instead of shrinking it.
Bytes truncated(Bytes bytes, std::size_t drop)
{
    bytes.resize(bytes.size() - drop);
    return bytes;
}

// A one-track file whose track chunk holds exactly body, delta times included.
Bytes fileWithTrackBody(const Bytes& body)
{
    // The standard 14-byte header (MThd, length 6, format 0, one track, division 96) is followed
    // by MTrk and a four-byte big-endian length whose only nonzero byte is the last, so body must
    // stay under 256 bytes or that length wraps and no longer matches the body.
    Bytes out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, std::uint8_t(body.size())};
    // Appended byte by byte: GCC 12 takes a range insert here for a copy out of bounds.
    std::copy(body.begin(), body.end(), std::back_inserter(out));
    return out;
}

// One tune the check must pass, named for SCOPED_TRACE, with the length FluidSynth is expected to
// play it for.
struct AcceptedCase {
    const char* name;
    Bytes bytes;
    double seconds; // how long the tune lasts
};

// Builds the accepted tunes; every case is expected to last 0.5 s when rendered.
std::vector<AcceptedCase> acceptedCases()
{
    MidiWriter twoTracks;
    twoTracks.track().tempo(250000); // 240 beats a minute: 96 ticks last a quarter second
    twoTracks.track().program(0, 40).note(0, 67, 90, 96).note(0, 69, 90, 96);
    // Gathers in one track the event forms the check must step over: meta events, a sysex message,
    // and note events that reuse the 0x90 status by running status.
    MidiWriter rich;
    rich.raw(0, {0xFF, 0x03, 0x04, 'T', 'u', 'n', 'e'})                 // track name
        .raw(0, {0xFF, 0x58, 0x04, 4, 2, 24, 8})                        // time signature
        .raw(0, {0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7})             // sysex: GM on
        .raw(0, {0x90, 60, 100}).raw(0, {64, 100}).raw(96, {60, 0}).raw(0, {64, 0}) // running status
        .raw(0, {0xFF, 0x7F, 0x00});                                     // empty sequencer meta
    // Four bytes after the file's last chunk, which the check and FluidSynth must both leave
    // alone.
    Bytes trailingJunk = MidiWriter::shortTune();
    trailingJunk.insert(trailingJunk.end(), {0x00, 0xFF, 0x13, 0x37});
    return {
        {"short tune", MidiWriter::shortTune(), 0.5},
        {"junk after the last track", trailingJunk, 0.5},
        {"two tracks, tempo in the first", twoTracks.bytes(), 0.5},
        {"meta, sysex and running status", rich.bytes(), 0.5},
        {"no End of Track event", MidiWriter().note(0, 60, 100, 96).withoutEndOfTrack().bytes(), 0.5},
    };
}

// Well-formed tunes pass the check, and FluidSynth really plays them for their whole length:
// the check must never pass a file that FluidSynth's reader then drops.
TEST(MidiFileCheckTest, AcceptsWellFormedTunesThatFluidSynthPlaysInFull)
{
    // The sound font is found once and reused for every case's render.
    const std::string soundFont = audio::findSoundFont();
    // The process id in the folder name keeps concurrent runs of the test binary from sharing
    // files.
    const auto folder = std::filesystem::temp_directory_path() / ("tovanta-midi-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const AcceptedCase& c : acceptedCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(problem(c.bytes), "");
        // Every case writes over the same file, so only one tune is on disk at a time.
        std::string path = (folder / "tune.mid").string();
        MidiWriter::writeFile(path, c.bytes);
        // Reading the file back must give exactly the bytes written: readMidiFile neither changes
        // nor trims the tune.
        EXPECT_EQ(audio::readMidiFile(path), c.bytes);
        constexpr int kRate = 22050;
        std::vector<float> samples = audio::AudioTestAccess::renderToBuffer(path, soundFont, kRate);
        // Example: a render of 44100 samples at 22050 Hz gives 44100 / 2 / 22050 = 1.0 s, less the
        // 0.5 s tail, which is 0.5 s, the expected length.
        double seconds = double(samples.size()) / 2 / kRate - 0.5; // less the release tail
        // The 0.05 s tolerance is about 1100 frames at 22050 Hz.
        EXPECT_NEAR(seconds, c.seconds, 0.05);
    }
    // EXPECT failures do not stop the loop, so the folder is still removed after a failing case.
    std::filesystem::remove_all(folder);
}

// One broken file with a fragment of the explanation it must draw; the test only looks for the
// fragment inside the full text.
struct RejectedCase {
    const char* name;
    Bytes bytes;
    const char* reason; // a part of the explanation
};

std::vector<RejectedCase> rejectedCases()
{
    const Bytes tune = MidiWriter::shortTune();
    // A fixed seed makes the 300 noise bytes the same on every run, so a failure can be repeated.
    std::mt19937 random(7);
    Bytes noise(300);
    for (std::uint8_t& b : noise)
        b = std::uint8_t(random());
    MidiWriter missingTrack;
    missingTrack.note(0, 60, 100, 48);
    // Byte 11 is the low byte of the track count: the header now announces two tracks while the
    // file holds one.
    Bytes oneOfTwo = withByte(missingTrack.bytes(), 11, 2);
    // Byte 9 sets format 1, since a format-0 file with two tracks would be refused as a wrong
    // track count before the missing track is noticed.
    oneOfTwo[9] = 1;
    MidiWriter many;
    // 128 one-note tracks, enough to draw the too-many-tracks refusal.
    for (int i = 0; i < 128; ++i)
        many.track().note(0, 60, 100, 1);
    Bytes foreignChunk = tune;
    const Bytes foreign{'X', 'y', 'z', 'w', 0, 0, 0, 2, 0xAB, 0xCD};
    // Offset 14 is just past the 14-byte header, so the foreign chunk, length 2 with its two data
    // bytes, stands before the track.
    foreignChunk.insert(foreignChunk.begin() + 14, foreign.begin(), foreign.end());
    Bytes chunkTooLong = tune;
    chunkTooLong[21] += 1; // the track's length now reaches one byte past the file
    // Offsets follow the header layout: 7 is the last byte of the header length, 8 and 9 the
    // format, 10 and 11 the track count, 12 and 13 the division, 16 a letter of the track chunk's
    // name, 21 the last byte of the track's length.
    return {
        {"random bytes", noise, "does not start with a MIDI header"},
        {"empty file", {}, "does not start with a MIDI header"},
        {"header only", Bytes(tune.begin(), tune.begin() + 14), "ends before all its tracks"},
        {"header length 5", withByte(tune, 7, 5), "header has the wrong length"},
        {"format 3", withByte(tune, 9, 3), "format is unknown"},
        {"format above 255", withByte(tune, 8, 1), "format is unknown"},
        {"no tracks", withByte(tune, 11, 0), "track count is wrong"},
        {"format 0 with two tracks", withByte(tune, 11, 2), "track count is wrong"},
        {"fewer tracks than announced", oneOfTwo, "ends before all its tracks"},
        {"128 tracks", many.bytes(), "too many tracks"},
        {"SMPTE time", withByte(tune, 12, 0xE7), "SMPTE"},
        {"zero division", withByte(withByte(tune, 12, 0), 13, 0), "division is zero"},
        {"truncated track", truncated(tune, 5), "runs past the end of the file"},
        {"track length past the end", chunkTooLong, "runs past the end of the file"},
        {"broken chunk name", withByte(tune, 16, 0x01), "broken chunk"},
        {"unknown chunk before the track", foreignChunk, "chunk that is not a track"},
        {"note cut at the end of its track", fileWithTrackBody({0x00, 0x90, 60}), "ends inside an event"},
        {"data byte out of range", tuneWith(0, {0x90, 0x80, 100}), "data byte out of range"},
        {"running status at the start", tuneWith(0, {60, 100}), "no status byte"},
        {"running status after a meta event",
         MidiWriter().note(0, 60, 100, 48).raw(0, {0xFF, 0x01, 0x00}).raw(0, {62, 100}).bytes(), "no status byte"},
        {"delta time of five bytes", fileWithTrackBody({0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 60, 100}), "event time is broken"},
        {"tempo of zero", tuneWith(0, {0xFF, 0x51, 0x03, 0, 0, 0}), "tempo of zero"},
        {"tempo of two bytes", tuneWith(0, {0xFF, 0x51, 0x02, 0x07, 0xA1}), "wrong length"},
        {"End of Track with data", fileWithTrackBody({0x00, 0x90, 60, 100, 0x10, 0xFF, 0x2F, 0x01, 0x00}), "wrong length"},
        {"meta event past its track", fileWithTrackBody({0x00, 0xFF, 0x01, 0x09, 'a'}), "ends inside an event"},
        {"sysex past its track", fileWithTrackBody({0x00, 0xF0, 0x09, 0x7E}), "ends inside an event"},
        {"system common message", tuneWith(0, {0xF2, 0x00, 0x00}), "cannot be played from a file"},
        {"sysex continuation", tuneWith(0, {0xF7, 0x01, 0xF7}), "cannot be played from a file"},
        {"tune that lasts no time", MidiWriter().track().bytes(), "lasts no time"},
        {"notes at time zero only", MidiWriter().raw(0, {0x90, 60, 100}).raw(0, {0x80, 60, 0}).bytes(), "lasts no time"},
    };
}

// Broken files are refused with a reason, by the check, by open() and by the offline renderer,
// before any of their bytes reach FluidSynth.
TEST(MidiFileCheckTest, RefusesBrokenFilesEverywhere)
{
    const auto folder = std::filesystem::temp_directory_path() / ("tovanta-bad-midi-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (const RejectedCase& c : rejectedCases()) {
        SCOPED_TRACE(c.name);
        // Streaming the problem text shows the whole explanation when the fragment is missing.
        EXPECT_NE(problem(c.bytes).find(c.reason), std::string::npos) << problem(c.bytes);
        std::string path = (folder / "bad.mid").string();
        MidiWriter::writeFile(path, c.bytes);
        // The callback ignores whatever the player hands it and the output is silent, so open()
        // runs without a device to play on.
        audio::MediaPlayer player([](std::function<void()>) {}, audio::Output::Silent);
        player.setFileName(path);
        try {
            // open() must throw base::DeviceError; reaching the next line means the file was
            // accepted.
            player.open();
            ADD_FAILURE() << "Open accepted the file";
        } catch (const base::DeviceError& e) {
            // The error text must name the file's path.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        // A refused open leaves the player NotReady.
        EXPECT_EQ(player.mode(), audio::Mode::NotReady);
        // The offline renderer must also throw base::DeviceError for the same file.
        EXPECT_THROW(audio::AudioTestAccess::renderToBuffer(path, "/nonexistent.sf2", 22050), base::DeviceError);
    }
    std::filesystem::remove_all(folder);
}

TEST(MidiFileCheckTest, ReadRefusesWhatIsNotATuneFile)
{
    const auto folder = std::filesystem::temp_directory_path() / ("tovanta-no-midi-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string big = (folder / "big.mid").string();
    Bytes huge = MidiWriter::shortTune();
    // resize fills with zeros after the short tune, so the file starts like a tune and only its
    // size, one byte over kMaxTuneBytes, is at fault.
    huge.resize(audio::kMaxTuneBytes + 1); // a valid start, then far too much
    MidiWriter::writeFile(big, huge);
    // Each path with the fragment that readMidiFile's error text must contain.
    struct Case {
        std::string path;
        const char* message;
    } cases[] = {
        {(folder / "missing.mid").string(), "cannot be opened"},
        {folder.string(), "cannot be opened"}, // a folder
        {big, "larger than 2 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            // Returning instead of throwing is a failure.
            audio::readMidiFile(c.path);
            ADD_FAILURE() << "read accepted " << c.path;
        } catch (const base::DeviceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove_all(folder);
}

} // namespace
