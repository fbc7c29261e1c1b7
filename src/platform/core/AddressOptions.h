#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The options of a page address's query (`?scene=Game&seed=7&trace=console`), as the command-line
// arguments they stand for (`--scene Game --seed 7 --trace /dev/stdout`), so that a page runs with
// exactly the command line's parsing and checks. Keys are the command line's option names without
// their dashes; values are percent-decoded, `+` reads as a space. `trace` takes only `console`:
// each trace line then goes to standard output, which the page writes to the browser console.
class AddressOptions {
public:
    AddressOptions() = delete;

    // The file standard output is, where `trace=console` sends the trace.
    static constexpr const char* kConsoleFile = "/dev/stdout";
    // The keys an address may carry: the options that make sense in a page.
    static constexpr const char* kKeys[] = {"scene",     "seed",  "dt",   "autoplay", "plays",
                                            "lang",      "frames", "seconds", "log-level", "trace"};
    // The keys only a page has, which stand for no command-line option.
    static constexpr const char* kPageKeys[] = {"analytics"};

    // What the page-only keys said.
    struct PageOptions {
        std::string analytics;  // a collector's http(s) address the reports are also sent to
    };

    // The arguments, or nullopt with a one-line reason in `error`: an unknown key, a key given
    // twice, a key without a value, bad percent-encoding, a trace other than `console`, an
    // analytics address that is not http or https. A leading '?' is skipped and empty pieces
    // (`a=1&&b=2`) are ignored. The page-only keys go to `page` when it is given.
    [[nodiscard]] static std::optional<std::vector<std::string>> ToArguments(std::string_view query,
                                                                             std::string& error,
                                                                             PageOptions* page = nullptr);
    // Whether `address` can be a collector's: http:// or https:// and something after it.
    [[nodiscard]] static bool IsCollectorAddress(std::string_view address);
};

}  // namespace Platform
