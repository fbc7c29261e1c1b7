#include "platform/core/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace Platform {
namespace {

bool ParseInt(const std::string& text, int64_t min, int64_t max, int64_t& out) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end || value < min || value > max) return false;
    out = value;
    return true;
}

bool ParseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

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

}  // namespace

std::string CommandLine::Usage() {
    return "usage: cupidora [--scene NAME] [--headless | --offscreen] [--frames N] [--seconds S] [--dt S] "
           "[--seed N] [--screen WxH] [--safe-area X,Y,W,H] [--platform desktop|android|ios] [--lang NAME] "
           "[--data-dir DIR] [--resources DIR] [--input FILE] [--record FILE] [--trace FILE] [--screenshot "
           "FILE "
           "--screenshot-frame N]";
}

std::optional<EngineOptions> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    EngineOptions o;
    bool platformGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::optional<std::string> inlineValue;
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
        } else if (option == "--dt") {
            if (!take()) return std::nullopt;
            if (!ParseDouble(value, d) || d <= 0.0 || d > 1.0)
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
            if (parts.size() != 2 || !ParseInt(parts[0], 1, 16384, w) || !ParseInt(parts[1], 1, 16384, h)) {
                return bad("a screen size WxH in pixels (1 to 16384 each)");
            }
            o.screenWidth = static_cast<int32_t>(w);
            o.screenHeight = static_cast<int32_t>(h);
        } else if (option == "--safe-area") {
            if (!take()) return std::nullopt;
            const auto parts = Split(value, ',');
            double v[4] = {};
            bool ok = parts.size() == 4;
            for (size_t k = 0; ok && k < 4; ++k) ok = ParseDouble(parts[k], v[k]) && v[k] >= 0.0;
            if (!ok || v[2] <= 0.0 || v[3] <= 0.0)
                return bad("a safe area X,Y,W,H in pixels with W and H above 0");
            o.safeArea = Rect(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
                              static_cast<float>(v[3]));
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
            platformGiven = true;
        } else if (option == "--lang") {
            if (!take()) return std::nullopt;
            if (value.empty()) return bad("a language name");
            o.language = value;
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
        } else {
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
    }
    if (o.headless && o.offscreen) {
        error = "--headless and --offscreen exclude each other";
        return std::nullopt;
    }
    if (platformGiven && !o.headless) {
        error = "--platform works with --headless only";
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
    return o;
}

}  // namespace Platform
