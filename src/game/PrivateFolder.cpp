/*
 * Makes a private run folder under a checked root and handles its files through descriptors.
 * create tries the candidate roots in order, and makeIn makes the folder in the first root that
 * opens. makeIn creates the folder through /proc/self/fd, so the new name lands in the very folder
 * that was checked. The folder's descriptor then anchors writeFile, readFile and the removal in
 * the destructor. m_files keeps a read-only descriptor for each written file, which nameOf and
 * stablePathOf use.
 */
#include "game/PrivateFolder.h"
#include "game/FolderEntries.h"
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace game {
namespace {

// O_DIRECTORY and O_NOFOLLOW make the open fail on a symbolic link or on anything that is not a
// folder.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// Non-blocking, so that a pipe under the name cannot hold the player up.
constexpr int kReadFlags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
// A name in a shared folder can be swapped between mkdtemp and its open; so many fresh tries.
constexpr int kMakeAttempts = 3;

// A null pointer or an empty string counts as not absolute.
bool isAbsolute(const char* path) { return path && path[0] == '/'; }

// errno is read when this is called, so it must come right after the failing call, before anything
// else can change errno.
std::system_error systemError(const std::string& what) { return {errno, std::generic_category(), what}; }

// The folder must belong to the effective user, the user the process creates files as.
bool isOwnFolder(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// Device and inode together identify a file, whatever names point to it.
bool sameFile(int a, int b)
{
    struct stat sa {}, sb {};
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

std::function<void(const std::string& folder)> PrivateFolder::m_afterCheck;

// m_path is declared after m_root and m_name, so both are already set when it is built.
PrivateFolder::PrivateFolder(PrivateRoot root, FileDescriptor folder, std::string name)
    : m_root(std::move(root))
    , m_folder(std::move(folder))
    , m_name(std::move(name))
    , m_path(joinPath(m_root.path(), m_name))
{
}

PrivateFolder::~PrivateFolder()
{
    // Failures do not matter here: what cannot be removed now, the next start removes.
    m_files.clear();
    removeEntries(m_folder.get());
    m_root.removeRunFolder(m_name, m_folder.get());
}

std::unique_ptr<PrivateFolder> PrivateFolder::create()
{
    return create(std::getenv("XDG_RUNTIME_DIR"), std::getenv("TMPDIR"));
}

std::unique_ptr<PrivateFolder> PrivateFolder::create(const char* runtimeDir, const char* tmpDir)
{
    const std::string tmp = isAbsolute(tmpDir) ? tmpDir : "/tmp";
    std::vector<std::function<PrivateRoot()>> places;
    if (isAbsolute(runtimeDir))
        places.push_back([&] { return PrivateRoot::openPrivate(runtimeDir); });
    places.push_back([&] { return PrivateRoot::openUserFolder(tmp); });
    places.push_back([&] { return PrivateRoot::openShared(tmp); });

    std::string reasons;
    for (const auto& open : places) {
        try {
            return makeIn(open());
        } catch (const std::runtime_error& e) {
            reasons += std::string("\n") + e.what();
        }
    }
    throw std::runtime_error("No folder can hold the puzzle's files safely:" + reasons);
}

std::unique_ptr<PrivateFolder> PrivateFolder::createIn(const std::string& root)
{
    return makeIn(PrivateRoot::openPrivate(root));
}

std::unique_ptr<PrivateFolder> PrivateFolder::makeIn(PrivateRoot root)
{
    if (m_afterCheck)
        m_afterCheck(root.path());
    root.removeStaleRuns();
    for (int attempt = 0; attempt < kMakeAttempts; ++attempt) {
        // mkdtemp wants a path: this one reaches the checked folder through its descriptor.
        std::string pattern = "/proc/self/fd/" + std::to_string(root.fd()) + "/" + root.runFolderPattern();
        if (!::mkdtemp(pattern.data()))
            throw systemError("Cannot create a folder in " + root.path());
        // mkdtemp filled in the pattern's last component, which is the new folder's name.
        const std::string name = pattern.substr(pattern.rfind('/') + 1);
        FileDescriptor fd(::openat(root.fd(), name.c_str(), kFolderFlags));
        // A failed open or check moves on to a new name; after kMakeAttempts such failures this
        // root is given up.
        if (!fd.valid() || !isOwnFolder(fd.get()))
            continue;
        // mkdtemp's 0700 passes through the umask; the lock lasts as long as the process.
        ::fchmod(fd.get(), 0700);
        ::flock(fd.get(), LOCK_EX | LOCK_NB);
        std::unique_ptr<PrivateFolder> folder(new PrivateFolder(std::move(root), std::move(fd), name));
        if (m_afterCheck)
            m_afterCheck(folder->path());
        return folder;
    }
    throw std::runtime_error("The folder " + root.path() + " cannot hold the puzzle's files safely: "
                             "the folders made in it were replaced.");
}

std::string PrivateFolder::pathOf(const std::string& name) const { return joinPath(m_path, name); }

void PrivateFolder::writeFile(const std::string& name, std::span<const std::uint8_t> bytes)
{
    const std::string what = "Cannot write " + pathOf(name);
    // O_EXCL together with O_NOFOLLOW refuses any existing entry, a symbolic link included.
    FileDescriptor out(
        ::openat(m_folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!out.valid())
        throw systemError(what);
    // Any failure from here on unlinks the name before rethrowing.
    try {
        // The mode is set explicitly because the umask can narrow the 0600 given to openat.
        if (::fchmod(out.get(), 0600) != 0)
            throw systemError(what);
        out.writeAll(bytes, what);
        // Reopening by name and comparing identities checks that the name still refers to the file
        // just written. This read-only descriptor is the one the folder keeps.
        FileDescriptor kept(::openat(m_folder.get(), name.c_str(), kReadFlags));
        if (!kept.valid())
            throw systemError(what);
        if (!sameFile(kept.get(), out.get()))
            throw std::system_error(std::make_error_code(std::errc::file_exists), what);
        out.close(what);
        // insert_or_assign replaces any descriptor stored earlier under the same name.
        m_files.insert_or_assign(name, std::move(kept));
    } catch (...) {
        ::unlinkat(m_folder.get(), name.c_str(), 0);
        throw;
    }
}

std::vector<std::uint8_t> PrivateFolder::readFile(const std::string& name, std::size_t maxBytes) const
{
    const std::string path = pathOf(name);
    FileDescriptor in(::openat(m_folder.get(), name.c_str(), kReadFlags));
    struct stat st {};
    // The checks use fstat on the opened descriptor, so they apply to the file that is actually
    // read.
    if (!in.valid() || ::fstat(in.get(), &st) != 0)
        throw systemError("Cannot open " + path);
    if (!S_ISREG(st.st_mode))
        throw std::runtime_error(path + " is not a regular file");
    // The size is checked before allocating, so an oversized file costs no memory: with maxBytes
    // 1000, a 1200-byte file is refused.
    if (std::uint64_t(st.st_size) > maxBytes)
        throw std::runtime_error(path + " is too large");
    std::vector<std::uint8_t> bytes(std::size_t(st.st_size));
    const long long got = in.readAt(0, bytes);
    if (got < 0)
        throw systemError("Cannot read " + path);
    // The buffer is trimmed to the count readAt returned, in case fewer bytes came than the size
    // promised.
    bytes.resize(std::size_t(got));
    return bytes;
}

std::optional<std::string> PrivateFolder::nameOf(const std::string& path) const
{
    // Only files made by writeFile are matched, by comparing their composed paths one by one.
    for (const auto& [name, fd] : m_files)
        if (pathOf(name) == path)
            return name;
    return std::nullopt;
}

std::string PrivateFolder::stablePathOf(const std::string& name) const
{
    // std::map::at throws std::out_of_range for a name that writeFile never stored.
    return "/proc/self/fd/" + std::to_string(m_files.at(name).get());
}

} // namespace game
