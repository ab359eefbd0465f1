#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/options.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string seedText;
    CLI::App cli{"Tavrin Racer: glide, parachute and run to the finish."};
    cli.add_flag("--headless", options.headless, "Run without a window, with a fixed frame time");
    cli.add_option("--frames", options.frames, "Stop after this many frames (0: run until quit)")
        ->check(CLI::NonNegativeNumber);
    // Read as text: a numeric option would wrap "-1" and saturate a seed past 2^64 without a word.
    cli.add_option("--seed", seedText, "Seed of the game's random numbers (0 to 18446744073709551615)")
        ->check(CLI::Validator(
            [](std::string& text) {
                return app::ParseSeed(text) ? std::string()
                                            : "not a whole number from 0 to " + std::to_string(UINT64_MAX);
            },
            "SEED"));
    cli.add_option("--data-dir", options.dataDir, "Folder for saved progress");
    cli.add_option("--tap-at", options.tapAt,
                   "Tap the screen's centre in this frame (for scripted headless runs)");
    cli.add_option("--races", options.races,
                   "Headless: play this many races on autoplay, then quit (default 3)")
        ->check(CLI::PositiveNumber);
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
    CLI11_PARSE(cli, argc, argv);
    if (!seedText.empty()) options.seed = app::ParseSeed(seedText);

    try {
        return app::Run(options);
    } catch (const std::exception& e) {
        spdlog::critical("{}", e.what());
        return EXIT_FAILURE;
    }
}
