#include "app/play.h"

#include <spdlog/spdlog.h>
#include <cstdio>
#include <cstdlib>

#include "app/race_report.h"
#include "framework/core/events.h"
#include "framework/directors/director.h"

namespace app {
namespace {

int ExitCode(const Session& s, std::int64_t frames, int racesFinished) {
    if (!Tavrin::Directors::Director::StartupFailure().empty()) {
        spdlog::critical("start-up failed at {}", Tavrin::Directors::Director::StartupFailure());
        return EXIT_FAILURE;
    }
    if (!s.started && frames == s.settings.maxFrames) {
        spdlog::error("start-up did not finish within {} frames", frames);
        return EXIT_FAILURE;
    }
    if (s.capture && s.capture->failed() > 0) {
        spdlog::error("capture: {} picture(s) could not be written", s.capture->failed());
        return EXIT_FAILURE;
    }
    if (s.autoplay && s.options.frames == 0 && racesFinished < s.races) {
        spdlog::error("autoplay finished {} of {} races within {} frames", racesFinished, s.races, frames);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace

int Play(Session& s) {
    if (s.screenshot) return s.screenshot->Take(*s.loop, s.options.screenshot) ? EXIT_SUCCESS : EXIT_FAILURE;

    bool lastRaceDone = false;
    RaceReporter reporter([&](const RaceResult& result) {
        std::printf("%s\n", FormatRaceResult(result).c_str());
        std::fflush(stdout);
        lastRaceDone = s.autoplay && result.race >= s.races;
    });
    // A scripted tap without a frame budget stops once start-up has reset the game, rather than
    // idle forever; autoplay stops once the last race has been reset away, so the save holds its
    // result.
    const bool quitAtFirstReset = s.headless && !s.autoplay && s.options.frames == 0;
    auto quitOnReset = Tavrin::Events::PostReset.Add([&] {
        if (quitAtFirstReset || lastRaceDone) s.loop->RequestQuit();
    });

    // A start-up that stopped at a failing class would otherwise idle until the frame budget (or
    // forever, in a window).
    Tavrin::Directors::Director::SetStartupFailureHandler([&](const std::string&) { s.loop->RequestQuit(); });
    const std::int64_t frames = s.loop->Run();
    Tavrin::Directors::Director::SetStartupFailureHandler(nullptr);
    Tavrin::Events::PostReset -= quitOnReset;
    if (s.autoplay && reporter.racesFinished() > 0) {
        std::printf("%s\n", FormatRunSummary(SummarizeRun(reporter.counts())).c_str());
        std::fflush(stdout);
    }
    return ExitCode(s, frames, reporter.racesFinished());
}

}  // namespace app
