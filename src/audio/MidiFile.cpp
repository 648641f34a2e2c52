#include "audio/MidiFile.h"
#include "base/ByteReader.h"
#include "base/DeviceError.h"
#include <algorithm>
#include <filesystem>
#include <fstream>

namespace audio {

namespace {

// FluidSynth keeps at most 128 tracks and reads the count's low byte as a signed char, so 128
// itself already turns into a huge count.
constexpr unsigned kMaxTracks = 127;

constexpr const char* kTune = "tune";

// The walk through a tune's fields, in file order. The checks that name a tune's problem are the
// caller's, through has(), before each read; the reader checks every read again.
class TuneCursor {
public:
    explicit TuneCursor(base::ByteReader bytes)
        : m_bytes(bytes)
    {
    }

    bool has(std::size_t n) const { return m_bytes.has(m_pos, n); }
    bool atEnd() const { return m_pos == m_bytes.size(); }
    std::uint8_t peek() const { return m_bytes.u8(m_pos, kTune); }
    std::uint8_t byte() { return m_bytes.u8(m_pos++, kTune); }
    std::uint32_t bigEndian(int bytes)
    {
        std::uint32_t v = m_bytes.bigEndian(m_pos, bytes, kTune);
        m_pos += std::size_t(bytes);
        return v;
    }
    // A variable-length quantity of at most four bytes, as the file format allows.
    bool varLen(std::uint32_t& v)
    {
        v = 0;
        for (int i = 0; i < 4 && has(1); ++i) {
            std::uint8_t b = byte();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    void skip(std::size_t n)
    {
        m_bytes.require(m_pos, n, kTune);
        m_pos += n;
    }
    // The next n bytes, which the walk then steps over.
    TuneCursor sub(std::size_t n)
    {
        TuneCursor r(m_bytes.sub(m_pos, n, kTune));
        m_pos += n;
        return r;
    }

private:
    base::ByteReader m_bytes;
    std::size_t m_pos = 0;
};

// The data bytes a channel message carries.
int channelDataBytes(std::uint8_t status)
{
    std::uint8_t kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

// The length that FluidSynth insists on for a meta event type, or -1 for any length.
int metaLength(std::uint8_t type)
{
    switch (type) {
    case 0x2F: return 0; // end of track
    case 0x51: return 3; // tempo
    case 0x54: return 5; // SMPTE offset
    case 0x58: return 4; // time signature
    case 0x59: return 2; // key signature
    default: return -1;
    }
}

const char* checkChannelMessage(TuneCursor& r, std::uint8_t status)
{
    for (int i = channelDataBytes(status); i > 0; --i) {
        if (!r.has(1))
            return "a track ends inside an event";
        if (r.byte() & 0x80)
            return "an event carries a data byte out of range";
    }
    return nullptr;
}

// Checks one meta event after its status byte; sets endOfTrack when it is the last one.
const char* checkMetaEvent(TuneCursor& r, bool& endOfTrack)
{
    std::uint32_t length = 0;
    if (!r.has(1))
        return "a track ends inside an event";
    std::uint8_t type = r.byte();
    if (type & 0x80)
        return "a meta event has an invalid type";
    if (!r.varLen(length) || !r.has(length))
        return "a track ends inside an event";
    int expected = metaLength(type);
    if (expected >= 0 && length != std::uint32_t(expected))
        return "a meta event has the wrong length";
    TuneCursor body = r.sub(length);
    if (type == 0x51 && body.bigEndian(3) == 0)
        return "it sets a tempo of zero";
    endOfTrack = type == 0x2F;
    return nullptr;
}

// Walks the events of one track chunk; adds the track's length in ticks to ticks.
const char* checkTrack(TuneCursor r, std::uint64_t& ticks)
{
    std::uint8_t running = 0; // only a channel message in this track starts a running status
    bool endOfTrack = false;
    while (!r.atEnd() && !endOfTrack) {
        std::uint32_t delta = 0;
        if (!r.varLen(delta))
            return "an event time is broken";
        ticks += delta;
        if (!r.has(1))
            return "a track ends inside an event";
        std::uint8_t status = running;
        if (r.peek() & 0x80)
            status = r.byte();
        else if (!running)
            return "an event has no status byte";
        const char* why = nullptr;
        if (status < 0xF0) {
            running = status;
            why = checkChannelMessage(r, status);
        } else if (status == 0xF0) {
            running = 0;
            std::uint32_t length = 0;
            if (!r.varLen(length) || !r.has(length))
                return "a track ends inside an event";
            r.skip(length);
        } else if (status == 0xFF) {
            running = 0;
            why = checkMetaEvent(r, endOfTrack);
        } else {
            return "it holds an event that cannot be played from a file";
        }
        if (why)
            return why;
    }
    return nullptr;
}

const char* checkHeader(TuneCursor& r, unsigned& tracks)
{
    if (!r.has(14) || r.bigEndian(4) != 0x4D546864) // "MThd"
        return "it does not start with a MIDI header";
    if (r.bigEndian(4) != 6)
        return "its header has the wrong length";
    std::uint32_t format = r.bigEndian(2);
    tracks = r.bigEndian(2);
    std::uint32_t division = r.bigEndian(2);
    if (format > 2)
        return "its format is unknown";
    if (tracks == 0 || (format == 0 && tracks != 1))
        return "its track count is wrong";
    if (tracks > kMaxTracks)
        return "it has too many tracks";
    if (division & 0x8000)
        return "it uses SMPTE time, which is not supported";
    if (division == 0)
        return "its time division is zero";
    return nullptr;
}

bool isChunkId(std::uint32_t id)
{
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint8_t c = std::uint8_t(id >> shift);
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

// A tune handed over as /proc/self/fd/N, a file the program holds open, is named in messages by
// the path the file has now.
std::string nameForMessages(const std::string& path)
{
    static const std::string kOpenFiles = "/proc/self/fd/";
    if (path.compare(0, kOpenFiles.size(), kOpenFiles) != 0)
        return path;
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink(path, ec);
    return ec || target.empty() ? path : target.string();
}

} // namespace

std::string midiFileProblem(const std::uint8_t* data, std::size_t size)
{
    TuneCursor r(base::ByteReader(data, size));
    unsigned tracks = 0;
    if (const char* why = checkHeader(r, tracks))
        return why;
    std::uint64_t longest = 0;
    for (unsigned found = 0; found < tracks;) {
        if (!r.has(8))
            return "it ends before all its tracks";
        std::uint32_t id = r.bigEndian(4);
        std::uint32_t length = r.bigEndian(4);
        if (!isChunkId(id))
            return "it holds a broken chunk";
        if (!r.has(length))
            return "a chunk runs past the end of the file";
        // FluidSynth's reader loses its way on any other chunk before the last track.
        if (id != 0x4D54726B) // "MTrk"
            return "it holds a chunk that is not a track";
        TuneCursor body = r.sub(length);
        std::uint64_t ticks = 0;
        if (const char* why = checkTrack(body, ticks))
            return why;
        longest = std::max(longest, ticks);
        ++found;
    }
    // A tune that lasts no time would end as soon as it started and loop without pause.
    if (longest == 0)
        return "it lasts no time at all";
    return {};
}

std::vector<std::uint8_t> readMidiFile(const std::string& path)
{
    std::error_code ec;
    bool regular = std::filesystem::is_regular_file(path, ec);
    std::ifstream in(path, std::ios::binary);
    const std::string shown = nameForMessages(path);
    if (!regular || !in)
        throw base::DeviceError("The tune file " + shown + " cannot be opened.");
    auto invalid = [&](const std::string& why) {
        return base::DeviceError("The tune file " + shown + " is not a MIDI file that can be played: " + why + ".");
    };
    auto size = std::filesystem::file_size(path, ec);
    if (ec)
        throw base::DeviceError("The tune file " + shown + " cannot be opened.");
    if (size > kMaxTuneBytes)
        throw invalid("it is larger than 2 MB");
    std::vector<std::uint8_t> bytes(size);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size)))
        throw base::DeviceError("The tune file " + shown + " cannot be read.");
    std::string why = midiFileProblem(bytes.data(), bytes.size());
    if (!why.empty())
        throw invalid(why);
    return bytes;
}

} // namespace audio
