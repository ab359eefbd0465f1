/*
 * Checks how command-line text becomes options: first the seed parser alone, then whole lines
 * through ParseCommandLine. A helper builds an argument array from a list of words and gathers the
 * exit code, both text streams and the filled options into one value, which the later tests
 * examine. An empty exit code means the program should go on. A set one means it should stop with
 * that status: zero after help, nonzero after a refused number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"

namespace {

// A seed out of range must be refused, not wrapped ("-1") or saturated (past 2^64).
TEST(Options, SeedTextIsTakenOnlyWhenItIsAWholeNumberOf64Bits) {
    struct Case {
        std::string_view text;
        std::optional<std::uint64_t> seed;
    };
    // The third and fourth cases sit on either side of the limit: 2^64 - 1 is taken, 2^64 is
    // refused. A plus sign, a leading space and empty text are refused too.
    for (const Case& c : {Case{"0", 0u}, Case{"42", 42u}, Case{"18446744073709551615", UINT64_MAX},
                          Case{"18446744073709551616", std::nullopt}, Case{"-1", std::nullopt},
                          Case{"+1", std::nullopt}, Case{"1.5", std::nullopt}, Case{"1e3", std::nullopt},
                          Case{" 7", std::nullopt}, Case{"", std::nullopt}})
        EXPECT_EQ(app::ParseSeed(c.text), c.seed) << "\"" << c.text << "\"";
}

}  // namespace

namespace {

struct Parsed {
    std::optional<int> exitCode;
    std::string out, err;
    app::Options options;
};

Parsed Parse(std::vector<std::string> words) {
    // The program name takes the place of argv[0]. It goes in before the pointers are collected,
    // because an insert can move the strings and leave earlier c_str() pointers dangling.
    words.insert(words.begin(), "tavrin-racer");
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    Parsed parsed;
    std::ostringstream out, err;
    // The array has no closing null pointer, unlike the one main receives, so the count alone
    // marks its end.
    parsed.exitCode =
        app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), parsed.options, out, err);
    parsed.out = out.str();
    parsed.err = err.str();
    return parsed;
}

// A number out of range names the option and what it takes in a few words, never the limit of a
// double in full.
TEST(Options, ANumberOutOfRangeIsRefusedInPlainWords) {
    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    // Each message is looked for as a part of the error text, so some cases leave out the range in
    // brackets. 2147483648 is one more than the largest 32-bit int.
    const Case cases[] = {
        {{"--frames", "abc"}, "--frames: \"abc\" is not a number of frames (a whole number, 0 or more)"},
        {{"--frames", "-1"}, "--frames: \"-1\" is not a number of frames (a whole number, 0 or more)"},
        {{"--frames", "1e3"}, "--frames: \"1e3\" is not a number of frames"},
        {{"--races", "0"}, "--races: \"0\" is not a number of races (a whole number, from 1 to 2147483647)"},
        {{"--races", "2147483648"}, "--races: \"2147483648\" is not a number of races"},
        {{"--tap-at", "x"}, "--tap-at: \"x\" is not a frame number (a whole number, 0 or more)"},
        {{"--seed", "-1"}, "--seed: \"-1\" is not a seed (a whole number, from 0 to 18446744073709551615)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words[0] + " " + c.words[1]);
        const Parsed parsed = Parse(c.words);
        // Has to stop the test here, since the next line dereferences the optional.
        ASSERT_TRUE(parsed.exitCode.has_value());
        EXPECT_NE(*parsed.exitCode, 0);
        EXPECT_NE(parsed.err.find(c.message), std::string::npos) << parsed.err;
        // The largest double written out in full has 309 digits, so a message quoting it would
        // break this bound.
        EXPECT_LT(parsed.err.size(), 200u) << parsed.err;
    }
}

TEST(Options, AGoodLineFillsTheOptionsAndGoesOn) {
    // The seed is the largest one allowed and the tap frame the smallest, so both ends of their
    // ranges are shown to be accepted.
    const Parsed parsed = Parse({"--headless", "--frames", "120", "--seed", "18446744073709551615", "--races",
                                 "2", "--tap-at", "0", "--data-dir", "/tmp/x", "--log-level", "warn"});
    EXPECT_FALSE(parsed.exitCode.has_value()) << parsed.err;
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.frames, 120);
    EXPECT_EQ(parsed.options.seed, UINT64_MAX);
    EXPECT_EQ(parsed.options.races, 2);
    EXPECT_EQ(parsed.options.tapAt, 0);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/x");
    EXPECT_EQ(parsed.options.logLevel, "warn");

    const Parsed help = Parse({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--frames"), std::string::npos);
}

}  // namespace
