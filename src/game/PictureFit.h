#pragma once

namespace game {

// The size a picture is shown at on the board: at the package's scale, or when that is too large
// for the board, at the largest of the fitting scales that is small enough (or the smallest).
struct PictureFit {
    int percent = 0;
    int width = 0;
    int height = 0;

    static PictureFit toBoard(int width, int height, int scalePercent, int boardWidth, int boardHeight);
};

} // namespace game
