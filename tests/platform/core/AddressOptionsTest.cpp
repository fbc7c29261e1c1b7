/*
 * Checks how a web address's query becomes command line arguments. ToArguments splits the query
 * into key=value pieces, decodes them and returns a flat list of "--key", "value", or nothing plus
 * an error text. It judges the option names, the encoding and the values that concern the page
 * itself, namely trace and analytics. Other values pass through unread, and the last test feeds
 * them to CommandLine::Parse to show where they are judged.
 */
#include "platform/core/AddressOptions.h"

#include "platform/core/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Platform {
namespace {

using Args = std::vector<std::string>;

TEST(AddressOptions, TurnsTheQueryIntoTheCommandLinesArguments) {
    struct Case {
        const char* query;
        Args args;
    };
    // Arguments keep the order of the query. The word "console" is replaced by kConsoleFile, and a
    // '+' or %20 becomes a space that stays in the value and is not trimmed.
    const Case cases[] = {
        {"", {}},
        {"?", {}},
        {"?scene=Game&seed=7&dt=0.0166667&autoplay=match&plays=3&lang=Japanese&frames=600&trace=console",
         {"--scene", "Game", "--seed", "7", "--dt", "0.0166667", "--autoplay", "match", "--plays", "3", "--lang",
          "Japanese", "--frames", "600", "--trace", AddressOptions::kConsoleFile}},
        // Without its '?', with empty pieces, with percent-encoding and '+' for a space.
        {"scene=Game&&seconds=2.5&", {"--scene", "Game", "--seconds", "2.5"}},
        {"?lang=Japan%65se&log-level=message", {"--lang", "Japanese", "--log-level", "message"}},
        {"?dt=+0.1", {"--dt", " 0.1"}},
        {"?dt=%200.1", {"--dt", " 0.1"}},
    };
    for (const Case& c : cases) {
        std::string error;
        const std::optional<Args> args = AddressOptions::ToArguments(c.query, error);
        ASSERT_TRUE(args) << c.query << ": " << error;
        EXPECT_EQ(*args, c.args) << c.query;
    }
}

TEST(AddressOptions, RefusesWhatNoCommandLineWouldSay) {
    struct Case {
        const char* query;
        const char* error;
    };
    // Each text is only the start of the expected message, so an entry may stop before the list of
    // options or the end of a sentence. Encoding errors quote the piece as written, while a
    // refused analytics value is quoted decoded.
    const Case cases[] = {
        {"?colour=pink", "the address has an unknown option 'colour' (the options: scene, seed, dt, autoplay, "
                         "plays, lang, frames, seconds, log-level, trace, analytics)"},
        // Options a page has no use for: files, the backend, the screen it is given.
        {"?headless=1", "the address has an unknown option 'headless'"},
        {"?data-dir=/tmp", "the address has an unknown option 'data-dir'"},
        {"?--scene=Game", "the address has an unknown option '--scene'"},
        {"?seed=7&seed=8", "the address gives the option 'seed' twice"},
        {"?scene", "the address option 'scene' needs a value (scene=...)"},
        {"?scene=", "the address option 'scene' needs a value (scene=...)"},
        {"?scene=G%4", "the address option 'scene=G%4' is not valid percent-encoding"},
        {"?scene=G%zzame", "the address option 'scene=G%zzame' is not valid percent-encoding"},
        {"?trace=t.jsonl", "trace=t.jsonl: a page can only trace to the console (trace=console)"},
        {"?analytics=javascript:alert(1)", "analytics=javascript:alert(1): a collector's address starts with"},
        {"?analytics=http://", "analytics=http://: a collector's address starts with"},
        {"?analytics=%2Fcollect", "analytics=/collect: a collector's address starts with"},
        {"?analytics=http://a&analytics=http://b", "the address gives the option 'analytics' twice"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AddressOptions::ToArguments(c.query, error)) << c.query;
        // rfind with position 0 can match only at the very start, which makes this a prefix check.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.query << " said: " << error;
    }
}

TEST(AddressOptions, ACollectorAddressIsThePagesOwnAndNoArgument) {
    std::string error;
    AddressOptions::PageOptions page;
    // The value is an address with a query of its own, percent-encoded so that its '?' and '='
    // stay part of the value. It stands between two ordinary options to show that they come
    // through without a gap.
    const std::optional<Args> args = AddressOptions::ToArguments(
        "?scene=Game&analytics=http%3A%2F%2F127.0.0.1%3A9000%2Fcollect%3Fgame%3Dcupidora&seed=3", error, &page);
    ASSERT_TRUE(args) << error;
    EXPECT_EQ(*args, (Args{"--scene", "Game", "--seed", "3"}));
    EXPECT_EQ(page.analytics, "http://127.0.0.1:9000/collect?game=cupidora");
    // Without a place for it, the address is still checked and the key dropped.
    const std::optional<Args> plain = AddressOptions::ToArguments("?analytics=HTTPS://example.org/a", error);
    // The scheme is accepted in capitals too. An empty list, not a missing one, is the result when
    // analytics was the only key.
    ASSERT_TRUE(plain) << error;
    EXPECT_TRUE(plain->empty());
}

TEST(AddressOptions, BadValuesAreLeftToTheCommandLinesOwnChecks) {
    // The address only carries the values; the command line judges them, in its own words.
    std::string error;
    // A hexadecimal float is well-formed text, so the conversion succeeds. Parse then refuses it
    // with a message that names --dt rather than the address.
    const std::optional<Args> args = AddressOptions::ToArguments("?dt=0x1p-3", error);
    ASSERT_TRUE(args) << error;
    EXPECT_FALSE(CommandLine::Parse(*args, error));
    EXPECT_EQ(error.rfind("--dt: ", 0), 0u) << error;

    const std::optional<Args> fine = AddressOptions::ToArguments("?scene=Game&seed=7&plays=2&autoplay=idle", error);
    ASSERT_TRUE(fine) << error;
    // The converted list goes into Parse unchanged, and the numbers arrive as numbers: "7" as the
    // seed and "2" as the plays.
    const std::optional<EngineOptions> options = CommandLine::Parse(*fine, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->scene, "Game");
    EXPECT_EQ(*options->seed, 7u);
    EXPECT_EQ(options->plays, 2);
    EXPECT_EQ(options->autoplay, "idle");
}

}  // namespace
}  // namespace Platform
