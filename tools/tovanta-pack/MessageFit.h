#pragma once
#include <string>

namespace pack {

// How much of a package message the start window's label shows. The label is 300 x 53 pixels
// of bold 8-point text, word-wrapped: four lines of about 45 characters, so about 180 of the
// message's 254. The count is an estimate from average glyph widths; the player's font decides.
class MessageFit {
public:
    static constexpr int kLines = 4;
    static constexpr int kCharactersPerLine = 45;

    // The lines the label needs for text: its own lines, each wrapped at word boundaries.
    static int linesNeeded(const std::string& text);
    // A warning for the user when text needs more lines than the label has, empty otherwise.
    static std::string warning(const std::string& text);
};

} // namespace pack
