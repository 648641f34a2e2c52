/*
 * Reads a package's parts backward from the file's end, each at an offset given by the trailer's
 * lengths. Writing copies the player into a temporary file beside the output, appends tune,
 * picture and trailer in that order, and renames it over the output. The helpers open only regular
 * files, copy by offset, and check that each part fits a 32-bit length.
 */
#include "game/PackageFile.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace game {
namespace {

// Kept as long long so offset sums are done in 64 bits.
constexpr long long kTrailerSize = (long long)PackageTrailer::kSize;

FileDescriptor openRegular(const std::string& path, struct stat& st)
{
    // Non-blocking, so that a pipe or device under the name cannot hold the caller up.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // The type is checked on the opened descriptor, so the check and the reads concern the same
    // file. Any failure returns an empty descriptor.
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return fd;
}

void copyWhole(const FileDescriptor& from, const FileDescriptor& to, const std::string& fromPath,
               const std::string& toPath)
{
    // Reads 64 KiB at a time at explicit offsets until a zero-length read marks the end; a
    // negative count is reported with errno.
    std::vector<std::uint8_t> chunk(1 << 16);
    for (long long offset = 0;; ) {
        long long n = from.readAt(offset, chunk);
        if (n < 0)
            throw std::system_error(errno, std::generic_category(), "Cannot read " + fromPath);
        if (n == 0)
            return;
        to.writeAll(std::span(chunk).first(std::size_t(n)), "Cannot write " + toPath);
        offset += n;
    }
}

std::int32_t partLength(std::size_t size, const char* part)
{
    // The trailer holds lengths as int32, so a 3 GiB picture throws here.
    if (size > std::size_t(INT32_MAX))
        throw std::runtime_error(std::string("The ") + part + " is too large for a package (over 2 GiB).");
    return std::int32_t(size);
}

// The temporary copy beside output, removed again unless it was renamed into place.
struct PendingOutput {
    std::string path;
    FileDescriptor fd;
    bool kept = false;

    explicit PendingOutput(const std::string& output)
        : path(output + ".XXXXXX")
    {
        // mkostemp replaces the XXXXXX in path with the real name, which the destructor and rename
        // then use.
        fd = FileDescriptor(::mkostemp(path.data(), O_CLOEXEC));
        if (!fd.valid())
            throw std::system_error(errno, std::generic_category(), "Cannot create a file beside " + output);
    }
    ~PendingOutput()
    {
        // An exception after creation removes the half-written copy.
        if (!kept)
            ::unlink(path.c_str());
    }
};

} // namespace

bool PackageFile::open(const std::string& path)
{
    struct stat st {};
    m_file = openRegular(path, st);
    m_size = m_file.valid() ? (long long)st.st_size : 0;
    return m_file.valid();
}

bool PackageFile::readBack(long long distanceFromEnd, long long length, std::vector<std::uint8_t>& bytes) const
{
    // Example: a 1000-byte file with a 284-byte trailer starts it at 716. A 200-byte picture gives
    // distance 484 and starts at 516. A negative start means the part claims to begin before the
    // file.
    const long long start = m_size - distanceFromEnd;
    if (!m_file.valid() || length < 0 || start < 0)
        return false;
    // Allocated only after the start check, so for these callers the length never exceeds the file
    // size.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(length));
    long long got = m_file.readAt(start, buffer);
    if (got < 0)
        return false;
    // A short read keeps only the bytes it got.
    buffer.resize(std::size_t(got));
    bytes = std::move(buffer);
    return true;
}

bool PackageFile::readTrailer(PackageTrailer& trailer) const
{
    std::vector<std::uint8_t> bytes;
    // A file shorter than the trailer reads fewer bytes and fails here.
    if (!readBack(kTrailerSize, kTrailerSize, bytes) || bytes.size() != PackageTrailer::kSize)
        return false;
    PackageTrailer::Bytes raw;
    std::copy(bytes.begin(), bytes.end(), raw.begin());
    trailer = PackageTrailer::parse(raw);
    return true;
}

bool PackageFile::readPicture(const PackageTrailer& t, std::vector<std::uint8_t>& bytes) const
{
    return readBack((long long)t.PictureSize + kTrailerSize, t.PictureSize, bytes);
}

bool PackageFile::readMusic(const PackageTrailer& t, std::vector<std::uint8_t>& bytes) const
{
    // The lengths are added in 64 bits: two large 32-bit lengths must not wrap into a small one.
    if (t.PictureSize < 0)
        return false;
    // Example: with a 300-byte tune, the 200-byte picture and the 284-byte trailer give distance
    // 784.
    return readBack((long long)t.MusicSize + t.PictureSize + kTrailerSize, t.MusicSize, bytes);
}

void PackageFile::writePackaged(const std::string& player, const std::string& output, PackageTrailer trailer,
                                std::span<const std::uint8_t> picture, std::span<const std::uint8_t> music)
{
    trailer.PictureSize = partLength(picture.size(), "picture");
    trailer.MusicSize = partLength(music.size(), "tune");

    struct stat playerStat {};
    FileDescriptor in = openRegular(player, playerStat);
    if (!in.valid())
        throw std::runtime_error("Cannot read the player " + player + ".");
    struct stat outStat {};
    // Device and inode are compared, so another path to the player's own file is caught too. A
    // missing output fails stat and passes.
    if (::stat(output.c_str(), &outStat) == 0 && outStat.st_dev == playerStat.st_dev &&
        outStat.st_ino == playerStat.st_ino)
        throw std::runtime_error("The output " + output + " is the player itself; choose another name.");

    PendingOutput out(output);
    const std::string what = "Cannot write " + output;
    copyWhole(in, out.fd, player, output);
    out.fd.writeAll(music, what);
    out.fd.writeAll(picture, what);
    out.fd.writeAll(trailer.serialize(), what);
    // The bits are set on the descriptor, before the file gets the output's name.
    if (::fchmod(out.fd.get(), 0755) != 0)
        throw std::system_error(errno, std::generic_category(), what);
    // A write error that is reported only at close stops the rename.
    out.fd.close(what);
    if (::rename(out.path.c_str(), output.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(), what);
    // Set only after the rename succeeds; any earlier throw leaves the destructor to unlink the
    // copy.
    out.kept = true;
}

} // namespace game
