/*
 * Turns the tool's argument list into PackOptions. parse walks the arguments in pairs and looks
 * each option up in a table of setters that check and store its value. It then insists on a
 * picture and an output. A bad value throws UsageError with a message naming the option and the
 * value. --help may appear anywhere and skips the two required-option checks, but the other
 * options are still parsed and can still throw.
 */
#include "PackOptions.h"
#include <charconv>
#include <functional>
#include <map>

namespace pack {
namespace {

// The bounds of --scale in percent, passed to parseInt and quoted in its error message.
constexpr int kMinScale = 1;
constexpr int kMaxScale = 1000;

int parseInt(const std::string& option, const std::string& value, int low, int high)
{
    int v = 0;
    // from_chars must consume the whole string, so '', '12x', ' 5' and '+5' are refused, as is a
    // value too large for int (ec is set) or one outside [low, high].
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), v);
    if (ec != std::errc() || end != value.data() + value.size() || v < low || v > high)
        throw UsageError(option + " takes a whole number from " + std::to_string(low) + " to " +
                         std::to_string(high) + ", not '" + value + "'");
    return v;
}

bool parseYesNo(const std::string& option, const std::string& value)
{
    if (value == "yes")
        return true;
    if (value == "no")
        return false;
    throw UsageError(option + " takes yes or no, not '" + value + "'");
}

int parseArrangement(const std::string& value)
{
    // The numbers are the codes PackOptions::arrangement holds: 1 grid, 2 random, 3 edge.
    static const std::map<std::string, int> kNames = {{"grid", 1}, {"random", 2}, {"edge", 3}};
    auto it = kNames.find(value);
    if (it == kNames.end())
        throw UsageError("--arrangement takes grid, random or edge, not '" + value + "'");
    return it->second;
}

// "#RRGGBB" as the package stores colours: red in the low byte.
std::uint32_t parseColor(const std::string& value)
{
    unsigned rgb = 0;
    bool ok = value.size() == 7 && value[0] == '#';
    if (ok) {
        // Only exactly six hex digits after '#' pass; letter case does not matter.
        auto [end, ec] = std::from_chars(value.data() + 1, value.data() + 7, rgb, 16);
        ok = ec == std::errc() && end == value.data() + 7;
    }
    if (!ok)
        throw UsageError("--background takes a colour written #RRGGBB, not '" + value + "'");
    // Swaps the red and blue bytes: #800000 reads as 0x800000 and is stored as 0x80, which is 128,
    // the default in PackOptions.
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

using Setter = std::function<void(PackOptions&, const std::string& option, const std::string& value)>;

const std::map<std::string, Setter>& setters()
{
    // Each setter gets the option's name for its error messages. A repeated option overwrites the
    // earlier value, and -o and --output set the same field.
    static const std::map<std::string, Setter> kTable = {
        {"--picture", [](PackOptions& o, auto&, auto& v) { o.picture = v; }},
        {"--music", [](PackOptions& o, auto&, auto& v) { o.music = v; }},
        {"--message", [](PackOptions& o, auto&, auto& v) { o.message = v; }},
        {"--level", [](PackOptions& o, auto& n, auto& v) { o.level = parseInt(n, v, 1, 4); }},
        {"--arrangement", [](PackOptions& o, auto&, auto& v) { o.arrangement = parseArrangement(v); }},
        {"--scale", [](PackOptions& o, auto& n, auto& v) { o.scalePercent = parseInt(n, v, kMinScale, kMaxScale); }},
        {"--rotate", [](PackOptions& o, auto& n, auto& v) { o.rotatePieces = parseYesNo(n, v); }},
        {"--show-original", [](PackOptions& o, auto& n, auto& v) { o.showOriginal = parseYesNo(n, v); }},
        {"--background", [](PackOptions& o, auto&, auto& v) { o.backgroundColor = parseColor(v); }},
        {"--player", [](PackOptions& o, auto&, auto& v) { o.player = v; }},
        {"-o", [](PackOptions& o, auto&, auto& v) { o.output = v; }},
        {"--output", [](PackOptions& o, auto&, auto& v) { o.output = v; }},
    };
    return kTable;
}

} // namespace

PackOptions PackOptions::parse(const std::vector<std::string>& args)
{
    PackOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            o.help = true;
            continue;
        }
        auto it = setters().find(option);
        if (it == setters().end())
            throw UsageError("unknown option '" + option + "'");
        // Every listed option takes exactly the next argument as its value, even one starting with
        // '-', so '--music --level' stores '--level' as the tune file.
        if (i + 1 == args.size())
            throw UsageError(option + " needs a value");
        it->second(o, option, args[++i]);
    }
    if (o.help)
        return o;
    // The other fields have defaults in PackOptions; only these two have none.
    if (o.picture.empty())
        throw UsageError("--picture FILE is required");
    if (o.output.empty())
        throw UsageError("-o OUTPUT is required");
    return o;
}

// The defaults and ranges stated here repeat PackOptions' initial values and the setters' limits,
// so a change to one must be made in the other too.
const char* const PackOptions::kHelp = R"(Usage: tovanta-pack --picture FILE [options] -o OUTPUT

Makes a puzzle: writes OUTPUT, a copy of the Tovanta player that carries the picture, the
tune and the settings below. Run OUTPUT to play it.

  --picture FILE        the picture, a JPEG or BMP file (told apart by content)
  --music FILE.mid      a standard MIDI file, played in a loop while the puzzle is open;
                        without it the puzzle has no music
  --message TEXT        the text of the start window, at most 254 bytes; line feeds in
                        TEXT start new lines (in a shell: $'first\nsecond'); without it the
                        player shows its own notice. The window shows four lines of about
                        45 characters; a longer message is cut off there (with a warning)
  --level 1..4          1 has the fewest and largest pieces, 4 the most and smallest
                        (default 3)
  --arrangement grid|random|edge
                        how the pieces lie at the start: in a grid, at random over the
                        board, or at random along its edges (default edge)
  --scale PERCENT       the picture's size in percent, 1 to 1000 (default 100); the player
                        makes it smaller when it does not fit the screen
  --rotate yes|no       whether pieces start turned and may be turned (default yes)
  --show-original yes|no
                        whether the faded picture shows under the pieces at the start
                        (default yes)
  --background #RRGGBB  the colour of the board (default #800000)
  --player PATH         the player to copy (default: tovanta beside this tool); it is only
                        read, never changed
  -o, --output OUTPUT   the file to write, made executable; it is written only when
                        everything succeeds
  -h, --help            show this text

The picture must give at least two columns and two rows of pieces at the chosen level and
scale. Refusals are explained on standard error; the exit status is then 1 for bad input
and 2 for a mistake on the command line.
)";

} // namespace pack
