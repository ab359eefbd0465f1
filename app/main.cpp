#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <memory>

#include "app/options.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    app::Options options;
    CLI::App cli{"Tavrin Racer: glide, parachute and run to the finish."};
    cli.add_flag("--headless", options.headless, "Run without a window, with a fixed frame time");
    cli.add_option("--frames", options.frames, "Stop after this many frames (0: run until quit)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers");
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

    try {
        return app::Run(options);
    } catch (const std::exception& e) {
        spdlog::critical("{}", e.what());
        return EXIT_FAILURE;
    }
}
