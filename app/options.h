#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace app {

struct Options {
    bool headless = false;
    std::int64_t frames = 0;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string screenshot;
    // Headless test aid: a tap at the screen's centre in this frame (negative: none).
    std::int64_t tapAt = -1;
    // Headless races to play on autoplay before quitting (0: the default of three). Ignored with
    // --tap-at, which scripts the touch itself.
    int races = 0;
    // Folder for pictures of the race and of the jetpack finish as they are played; empty: none.
    std::string capture;
    // Content folder; empty: the "assets" folder beside the executable.
    std::string assetDir;
    // Least severe log level printed, by its spdlog name ("info", "warn" ...); empty: left as set.
    std::string logLevel;
    // Every start-up class on its own line, also on a terminal.
    bool verbose = false;
    // Headless test aid: the work only a picture needs (animated poses, particles, the labels over
    // racers) is done all the same, as if frames were drawn.
    bool keepPictureWork = false;
};

// The seed in text: decimal digits only, within 64 bits; nullopt for anything else.
std::optional<std::uint64_t> ParseSeed(std::string_view text);

// Reads the command line into options. Returns nullopt to go on, or the exit code once the help
// (to out) or what was wrong with the line (to err) has been printed.
std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options, std::ostream& out,
                                    std::ostream& err);

}  // namespace app
