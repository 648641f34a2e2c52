#pragma once
#include "game/FileDescriptor.h"
#include <string>

namespace game {

// A folder that a run's own folder is made in, opened once and checked through its descriptor,
// so that swapping its name for a link afterwards changes nothing. Either a folder of this user
// alone ($XDG_RUNTIME_DIR, tovanta-<uid> under the temporary folder), or, as the last resort, the
// shared temporary folder itself, where only the run's folder is private.
//
// Run folders are named <prefix><pid>-XXXXXX: the process that made one is known from its name,
// and it holds a lock on the folder for as long as it runs.
class PrivateRoot {
public:
    // path, which must be a folder of this user, usable by its owner and writable by nobody else
    // (the last component is not followed). Throws std::runtime_error naming path and the reason.
    static PrivateRoot openPrivate(const std::string& path);
    // tovanta-<uid> under the temporary folder tmp, made (0700) when missing, checked as above.
    static PrivateRoot openUserFolder(const std::string& tmp);
    // The temporary folder tmp itself; its run folders carry the user's id in their prefix.
    static PrivateRoot openShared(const std::string& tmp);

    const std::string& path() const { return m_path; }
    int fd() const { return m_fd.get(); }
    // The beginning of the names of run folders here, up to the process id.
    const std::string& prefix() const { return m_prefix; }

    // The prefix and this process's id, ready for mkdtemp's six letters.
    std::string runFolderPattern() const;
    // Removes the run folders that runs of this user left behind when they ended without
    // cleaning up: those whose process is gone and whose lock nobody holds. Anything else,
    // a live run's folder above all, is left alone.
    void removeStaleRuns() const;
    // Removes the empty run folder called name, but only while that name still leads to the
    // folder open as folder (a name in a shared folder can be swapped).
    bool removeRunFolder(const std::string& name, int folder) const;

private:
    PrivateRoot(FileDescriptor fd, std::string path, std::string prefix);
    // fd, just opened as path (errno tells why when it is not valid), checked as OpenPrivate says.
    static PrivateRoot checkedPrivate(FileDescriptor fd, const std::string& path);

    FileDescriptor m_fd;
    std::string m_path;
    std::string m_prefix;
};

} // namespace game
