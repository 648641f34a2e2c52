#pragma once
#include "game/FileDescriptor.h"
#include "game/PrivateRoot.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

// This run's own folder for the picture and the tune it extracts, made afresh for the run, so
// that players running at the same time never share a file. The folder is opened once and
// checked through its descriptor; every file is created, read back and removed relative to
// that descriptor, never by a path that somebody could redirect. Paths are for messages only.
// The folder and everything in it go with the object.
class PrivateFolder {
public:
    // Made in the first place that can hold it safely: $XDG_RUNTIME_DIR when it is this user's
    // alone, else tovanta-<uid> under $TMPDIR (or /tmp when that is unset or relative), else a
    // fresh private folder right in that temporary folder. Folders that crashed runs left there
    // are removed first. Throws std::runtime_error with a message for the user when no place
    // is safe.
    static std::unique_ptr<PrivateFolder> create();
    // The same with the two environment values given (nullptr or empty: unset).
    static std::unique_ptr<PrivateFolder> create(const char* runtimeDir, const char* tmpDir);
    // Made in root and nowhere else; root is checked like $XDG_RUNTIME_DIR. Throws as Create.
    static std::unique_ptr<PrivateFolder> createIn(const std::string& root);

    ~PrivateFolder();
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

    const std::string& path() const { return m_path; }
    // path()/name, for messages.
    std::string pathOf(const std::string& name) const;

    // Creates name (mode 0600) and writes bytes to it. Only a new file is ever written: anything
    // already under the name (a link, a pipe, a folder, a file) is refused and left as it is.
    // A write that fails removes its partial file. Throws std::system_error "Cannot write
    // <path>" with the system's text.
    void writeFile(const std::string& name, std::span<const std::uint8_t> bytes);
    // The whole file name as it is now in the folder. Throws std::runtime_error (std::system_error
    // for the system's errors) for a missing file, one that is not a regular file, or one larger
    // than maxBytes.
    std::vector<std::uint8_t> readFile(const std::string& name, std::size_t maxBytes) const;
    // The name of the file written here whose PathOf is path, if there is one.
    std::optional<std::string> nameOf(const std::string& path) const;
    // A path for a reader that wants one (the media player): /proc/self/fd/N of a descriptor of
    // the very file that WriteFile made, which no change of any name can redirect.
    std::string stablePathOf(const std::string& name) const;

private:
    friend struct GameTestAccess; // the tests' seams (tests/support)

    PrivateFolder(PrivateRoot root, FileDescriptor folder, std::string name);
    static std::unique_ptr<PrivateFolder> makeIn(PrivateRoot root);

    PrivateRoot m_root;
    FileDescriptor m_folder;
    std::string m_name;
    std::string m_path;
    std::map<std::string, FileDescriptor> m_files; // read-only descriptors of what WriteFile made
    // Runs with a folder's path right after the folder has been opened and checked, before
    // anything is done in it (first for the folder it is made in, then for itself); tests only.
    static std::function<void(const std::string& folder)> m_afterCheck;
};

} // namespace game
