// Soak: many headless races in one process, as a long session plays them. Reports the peak
// resident memory after race 10, 100 and the last, and the wall-clock cost of one simulated
// second over the first ten races and over the last ten, so growth over a session shows.
//
//   tavrin-soak [races]     (default 1000; at least 10)

#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/core/time.h"
#include "framework/core/events.h"
#include "game/phases/states_manager.h"
#include "support/headless_session.h"

namespace {

using Clock = std::chrono::steady_clock;

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// A race or a menu that has not moved on within ten simulated minutes is stuck: the soak says where
// and stops, rather than spending the rest of the session's frame budget on it.
constexpr double kStuckSeconds = 600.;

const char* PhaseName() {
    using Tavrin::Application::Managers::StatesManager;
    if (StatesManager::IsGlobalStateMenu()) return "Menu";
    if (StatesManager::IsGlobalStateGame()) return "Game";
    if (StatesManager::IsGlobalStateJetpack()) return "Jetpack";
    if (StatesManager::IsGlobalStateFinish()) return "Finish";
    return "none";
}

// Wall-clock and simulated seconds of one race, from its start to its finish.
struct RaceCost {
    double wall = 0.;
    double simulated = 0.;
};

double MillisecondsPerSimulatedSecond(const std::vector<RaceCost>& races, std::size_t from, std::size_t to) {
    double wall = 0., simulated = 0.;
    for (std::size_t i = from; i < to; ++i) {
        wall += races[i].wall;
        simulated += races[i].simulated;
    }
    return simulated > 0. ? wall * 1000. / simulated : 0.;
}

}  // namespace

int main(int argc, char** argv) {
    const int races = argc > 1 ? std::atoi(argv[1]) : 1000;
    if (races < 10) {
        std::fprintf(stderr, "usage: %s [races >= 10]\n", argv[0]);
        return 2;
    }

    std::vector<RaceCost> costs;
    costs.reserve(static_cast<std::size_t>(races));
    std::vector<std::pair<int, double>> peaks;
    Clock::time_point wallStart;
    double simStart = 0., lastProgress = 0.;
    bool stuck = false;
    auto started = Tavrin::Events::LevelStarted.Add([&](int) {
        wallStart = Clock::now();
        lastProgress = simStart = engine::Time::unscaledTime();
    });
    auto watch = Tavrin::Events::Update.Add([&] {
        if (stuck || engine::Time::unscaledTime() - lastProgress < kStuckSeconds) return;
        stuck = true;
        std::printf(
            "soak: stuck after race %zu: %.0f simulated seconds without a start or a finish, phase %s\n",
            costs.size(), kStuckSeconds, PhaseName());
        std::raise(SIGTERM);  // the loop's own quit request
    });
    auto finished = Tavrin::Events::LevelFinished.Add([&](int) {
        lastProgress = engine::Time::unscaledTime();
        costs.push_back({std::chrono::duration<double>(Clock::now() - wallStart).count(),
                         engine::Time::unscaledTime() - simStart});
        const int done = static_cast<int>(costs.size());
        if (done == 10 || done == 100 || done == races) peaks.emplace_back(done, PeakRssMb());
    });

    const int code = bench::RunHeadlessSession("tavrin-soak", races);
    Tavrin::Events::LevelStarted -= started;
    Tavrin::Events::LevelFinished -= finished;
    Tavrin::Events::Update -= watch;

    std::printf("soak: %zu of %d races finished (exit %d)\n", costs.size(), races, code);
    for (const auto& [race, mb] : peaks) std::printf("soak: peak RSS after race %d: %.1f MB\n", race, mb);
    if (costs.size() >= 20) {
        const std::size_t n = costs.size();
        std::printf("soak: wall ms per simulated second: races 1-10 %.3f, races %zu-%zu %.3f\n",
                    MillisecondsPerSimulatedSecond(costs, 0, 10), n - 9, n,
                    MillisecondsPerSimulatedSecond(costs, n - 10, n));
    }
    return code == 0 && static_cast<int>(costs.size()) == races ? 0 : 1;
}
