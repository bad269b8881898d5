/*
 * Turns the program's arguments into the fields of CommandLine and lays out the --help text. Parse
 * walks the arguments once from left to right, storing each option as it meets it, and checks only
 * after the walk which options may stand together, so their order does not matter to those checks.
 * The first problem ends the parse with a message in `error`; fields stored before it keep their
 * new values. HelpText reads kOptions, which Parse never consults, so a new public option has to
 * be added in both places.
 */
#include "cli/CommandLine.h"

#include "core/DateTime.h"

#include <charconv>
#include <cmath>

namespace {

// `arg` is an empty string, never null, for an option without a value: HelpText reads its first
// character.
struct OptionDoc {
    const char* name;
    const char* arg;
    const char* text;
};

// Listed in --help; hidden developer options are parsed but not shown.
const OptionDoc kOptions[] = {
    {"--help", "", "show this help and exit"},
    {"--version", "", "print the version and exit"},
    {"--headless", "", "run without a window, in virtual time (1/60 s per frame); needed where\n"
                       "there is no display"},
    {"--data-dir", "DIR", "where saves and settings live (default: $XDG_DATA_HOME/triplenest, or\n"
                          "~/.local/share/triplenest when XDG_DATA_HOME is unset)"},
    {"--assets-overlay", "DIR", "a directory layered over assets/ (may be given more than once)"},
    {"--seed", "N", "seed for every random choice"},
    {"--now", "\"yyyy-MM-dd HH:mm:ss\"", "start the wall clock at this local time"},
    {"--offline", "", "start with the network unreachable"},
    {"--frames", "N", "headless: stop after N frames (default 120 without a driver)"},
    {"--script", "FILE", "run automation driver commands from FILE (one a line)"},
    {"--driver", "", "read automation driver commands from standard input"},
    {"--screenshot", "FILE", "after the frames have run, write the frame to FILE as PNG and exit"},
    {"--autoplay", "N", "headless: a bot plays N levels, one JSON line per level"},
    {"--build", "", "with --autoplay: the bot also goes home to build the room's pieces, then\n"
                    "plays on from the lobby; a summary line ends the run"},
    {"--ads-fill", "F", "house ads: the share of ad loads that get an ad, 0 to 1 (default 1)"},
    {"--ads-fail", "", "house ads: every ad load fails"},
    {"--window", "WxH", "the window's size (default 540x960, portrait); the game covers any shape,\n"
                        "scaled by its height; headless: the size screenshots are drawn at"},
    {"--fullscreen", "", "open the window over the whole desktop"},
};

// Takes the whole string or nothing: from_chars must succeed and also stop at the very end, so "",
// "12x" and "+5" fail, as does a number too large for long long. A minus sign passes, so callers
// check the range themselves.
bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// from_chars also reads "inf" and "nan". The isfinite test matters for range checks such as f < 0
// || f > 1, which a NaN would slip through because both comparisons are false.
bool ParseDouble(const std::string& s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size() && std::isfinite(out);
}

} // namespace

// Writes width and height only when everything fits, so a refused text leaves the defaults in
// place. The split is at the first x: "10x20x30" fails because "20x30" is no number.
bool CommandLine::ParseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h)) return false;
    // Compared as long long, before the casts, so a huge side is refused rather than cut down to
    // an int that looks valid.
    if (w < kMinWindowSide || h < kMinWindowSide || w > kMaxWindowSide || h > kMaxWindowSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

std::string CommandLine::HelpText() {
    std::string t = "Usage: triplenest [options]\n\nOptions:\n";
    for (const auto& o : kOptions) {
        std::string left = std::string("  ") + o.name + (o.arg[0] ? std::string(" ") + o.arg : "");
        // The texts start at column 34: "  --window WxH" is 14 characters and gets 20 blanks. A
        // left part that already fills the column gets two blanks, so it never runs into its text.
        if (left.size() < 34) left.resize(34, ' ');
        else left += "  ";
        // Continuation lines of a text line up under its first line.
        std::string text = o.text;
        // The search resumes just past the newline, in the blanks just inserted, so each line
        // break is indented once.
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            text.insert(at + 1, std::string(left.size(), ' '));
        t += left + text + "\n";
    }
    return t;
}

// `args` must not include the program's name, since the walk starts at index 0 and would refuse it
// as unknown. --help and --version only set their flags; a bad option after them still fails the
// parse.
bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like, which is how "--seed -1" reaches the range
        // check and gets its own message.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") help = true;
        else if (a == "--version") version = true;
        else if (a == "--headless") headless = true;
        else if (a == "--offline") offline = true;
        else if (a == "--driver") driver = true;
        else if (a == "--gallery") gallery = true;  // hidden developer option
        else if (a == "--ads-fail") adsFail = true;
        else if (a == "--build") autoplayBuild = true;
        else if (a == "--fullscreen") fullscreen = true;
        else if (a == "--window") {
            if (!value(v)) return false;
            if (!ParseWindowSize(v, windowWidth, windowHeight)) {
                error = "--window takes WIDTHxHEIGHT, each " + std::to_string(kMinWindowSide) + " to " +
                        std::to_string(kMaxWindowSide) + ", got '" + v + "'";
                return false;
            }
            // Lets a caller tell an explicit --window 540x960 from the same default size.
            windowGiven = true;
        }
        else if (a == "--script") { if (!value(script)) return false; }
        else if (a == "--screenshot") { if (!value(screenshot)) return false; }
        else if (a == "--data-dir") { if (!value(dataDir)) return false; }
        else if (a == "--assets-overlay") {
            if (!value(v)) return false;
            // Repeats add up here, in the order given; for the other options with a value, the
            // last one wins.
            assetsOverlays.push_back(v);
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return false;
            // Negatives are refused before the cast, which would turn -1 into
            // 18446744073709551615.
            if (!ParseInt(v, n) || n < 0) { error = "--seed takes a whole number, got '" + v + "'"; return false; }
            seed = static_cast<unsigned long long>(n);
        } else if (a == "--now") {
            if (!value(now)) return false;
            // Parsed only to check it; the text itself is what is kept.
            if (!tn::DateTime::Parse(now)) {
                error = "--now takes \"yyyy-MM-dd HH:mm:ss\", got '" + now + "'";
                return false;
            }
        } else if (a == "--autoplay") {
            long long n;
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 1 || n > 100000) { error = "--autoplay takes a number of levels, got '" + v + "'"; return false; }
            autoplay = static_cast<int>(n);
        } else if (a == "--ads-fill") {
            if (!value(v)) return false;
            double f;
            if (!ParseDouble(v, f) || f < 0 || f > 1) { error = "--ads-fill takes a number from 0 to 1, got '" + v + "'"; return false; }
            adsFill = static_cast<float>(f);
        } else if (a == "--frames") {
            long long n;
            if (!value(v)) return false;
            if (!ParseInt(v, n) || n < 0) { error = "--frames takes a whole number, got '" + v + "'"; return false; }
            frames = static_cast<int>(n);
        } else {
            error = "unknown option '" + a + "' (try --help)";
            return false;
        }
    }
    // autoplay doubles as its own "was given" flag, because --autoplay refuses values below 1 and
    // the default is 0. The first failing check is the one reported: --autoplay 3 with both
    // --driver and --script gets this message, not the one about the two drivers.
    if (autoplay > 0 && (driver || !script.empty())) {
        error = "--autoplay cannot be combined with a driver";
        return false;
    }
    if (autoplayBuild && autoplay == 0) {
        error = "--build goes with --autoplay N";
        return false;
    }
    if (fullscreen && headless) {
        error = "--fullscreen needs a window (it cannot go with --headless)";
        return false;
    }
    if (driver && !script.empty()) {
        error = "--driver and --script cannot be used together";
        return false;
    }
    return true;
}
