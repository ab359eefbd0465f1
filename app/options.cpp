#include "app/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <limits>
#include <ostream>
#include <type_traits>

namespace app {

namespace {

// A whole number in [low, high] in plain decimal digits (a leading "-" only when low is negative).
template <class T>
std::optional<T> ParseWhole(std::string_view text, T low, T high) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

// The option's own words for what it takes: CLI11's range check would print the double limit in
// full, 309 digits of it. A frame count's 64-bit top is beyond any count meant, so it goes unsaid.
template <class T>
CLI::Validator WholeNumber(T low, T high, std::string what) {
    const std::string range = std::is_same_v<T, std::int64_t> && high == std::numeric_limits<T>::max()
                                  ? std::to_string(low) + " or more"
                                  : "from " + std::to_string(low) + " to " + std::to_string(high);
    return CLI::Validator(
        [low, high, what, range](std::string& text) {
            return ParseWhole<T>(text, low, high)
                       ? std::string()
                       : "\"" + text + "\" is not " + what + " (a whole number, " + range + ")";
        },
        "INT");
}

}  // namespace

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    return ParseWhole<std::uint64_t>(text, 0, std::numeric_limits<std::uint64_t>::max());
}

std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out,
                                    std::ostream& err) {
    constexpr auto kMaxInt64 = std::numeric_limits<std::int64_t>::max();
    std::string seedText;
    CLI::App cli{"Tavrin Racer: glide, parachute and run to the finish."};
    cli.add_flag("--headless", options.headless, "Run without a window, with a fixed frame time");
    cli.add_option("--frames", options.frames, "Stop after this many frames (0: run until quit)")
        ->check(WholeNumber<std::int64_t>(0, kMaxInt64, "a number of frames"));
    // Read as text: a numeric option would wrap "-1" and saturate a seed past 2^64 without a word.
    cli.add_option("--seed", seedText, "Seed of the game's random numbers (0 to 18446744073709551615)")
        ->check(WholeNumber<std::uint64_t>(0, std::numeric_limits<std::uint64_t>::max(), "a seed"));
    cli.add_option("--data-dir", options.dataDir, "Folder for saved progress");
    cli.add_option("--tap-at", options.tapAt,
                   "Tap the screen's centre in this frame (for scripted headless runs)")
        ->check(WholeNumber<std::int64_t>(0, kMaxInt64, "a frame number"));
    cli.add_option("--races", options.races,
                   "Headless: play this many races on autoplay, then quit (default 3)")
        ->check(WholeNumber<int>(1, std::numeric_limits<int>::max(), "a number of races"));
    cli.add_option("--capture", options.capture,
                   "Write race.png and jetpack.png into this folder while the race is played");
    cli.add_option("--screenshot", options.screenshot,
                   "Render one frame off-screen to this PNG file and exit");
    options.logLevel = "info";
    cli.add_option("--log-level", options.logLevel, "Least severe log messages printed")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}))
        ->capture_default_str();
    cli.add_flag("--verbose", options.verbose,
                 "Print every start-up class on its own line, also on a terminal");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e, out, err);
    }
    if (!seedText.empty()) options.seed = ParseSeed(seedText);
    return std::nullopt;
}

}  // namespace app
