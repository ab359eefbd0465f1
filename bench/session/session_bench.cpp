// Session bench: the CPU the whole headless game spends at start-up and between races. Plays a
// number of races (default 10) and prints
//   - start-up: CPU seconds and resident memory when the menu is first up,
//   - per race: CPU milliseconds in the race (the game phase and the finish flight) and outside it
//     (the finish panel, the menu, the resets),
//   - the real-time factor: simulated seconds per CPU second over the whole run,
//   - the writes of the save file (each flushes the file and its folder) at start-up and after,
//   - each gap between races with its frames and its writes of the save file.
// With --windows it also prints each stretch outside races as monotonic-clock seconds, the form
// `perf report -k CLOCK_MONOTONIC --time "a,b c,d"` takes, to profile only the time between races.
// Under `valgrind --tool=callgrind --collect-atstart=no` only the gaps between races are counted,
// the figure the mean outside races divides.
//
//   tavrin-session-bench [races] [--windows]

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include <valgrind/callgrind.h>

#include "engine/core/time.h"
#include "framework/core/events.h"
#include "framework/managers/storage_manager.h"
#include "game/phases/states_manager.h"
#include "support/headless_session.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double MonotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0.;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// CPU of each frame, charged to the race while it is played and to "outside" otherwise.
struct Ledger {
    double last = 0.;
    bool menuSeen = false;
    double startupCpu = 0., startupRss = 0., startupPeak = 0.;
    std::uint64_t startupSaves = 0;
    double inRace = 0., outside = 0.;
    // Of the time outside races after the first race: the finish panel's phase and the menu's.
    double onFinishPanel = 0., inMenu = 0.;
    std::vector<double> raceCpu, outsideCpu;  // per race; outside counts what came before the race
    // Frames and save writes outside races, per race as outsideCpu.
    std::int64_t outsideFrames = 0;
    std::uint64_t savesAtLastSwitch = 0;
    std::vector<std::int64_t> framesBefore;
    std::vector<std::uint64_t> savesBefore;
    // Monotonic start and end of each stretch outside races after the menu first came up.
    std::vector<std::pair<double, double>> outsideWindows;
    bool wasRacing = false;
    int races = 0, finished = 0;
    bool collecting = false;  // callgrind's collection, on in the gaps between races

    void CollectWhile(bool wanted) {
        if (wanted == collecting) return;
        CALLGRIND_TOGGLE_COLLECT;
        collecting = wanted;
    }

    void Frame() {
        using Tavrin::Application::Managers::StatesManager;
        const double now = CpuSeconds();
        const double spent = now - last;
        last = now;
        if (!menuSeen) {
            if (!StatesManager::IsGlobalStateMenu()) return;
            menuSeen = true;
            startupCpu = now;
            startupRss = ResidentMb();
            startupPeak = PeakRssMb();
            startupSaves = Tavrin::Managers::StorageManager::saveCount();
            return;
        }
        // The finish flight is still the race: the player's landing decides the reward.
        const bool racing = StatesManager::IsGlobalStateGame() || StatesManager::IsGlobalStateJetpack();
        (racing ? inRace : outside) += spent;
        if (!racing) ++outsideFrames;
        if (!outsideCpu.empty()) {
            if (StatesManager::IsGlobalStateFinish()) onFinishPanel += spent;
            if (StatesManager::IsGlobalStateMenu()) inMenu += spent;
        }
        CollectWhile(!racing && finished >= 1 && finished < races);
        if (outsideWindows.empty() || racing != wasRacing) {
            const double at = MonotonicSeconds();
            if (racing && !outsideWindows.empty()) outsideWindows.back().second = at;
            if (!racing) outsideWindows.emplace_back(at, 0.);
            wasRacing = racing;
        }
    }
    void RaceStarted() {
        outsideCpu.push_back(outside);
        outside = 0.;
        framesBefore.push_back(std::exchange(outsideFrames, 0));
        const std::uint64_t saves = Tavrin::Managers::StorageManager::saveCount();
        savesBefore.push_back(saves - std::exchange(savesAtLastSwitch, saves));
    }
    void RaceFinished() {
        raceCpu.push_back(inRace);
        inRace = 0.;
        ++finished;
        savesAtLastSwitch = Tavrin::Managers::StorageManager::saveCount();
    }
};

}  // namespace

int main(int argc, char** argv) {
    int races = 10;
    bool windows = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--windows")
            windows = true;
        else
            races = std::atoi(argv[i]);
    }
    if (races < 1) {
        std::fprintf(stderr, "usage: %s [races >= 1] [--windows]\n", argv[0]);
        return 2;
    }

    Ledger ledger;
    ledger.races = races;
    double endCpu = 0., endSimulated = 0.;
    auto frame = Tavrin::Events::Update.Add([&] { ledger.Frame(); });
    auto started = Tavrin::Events::LevelStarted.Add([&](int) { ledger.RaceStarted(); });
    auto finished = Tavrin::Events::LevelFinished.Add([&](int) {
        ledger.RaceFinished();
        endCpu = CpuSeconds();
        endSimulated = engine::Time::unscaledTime();
    });

    const int code = bench::RunHeadlessSession("tavrin-session-bench", races);
    const std::uint64_t saves = Tavrin::Managers::StorageManager::saveCount();
    Tavrin::Events::Update -= frame;
    Tavrin::Events::LevelStarted -= started;
    Tavrin::Events::LevelFinished -= finished;

    std::printf("session: start-up to the menu %.3f s CPU, RSS %.1f MB (peak %.1f MB)\n", ledger.startupCpu,
                ledger.startupRss, ledger.startupPeak);
    // The time between races ends with the next race's start; after the last race the run quits.
    std::vector<double> between(
        ledger.outsideCpu.begin() + std::min<std::ptrdiff_t>(1, ledger.outsideCpu.size()),
        ledger.outsideCpu.end());
    double raceSum = 0., betweenSum = 0.;
    for (double c : ledger.raceCpu) raceSum += c;
    for (double c : between) betweenSum += c;
    std::printf(
        "session: %d races, CPU in a race median %.1f ms, outside races median %.1f ms mean %.1f ms "
        "(%zu gaps; before the first race %.1f ms)\n",
        ledger.finished, Median(ledger.raceCpu) * 1000., Median(between) * 1000.,
        between.empty() ? 0. : betweenSum / static_cast<double>(between.size()) * 1000., between.size(),
        ledger.outsideCpu.empty() ? 0. : ledger.outsideCpu.front() * 1000.);
    std::printf(
        "session: %.1f simulated s over %.3f CPU s: %.0fx real time per CPU second (%.0f%% of the "
        "CPU after start-up in races)\n",
        endSimulated, endCpu, endCpu > 0. ? endSimulated / endCpu : 0.,
        endCpu > ledger.startupCpu ? 100. * raceSum / (endCpu - ledger.startupCpu) : 0.);
    std::printf("session: outside races, each gap:");
    for (double c : between) std::printf(" %.1f", c * 1000.);
    std::printf(" ms, in frames and writes of the save:");
    for (std::size_t i = 1; i < ledger.framesBefore.size(); ++i)
        std::printf(" %lld/%llu", static_cast<long long>(ledger.framesBefore[i]),
                    static_cast<unsigned long long>(ledger.savesBefore[i]));
    std::printf("; of them %.1f ms a race on the finish panel, %.1f ms in the menu\n",
                between.empty() ? 0. : ledger.onFinishPanel / static_cast<double>(between.size()) * 1000.,
                between.empty() ? 0. : ledger.inMenu / static_cast<double>(between.size()) * 1000.);
    if (windows) {
        std::printf("session: windows outside races \"");
        const char* separator = "";
        for (const auto& [from, to] : ledger.outsideWindows) {
            if (to <= 0.) continue;  // the run quit outside a race
            std::printf("%s%.6f,%.6f", separator, from, to);
            separator = " ";
        }
        std::printf("\"\n");
    }
    std::printf("session: %llu saves at start-up, %llu in the races and between them (%.1f a race)\n",
                static_cast<unsigned long long>(ledger.startupSaves),
                static_cast<unsigned long long>(saves - ledger.startupSaves),
                static_cast<double>(saves - ledger.startupSaves) / static_cast<double>(races));
    return code == 0 && ledger.finished == races ? 0 : 1;
}
