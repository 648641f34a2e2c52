/*
 * Joins paths, and lists or empties a folder given as an open descriptor. removeEntries takes the
 * names from namesIn and unlinks each one relative to that descriptor.
 */
#include "game/FolderEntries.h"
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace game {

std::string joinPath(const std::string& folder, const std::string& name)
{
    // No second separator is added: "/tmp/" and "a" give "/tmp/a", and so do "/tmp" and "a".
    if (folder.empty() || folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

std::vector<std::string> namesIn(int folder)
{
    std::vector<std::string> names;
    // A descriptor of its own: the directory stream takes it over and moves its offset.
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return names;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return names;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

void removeEntries(int folder)
{
    for (const std::string& name : namesIn(folder))
        if (::unlinkat(folder, name.c_str(), 0) != 0 && errno == EISDIR)
            ::unlinkat(folder, name.c_str(), AT_REMOVEDIR);
}

} // namespace game
