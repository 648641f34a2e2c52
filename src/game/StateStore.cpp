/*
 * Keeps one file per key in a folder. Reads go through readPath, which accepts only a regular file
 * no larger than the caller's limit. Writes go through writePath: it makes the folder chain,
 * writes a mkostemp sibling through m_writeBytes, then renames that sibling over the target. Board
 * files from write are fsynced, and so is their folder after the rename; named files from
 * writeNamed skip both syncs. forUser picks the folder from the environment through userFolder.
 */
#include "game/StateStore.h"
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace game {
namespace {

const char* const kSubfolder = "tovanta";

bool nonEmpty(const char* s) { return s && *s; }

// Makes path and the folders above it that are missing, each 0700 (the base directory rules).
bool makeFolders(const std::string& path)
{
    // The search starts at 1, so a leading slash makes no empty first part. For /a/b/c the parts
    // tried are /a, then /a/b, then /a/b/c once find returns npos and substr takes the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        // An existing part passes here whatever it is; the stat below then requires the whole path
        // to be a folder.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat st { };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The rename itself reaches the disk only with its folder.
void syncFolder(const std::string& folder)
{
    // Failures to open or sync are ignored: the rename has already succeeded by now, and write
    // still reports true.
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
}

} // namespace

// The default writer hands the bytes to FileDescriptor::writeAll. writePath relies on its throw to
// reach the catch that unlinks the temporary file.
StateStore::StateStore(std::string folder)
    : m_writeBytes([](const FileDescriptor& file, std::span<const std::uint8_t> bytes) {
        file.writeAll(bytes, "Cannot write the board");
    })
    , m_folder(std::move(folder))
{
}

std::optional<std::string> StateStore::userFolder(const char* xdgStateHome, const char* home)
{
    // A relative XDG_STATE_HOME is invalid and to be ignored.
    if (nonEmpty(xdgStateHome) && xdgStateHome[0] == '/')
        return std::string(xdgStateHome) + "/" + kSubfolder;
    // HOME is used only when absolute; HOME=/home/u gives /home/u/.local/state/tovanta.
    if (nonEmpty(home) && home[0] == '/')
        return std::string(home) + "/.local/state/" + kSubfolder;
    return std::nullopt;
}

std::unique_ptr<StateStore> StateStore::forUser()
{
    std::optional<std::string> folder = userFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
    return folder ? std::make_unique<StateStore>(*folder) : nullptr;
}

std::string StateStore::pathOf(std::uint64_t key) const
{
    char name[32];
    // %016llx zero-pads to 16 hex digits, so key 255 gives 00000000000000ff.board. The 32-byte
    // buffer holds those 22 characters and the terminator.
    std::snprintf(name, sizeof name, "%016llx.board", (unsigned long long)key);
    return m_folder + "/" + name;
}

std::optional<std::vector<std::uint8_t>> StateStore::read(std::uint64_t key, std::size_t maxBytes) const
{
    return readPath(pathOf(key), maxBytes);
}

std::optional<std::vector<std::uint8_t>> StateStore::readNamed(const std::string& name, std::size_t maxBytes) const
{
    return readPath(m_folder + "/" + name, maxBytes);
}

std::optional<std::vector<std::uint8_t>> StateStore::readPath(const std::string& path, std::size_t maxBytes) const
{
    // Non-blocking, so that a pipe under the name cannot hold the start-up.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st { };
    // The size from fstat is checked before anything is allocated, so an oversized file costs no
    // memory. A folder, pipe or device under the name gives nothing.
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0
        || (unsigned long long)st.st_size > maxBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(std::size_t(st.st_size));
    // A file that changed its length meanwhile is read as far as it goes; the board check decides.
    const long long got = file.readAt(0, bytes);
    if (got < 0)
        return std::nullopt;
    bytes.resize(std::size_t(got));
    return bytes;
}

// Only an absolute folder is ever created, so a store with a relative folder fails every write.
bool StateStore::makeFolder() const { return !m_folder.empty() && m_folder[0] == '/' && makeFolders(m_folder); }

bool StateStore::write(std::uint64_t key, std::span<const std::uint8_t> bytes) const
{
    return writePath(pathOf(key), bytes, true);
}

bool StateStore::writeNamed(const std::string& name, std::span<const std::uint8_t> bytes) const
{
    return writePath(m_folder + "/" + name, bytes, false);
}

bool StateStore::writePath(const std::string& path, std::span<const std::uint8_t> bytes, bool synced) const
{
    if (!makeFolder())
        return false;
    // The temporary name sits in the same folder as the target, so the rename stays on one file
    // system and replaces the target in one step.
    std::string temporary = path + ".XXXXXX";
    FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.valid())
        return false;
    try {
        // A throw from the writer, the sync, the close or the rename all lands in the catch. The
        // catch unlinks the temporary file, leaving only the old file.
        m_writeBytes(file, bytes);
        if (synced && ::fsync(file.get()) != 0)
            throw std::system_error(errno, std::generic_category(), "Cannot sync the board");
        // The close is inside the try, so the rename happens only after it returns.
        file.close("Cannot write the board");
        if (::rename(temporary.c_str(), path.c_str()) != 0)
            throw std::system_error(errno, std::generic_category(), "Cannot rename the board");
    } catch (const std::exception&) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Only board writes sync the folder, after the rename, so that the new name reaches the disk
    // too.
    if (synced)
        syncFolder(m_folder);
    return true;
}

// A failed unlink, such as for a missing file, is ignored.
void StateStore::remove(std::uint64_t key) const { ::unlink(pathOf(key).c_str()); }

} // namespace game
