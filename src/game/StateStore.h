#pragma once
#include "game/FileDescriptor.h"
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace game {

// The folder where each puzzle's board is kept between runs, one file per puzzle named by the
// package's hash: <folder>/<16 hex digits>.board. A file is replaced whole or not at all: the new
// board goes to a temporary file beside it, is synced to the disk and renamed over the old one,
// so a failed write (a full disk) leaves the old board as it was. Nothing here reports to the
// user: a board that cannot be kept or read back only means the next start is a new game.
class StateStore {
public:
    explicit StateStore(std::string folder);

    // $XDG_STATE_HOME/tovanta when that is an absolute path, else ~/.local/state/tovanta from
    // $HOME; nothing when neither is known.
    static std::optional<std::string> userFolder(const char* xdgStateHome, const char* home);
    // The store in the user's folder from the environment; nullptr when there is none.
    static std::unique_ptr<StateStore> forUser();

    std::string pathOf(std::uint64_t key) const;

    // The whole file of key, or nothing when it is missing, no regular file, unreadable or larger
    // than maxBytes.
    std::optional<std::vector<std::uint8_t>> read(std::uint64_t key, std::size_t maxBytes) const;
    // Replaces the file of key by bytes, making the folder (0700) when missing. False when that
    // fails; the old file is then untouched and no temporary file is left.
    bool write(std::uint64_t key, std::span<const std::uint8_t> bytes) const;
    // Removes the file of key, if there is one.
    void remove(std::uint64_t key) const;

    // The same for a file of the folder named name, which is no board of a puzzle. Such a file
    // only saves time at the next start, so its writing is not waited for on the disk.
    std::optional<std::vector<std::uint8_t>> readNamed(const std::string& name, std::size_t maxBytes) const;
    bool writeNamed(const std::string& name, std::span<const std::uint8_t> bytes) const;

private:
    friend struct GameTestAccess; // the tests' seams (tests/support)

    bool makeFolder() const;
    std::optional<std::vector<std::uint8_t>> readPath(const std::string& path, std::size_t maxBytes) const;
    bool writePath(const std::string& path, std::span<const std::uint8_t> bytes, bool synced) const;

    // Writes bytes to the temporary file, throwing std::system_error as FileDescriptor::writeAll
    // does (which it is, unless a test makes the disk fail).
    std::function<void(const FileDescriptor& file, std::span<const std::uint8_t> bytes)> m_writeBytes;
    std::string m_folder;
};

} // namespace game
