/*
 * Estimates how many label lines a package message fills: linesNeeded splits the text at line
 * feeds and adds up a greedy word-wrap count for each piece, and warning compares that total with
 * kLines.
 */
#include "MessageFit.h"
#include <sstream>

namespace pack {
namespace {

// One line of the message, wrapped greedily; a word longer than a line takes lines of its own.
int wrappedLines(const std::string& line)
{
    int lines = 1, used = 0;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        int length = int(word.size());
        if (used > 0 && used + 1 + length <= MessageFit::kCharactersPerLine) {
            used += 1 + length;
            continue;
        }
        if (used > 0)
            ++lines;
        // A word that starts a line takes as many full lines as it needs; e.g. a 100-character
        // word adds (100-1)/45 = 2 lines and leaves used = 99%45+1 = 10, so 45+45+10.
        lines += (length - 1) / MessageFit::kCharactersPerLine;
        used = (length - 1) % MessageFit::kCharactersPerLine + 1;
    }
    return lines;
}

} // namespace

int MessageFit::linesNeeded(const std::string& text)
{
    int lines = 0;
    std::string::size_type start = 0;
    while (true) {
        const auto end = text.find('\n', start);
        // An empty piece, as between two line feeds or after a final one, still counts as one
        // line.
        lines += wrappedLines(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

std::string MessageFit::warning(const std::string& text)
{
    const int lines = linesNeeded(text);
    if (lines <= kLines)
        return {};
    return "the message needs about " + std::to_string(lines) + " lines, but the start window shows " +
           std::to_string(kLines) + " (about " + std::to_string(kLines * kCharactersPerLine) +
           " characters): the rest will be cut off.";
}

} // namespace pack
