#pragma once
#include <optional>

namespace game {

class StateStore;

// The size in device pixels of the board the last run's first show fitted its puzzle to, kept
// beside the boards. The next start reads it before it reaches the window system, so that its
// picture can be decoded for that board at once; the real board decides all the same.
struct BoardSizeHint {
    static constexpr int kLargestSide = 1 << 15;
    // A file of its own, no puzzle's board.
    static constexpr const char* kFileName = "board-size";

    int width = 0;
    int height = 0;

    // Nothing when the file is missing, damaged or names no board that can be.
    static std::optional<BoardSizeHint> read(const StateStore& store);
    bool write(const StateStore& store) const;
    bool possible() const { return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide; }

    bool operator==(const BoardSizeHint&) const = default;
};

} // namespace game
