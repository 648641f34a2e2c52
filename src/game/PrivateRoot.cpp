#include "game/PrivateRoot.h"
#include "game/FolderEntries.h"
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace game {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::string uid() { return std::to_string(::geteuid()); }

[[noreturn]] void refuse(const std::string& path, const std::string& why)
{
    throw std::runtime_error("The folder " + path + " cannot hold the puzzle's files safely: " + why + ".");
}

// Why the open of path failed: O_DIRECTORY | O_NOFOLLOW says "not a directory" for a link too.
std::string openProblem(const std::string& path, int error)
{
    struct stat st {};
    if (error == ENOTDIR && ::lstat(path.c_str(), &st) == 0)
        return S_ISLNK(st.st_mode) ? "it is a symbolic link" : "it is not a folder";
    return std::error_code(error, std::generic_category()).message();
}

// Why the open folder may not hold private files, or empty when it may.
std::string privateProblem(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::error_code(errno, std::generic_category()).message();
    if (!S_ISDIR(st.st_mode))
        return "it is not a folder";
    if (st.st_uid != ::geteuid())
        return "it belongs to another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return "other users may write to it";
    // Root could write into it all the same; a folder its owner made read-only is not for us.
    if ((st.st_mode & S_IRWXU) != S_IRWXU)
        return "it is read-only";
    return {};
}

// The process id in a run folder's name <prefix><pid>-XXXXXX, if name is one.
std::optional<pid_t> runProcess(const std::string& name, const std::string& prefix)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    std::size_t at = prefix.size();
    long long pid = 0;
    for (; at < name.size() && std::isdigit(static_cast<unsigned char>(name[at])); ++at) {
        pid = pid * 10 + (name[at] - '0');
        if (pid > INT_MAX)
            return std::nullopt;
    }
    constexpr std::size_t kLetters = 6;
    if (pid <= 0 || at >= name.size() || name[at] != '-' || name.size() - at - 1 != kLetters)
        return std::nullopt;
    return pid_t(pid);
}

// Only a process that does not exist at all is gone; one we may not signal still runs.
bool processIsGone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// The temporary folder is the user's to choose: a link to it is followed.
FileDescriptor openTemporaryFolder(const std::string& tmp)
{
    FileDescriptor fd(::open(tmp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid())
        throw std::system_error(errno, std::generic_category(), "Cannot open the folder " + tmp);
    return fd;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

PrivateRoot::PrivateRoot(FileDescriptor fd, std::string path, std::string prefix)
    : m_fd(std::move(fd))
    , m_path(std::move(path))
    , m_prefix(std::move(prefix))
{
}

PrivateRoot PrivateRoot::checkedPrivate(FileDescriptor fd, const std::string& path)
{
    if (!fd.valid())
        refuse(path, openProblem(path, errno));
    if (std::string why = privateProblem(fd.get()); !why.empty())
        refuse(path, why);
    return PrivateRoot(std::move(fd), path, "tovanta-");
}

PrivateRoot PrivateRoot::openPrivate(const std::string& path)
{
    return checkedPrivate(FileDescriptor(::open(path.c_str(), kFolderFlags)), path);
}

PrivateRoot PrivateRoot::openUserFolder(const std::string& tmp)
{
    const FileDescriptor parent = openTemporaryFolder(tmp);
    const std::string name = "tovanta-" + uid();
    const std::string path = joinPath(tmp, name);
    if (::mkdirat(parent.get(), name.c_str(), 0700) != 0 && errno != EEXIST)
        throw std::system_error(errno, std::generic_category(), "Cannot create the folder " + path);
    return checkedPrivate(FileDescriptor(::openat(parent.get(), name.c_str(), kFolderFlags)), path);
}

PrivateRoot PrivateRoot::openShared(const std::string& tmp)
{
    return PrivateRoot(openTemporaryFolder(tmp), tmp, "tovanta-" + uid() + "-");
}

std::string PrivateRoot::runFolderPattern() const { return m_prefix + std::to_string(::getpid()) + "-XXXXXX"; }

void PrivateRoot::removeStaleRuns() const
{
    for (const std::string& name : namesIn(m_fd.get())) {
        const std::optional<pid_t> pid = runProcess(name, m_prefix);
        if (!pid || !processIsGone(*pid))
            continue;
        FileDescriptor run(::openat(m_fd.get(), name.c_str(), kFolderFlags | O_NONBLOCK));
        struct stat st {};
        if (!run.valid() || ::fstat(run.get(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        // A process id can name another process elsewhere (another PID namespace); the lock
        // is what a running player really holds.
        if (::flock(run.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
            continue;
        ::fchmod(run.get(), 0700); // a folder of ours, whatever became of its mode
        removeEntries(run.get());
        removeRunFolder(name, run.get());
    }
}

bool PrivateRoot::removeRunFolder(const std::string& name, int folder) const
{
    struct stat named {}, open {};
    if (::fstatat(m_fd.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(folder, &open) != 0 ||
        !sameFile(named, open))
        return false;
    return ::unlinkat(m_fd.get(), name.c_str(), AT_REMOVEDIR) == 0;
}

} // namespace game
