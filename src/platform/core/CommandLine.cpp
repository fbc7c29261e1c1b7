/*
 * Turns the program's arguments into engine options, builds the help text and checks the paths the
 * options name. Parse walks the arguments left to right, converts values with strict number and
 * list helpers, then tests combinations once the whole line has been read, so the order of options
 * doesn't matter to those tests. It leaves the disk to CheckPaths, which takes the finished
 * options. Each failing step writes one reason into the caller's error string and stops, so the
 * first problem found is the one reported.
 */
#include "platform/core/CommandLine.h"

#include "platform/core/Paths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string_view>
#include <utility>

namespace Platform {
namespace {

// Reads the whole text as a decimal integer within min and max, both included. Empty text, blanks,
// a leading "+" and values past int64 make from_chars fail, and "12x" fails because reading stops
// before the end. On failure `out` keeps its value.
bool ParseInt(const std::string& text, int64_t min, int64_t max, int64_t& out) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || value < min || value > max) return false;
    out = value;
    return true;
}

// A plain decimal number: no blanks, no sign "+", no hexadecimal, nothing after it, finite.
bool ParseDouble(const std::string& text, double& out) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
    // from_chars accepts "inf" and "nan" as numbers, so the finite test is what turns them away;
    // "1e-2" passes, since the general format allows an exponent.
    if (ec != std::errc{} || ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

// Keeps empty parts, so n separators give n + 1 parts: "720x" becomes "720" and "", and empty text
// becomes one empty part. Callers can therefore check the count first and let the number parsers
// refuse an empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

struct OptionHelp {
    const char* usage;
    const char* meaning;
};

// One line of --help per option: what it does and what holds without it.
constexpr OptionHelp kOptionHelp[] = {
    {"--scene NAME", "first scene (default: the application's first, Logo)"},
    {"--headless", "no window and nothing drawn; a fixed frame time (default: a window)"},
    {"--offscreen", "drawn through SDL's off-screen driver, no display needed (default: a window)"},
    {"--frames N", "quit after N frames (default: run until quit)"},
    {"--seconds S", "quit after S seconds of game time (default: run until quit)"},
    {"--dt S",
     "fixed frame time in seconds, above 0 and at most 1 (default: 1/60 headless and "
     "off-screen, real time in a window)"},
    {"--seed N", "seed of the engine's random source, 0 to 4294967295 (default: a random one)"},
    {"--screen WxH", "screen size in pixels (default: 720x1280)"},
    {"--safe-area X,Y,W,H", "safe area in pixels, origin bottom-left (default: the whole screen)"},
    {"--platform desktop|android|ios",
     "platform the engine reports, headless or off-screen only (default: desktop)"},
    {"--lang NAME", "device language (default: a window's is the desktop's locale, else English)"},
    {"--data-dir DIR",
     "persistent data folder, made if missing (default: $XDG_DATA_HOME/cupidora or "
     "~/.local/share/cupidora)"},
    {"--resources DIR", "packaged resources root (default: the build's resources folder)"},
    {"--input FILE", "scripted input, JSON Lines; live input is then ignored (default: none)"},
    {"--record FILE",
     "write the input the run receives as an input script that --input replays exactly (default: none)"},
    {"--trace FILE", "structured trace, JSON Lines (default: none)"},
    {"--screenshot FILE",
     "PNG of frame --screenshot-frame; off-screen the run then ends unless --frames "
     "or --seconds say otherwise (default: none)"},
    {"--screenshot-frame N", "frame of the screenshot (default: 1)"},
    {"--autoplay match|mismatch|idle|random",
     "a bot plays the game through real input, then quits (default: none)"},
    {"--plays N", "rounds the bot plays before it quits, with --autoplay (default: 1)"},
    {"--log-level message|warning|error",
     "lowest log level shown on stderr; the trace gets every level "
     "(default: warning)"},
    {"--help", "this text"},
};

// Frames a run of `seconds` takes at a fixed step of `dt`, as the engine counts them.
double FramesFor(double seconds, float dt) { return std::ceil(seconds / static_cast<double>(dt)); }

}  // namespace

// Goes over the table twice: the first pass finds the longest usage, the second pads each usage to
// it, so the meanings start in one column.
std::string CommandLine::Help(const std::vector<std::string>& scenes) {
    size_t width = 0;
    for (const OptionHelp& o : kOptionHelp) width = std::max(width, std::string_view(o.usage).size());
    std::string text = "usage: cupidora [options]\n";
    for (const OptionHelp& o : kOptionHelp) {
        std::string line = "  ";
        line += o.usage;
        // width is at least the length of any usage, so the unsigned subtraction can't wrap and at
        // least two blanks separate the columns.
        line.append(width + 2 - std::string_view(o.usage).size(), ' ');
        line += o.meaning;
        text += line + "\n";
    }
    text += "scenes:";
    for (const std::string& name : scenes) text += " " + name;
    text += "\n";
    return text;
}

// An option given twice keeps its last value, since each one overwrites its field. The three
// locals record what the options alone can't tell: whether --platform and --plays were typed, and
// --seconds as typed. `error` is written just before a nullopt return and is left alone on
// success.
std::optional<EngineOptions> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    EngineOptions o;
    bool platformGiven = false;
    std::string secondsText;
    bool playsGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first "=", so a value may hold further ones: "--input=a=b" gives "a=b".
        // "--scene=" yields an empty value, not a missing one, so the next argument isn't consumed
        // and the branch refuses the empty name.
        if (const size_t eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = option.substr(eq + 1);
            option = option.substr(0, eq);
        }
        auto flag = [&]() {
            if (inlineValue) {
                error = option + " takes no value";
                return false;
            }
            return true;
        };
        std::string value;
        // Fills `value` from the inline part or else from the next argument, which is taken as it
        // stands even when it starts with "--". Advancing i here keeps the loop from reading that
        // argument again as an option.
        auto take = [&]() {
            if (inlineValue) {
                value = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = option + " needs a value";
                return false;
            }
            value = args[++i];
            return true;
        };
        // Returns nullopt so that a branch can set the message and leave Parse in one statement.
        // It quotes `value`, so take() has to run first.
        auto bad = [&](const char* what) {
            error = option + ": '" + value + "' is not " + what;
            return std::nullopt;
        };

        int64_t n = 0;
        double d = 0.0;
        if (option == "--headless") {
            if (!flag()) return std::nullopt;
            o.headless = true;
        } else if (option == "--offscreen") {
            if (!flag()) return std::nullopt;
            o.offscreen = true;
        } else if (option == "--scene") {
            if (!take()) return std::nullopt;
            if (value.empty()) return bad("a scene name");
            o.scene = value;
        } else if (option == "--frames") {
            if (!take()) return std::nullopt;
            if (!ParseInt(value, 1, INT32_MAX, n)) return bad("a whole number of frames from 1");
            o.frames = static_cast<int32_t>(n);
        } else if (option == "--seconds") {
            if (!take()) return std::nullopt;
            if (!ParseDouble(value, d) || d <= 0.0) return bad("a positive number of seconds");
            o.seconds = d;
            // Kept as typed for the frame limit message after the loop, which would otherwise have
            // to reprint the double.
            secondsText = value;
        } else if (option == "--dt") {
            if (!take()) return std::nullopt;
            // The engine keeps the step as a float: the value it will use must be a normal one
            // above 0 too, not a double that rounds to 0 or to a denormal.
            if (!ParseDouble(value, d) || d <= 0.0 || d > 1.0 || !std::isnormal(static_cast<float>(d)))
                return bad("a frame time above 0 and at most 1 second");
            o.dt = static_cast<float>(d);
        } else if (option == "--seed") {
            if (!take()) return std::nullopt;
            if (!ParseInt(value, 0, UINT32_MAX, n)) return bad("a seed from 0 to 4294967295");
            o.seed = static_cast<uint32_t>(n);
        } else if (option == "--screen") {
            if (!take()) return std::nullopt;
            const auto parts = Split(value, 'x');
            int64_t w = 0;
            int64_t h = 0;
            // "720x1280" splits into two parts; "720" and "1x2x3" fail the count, which is tested
            // first so that parts[1] exists when it is read.
            if (parts.size() != 2 || !ParseInt(parts[0], 1, 16384, w) || !ParseInt(parts[1], 1, 16384, h)) {
                return bad("a screen size WxH in pixels (1 to 16384 each)");
            }
            o.screenWidth = static_cast<int32_t>(w);
            o.screenHeight = static_cast<int32_t>(h);
        } else if (option == "--safe-area") {
            if (!take()) return std::nullopt;
            const auto parts = Split(value, ',');
            // The engine keeps floats: every value must be one (a larger double has none), and W
            // and H must stay above 0 as floats, not round to 0.
            float v[4] = {};
            // A wrong count leaves ok false, so the loop never indexes a part that isn't there;
            // the first bad number ends it as well.
            bool ok = parts.size() == 4;
            for (size_t k = 0; ok && k < 4; ++k) {
                ok = ParseDouble(parts[k], d) && d >= 0.0 && d <= std::numeric_limits<float>::max();
                if (ok) v[k] = static_cast<float>(d);
            }
            // X and Y may be 0. W and H are tested after the conversion: 1e-50 is above 0 as a
            // double but 0 as a float, and is refused here.
            if (!ok || v[2] <= 0.0f || v[3] <= 0.0f)
                return bad("a safe area X,Y,W,H in pixels with W and H above 0");
            o.safeArea = Rect(v[0], v[1], v[2], v[3]);
        } else if (option == "--platform") {
            if (!take()) return std::nullopt;
            if (value == "desktop")
                o.platform = RuntimePlatform::Desktop;
            else if (value == "android")
                o.platform = RuntimePlatform::Android;
            else if (value == "ios")
                o.platform = RuntimePlatform::IOS;
            else
                return bad("desktop, android or ios");
            // Needed because desktop is also the default: the stored value alone can't show that
            // the option was typed, which the window check below depends on.
            platformGiven = true;
        } else if (option == "--lang") {
            if (!take()) return std::nullopt;
            if (value.empty()) return bad("a language name");
            o.language = value;
            o.languageGiven = true;
        } else if (option == "--data-dir") {
            if (!take()) return std::nullopt;
            if (value.empty()) return bad("a folder");
            o.dataDir = value;
        } else if (option == "--resources") {
            if (!take()) return std::nullopt;
            if (value.empty()) return bad("a folder");
            o.resourcesDir = value;
        } else if (option == "--input") {
            if (!take()) return std::nullopt;
            if (value.empty()) return bad("a file");
            o.inputFile = value;
        } else if (option == "--record") {
            if (!take()) return std::nullopt;
            if (value.empty()) return bad("a file");
            o.recordFile = value;
        } else if (option == "--trace") {
            if (!take()) return std::nullopt;
            if (value.empty()) return bad("a file");
            o.traceFile = value;
        } else if (option == "--screenshot") {
            if (!take()) return std::nullopt;
            if (value.empty()) return bad("a file");
            o.screenshotFile = value;
        } else if (option == "--screenshot-frame") {
            if (!take()) return std::nullopt;
            if (!ParseInt(value, 1, INT32_MAX, n)) return bad("a frame number from 1");
            o.screenshotFrame = static_cast<int32_t>(n);
        } else if (option == "--log-level") {
            if (!take()) return std::nullopt;
            const std::optional<LogLevel> level = LogLevelFromName(value);
            if (!level) return bad("message, warning or error");
            o.logLevel = *level;
        } else if (option == "--autoplay") {
            if (!take()) return std::nullopt;
            if (value != "match" && value != "mismatch" && value != "idle" && value != "random")
                return bad("match, mismatch, idle or random");
            o.autoplay = value;
        } else if (option == "--plays") {
            if (!take()) return std::nullopt;
            if (!ParseInt(value, 1, INT32_MAX, n)) return bad("a whole number of plays from 1");
            o.plays = static_cast<int32_t>(n);
            // --plays 1 equals the default in the help, so a flag is what tells it from no option
            // at all.
            playsGiven = true;
        } else {
            error = "unknown option '" + args[i] + "' (--help lists them)";
            return std::nullopt;
        }
    }
    // From here on the options are checked against each other, which has to wait until the last
    // argument is read: "--headless --offscreen" and the reverse end the same way.
    if (o.headless && o.offscreen) {
        error = "--headless and --offscreen exclude each other";
        return std::nullopt;
    }
    if (platformGiven && !o.headless && !o.offscreen) {
        error = "--platform works with --headless or --offscreen only (a window is the desktop)";
        return std::nullopt;
    }
    if (o.screenshotFrame && o.screenshotFile.empty()) {
        error = "--screenshot-frame needs --screenshot FILE";
        return std::nullopt;
    }
    if (!o.screenshotFile.empty() && o.headless) {
        error = "--screenshot needs drawing, which --headless turns off";
        return std::nullopt;
    }
    if (playsGiven && o.autoplay.empty()) {
        error = "--plays needs --autoplay MODE";
        return std::nullopt;
    }
    if (!o.autoplay.empty() && !o.inputFile.empty()) {
        error = "--autoplay and --input exclude each other: both would move the same finger";
        return std::nullopt;
    }
    // Equal numbers pass, since the shot may be taken on the last frame: 10 with --frames 10 is
    // accepted, 11 isn't. Without --screenshot-frame the default of 1 can't exceed --frames, whose
    // minimum is 1.
    if (o.screenshotFrame && o.frames && *o.screenshotFrame > *o.frames) {
        error = "--screenshot-frame " + std::to_string(*o.screenshotFrame) +
                " comes after the last frame (--frames " + std::to_string(*o.frames) + ")";
        return std::nullopt;
    }
    // A fixed step counts frames up to the frame counter's limit; beyond it the run would never end.
    if (o.seconds && (o.headless || o.offscreen || o.dt)) {
        // A window without --dt never gets here: it runs in real time, so there is no fixed step
        // to divide by.
        const float dt = o.dt.value_or(kDefaultFixedStep);
        // Compared as doubles, because the count may not fit an int32_t. At 1/60, --seconds 3
        // gives 180 frames; --seconds 40000000 gives about 2.4 billion, over the limit of
        // 2147483647.
        if (FramesFor(*o.seconds, dt) > static_cast<double>(INT32_MAX)) {
            char step[32];
            std::snprintf(step, sizeof step, "%g", static_cast<double>(dt));
            error = "--seconds: '" + secondsText + "' at a frame time of " + step + " s takes more than " +
                    std::to_string(INT32_MAX) + " frames";
            return std::nullopt;
        }
    }
    // Off-screen, a screenshot is what the run is for: it ends after the shot unless told otherwise.
    if (o.offscreen && !o.screenshotFile.empty() && !o.frames && !o.seconds) {
        // Runs after the check of --screenshot-frame against --frames, and sets the run's length
        // to the shot's frame: --screenshot-frame 5 gives 5 frames, leaving it out gives 1.
        o.frames = o.screenshotFrame.value_or(1);
    }
    return o;
}

namespace {

// A file given two roles (the trace over the input script, say) would be clobbered or shared;
// false with the two options named, before anything is written.
bool EachFileHasOneRole(const EngineOptions& options, std::string& error) {
    const std::pair<const char*, const std::string*> roles[] = {{"--input", &options.inputFile},
                                                                {"--record", &options.recordFile},
                                                                {"--trace", &options.traceFile},
                                                                {"--screenshot", &options.screenshotFile}};
    for (size_t i = 0; i < std::size(roles); ++i) {
        for (size_t j = i + 1; j < std::size(roles); ++j) {
            const std::string& first = *roles[i].second;
            const std::string& second = *roles[j].second;
            // An empty name means the option wasn't given, so two absent options don't count as
            // one shared file.
            if (first.empty() || second.empty() || !Paths::SameFile(first, second)) continue;
            error = std::string(roles[j].first) + " '" + second + "' is the same file as " + roles[i].first +
                    " '" + first + "': give each its own file";
            return false;
        }
    }
    return true;
}

}  // namespace

// Stops at the first path that fails and adds the reason it got from Paths. An empty path means an
// option that wasn't given and is skipped, so a run with no file or folder options passes with
// `error` untouched.
bool CommandLine::CheckPaths(const EngineOptions& options, std::string& error) {
    // Comes ahead of the write checks, so a path given both as --input and as --trace is refused
    // before it is tried for writing.
    if (!EachFileHasOneRole(options, error)) return false;
    std::string reason;
    if (!options.inputFile.empty() && !Paths::CanReadFile(options.inputFile, reason)) {
        error = "--input: cannot read '" + options.inputFile + "': " + reason;
        return false;
    }
    if (!options.traceFile.empty() && !Paths::CanWriteFile(options.traceFile, reason)) {
        error = "--trace: cannot write '" + options.traceFile + "': " + reason;
        return false;
    }
    if (!options.recordFile.empty() && !Paths::CanWriteFile(options.recordFile, reason)) {
        error = "--record: cannot write '" + options.recordFile + "': " + reason;
        return false;
    }
    if (!options.screenshotFile.empty() && !Paths::CanWriteFile(options.screenshotFile, reason)) {
        error = "--screenshot: cannot write '" + options.screenshotFile + "': " + reason;
        return false;
    }
    if (!options.dataDir.empty() && !Paths::CanWriteDir(options.dataDir, reason)) {
        error = "--data-dir: cannot make or write the folder '" + options.dataDir + "': " + reason;
        return false;
    }
    if (!options.resourcesDir.empty() && !Paths::CanReadDir(options.resourcesDir, reason)) {
        error = "--resources: cannot read the folder '" + options.resourcesDir + "': " + reason;
        return false;
    }
    return true;
}

}  // namespace Platform
