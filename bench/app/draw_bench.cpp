// The game's frames as it draws them, off-screen at 540×960, drawn again and again with the game
// paused inside one frame. Two scenes: the race (level 1 of the shipped content with five start
// bots and fifteen that join, eight seconds into the race, the moment of the race picture) and the
// menu (its first showing on a fresh save, the world behind it included). It reports draw calls,
// triangles, fragments shaded in one frame (a count the machine's load does not move), frames per
// second and allocations per frame. The software rasteriser takes its thread count when its
// context is made, so the program starts itself once per setting:
//   tavrin-draw-bench [--menu] [PICTURES]   both settings, one line each (LP_NUM_THREADS=1, then
//                                           unset); PICTURES: a folder for the first run's
//                                           race.png (menu.png with --menu)
//   tavrin-draw-bench --here REPORT [--menu] [PICTURES]   this process's setting, its line into
//                                           REPORT
//   tavrin-draw-bench --smoke [--menu]      one frame with the machine's own setting: that it runs,
//                                           not a timing (ctest)
// It has a binary of its own: the game's start-up owns the process's static state.

#include <epoxy/gl.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/race_phase.h"
#include "app/startup.h"
#include "engine/core/time.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "support/allocation_counter.h"
#include "support/race_content.h"

extern char** environ;

namespace {

constexpr double kShotDelay = 8.0;      // unscaled seconds into the race
constexpr double kMenuShotDelay = 0.4;  // unscaled seconds of the menu without a popup
double measureSeconds = 4.0;            // 0 in a smoke run: one frame
constexpr int kWarmFrames = 10;

struct Figures {
    int drawCalls = 0, triangles = 0, frames = 0;
    long long fragments = -1;  // fragment shader runs in one frame; -1 where GL cannot count
                               // them. Unlike fps, it does not move with the machine's load
    double fps = 0.;
    double cpuMsPerFrame = 0.;      // every thread of the process: less swayed by a busy machine
    double allocsPerFrame = 0.;     // at the malloc level, the GL driver's own included
    double ownAllocsPerFrame = 0.;  // through operator new: the renderer's
};

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Fragment shader runs in the next frame, or -1 where GL does not count them.
long long FragmentsOfOneFrame() {
    if (!epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query")) return -1;
    GLuint query = 0;
    glGenQueries(1, &query);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
    engine::render::RenderSystem::RenderFrame();
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint64 count = 0;
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &count);
    glDeleteQueries(1, &query);
    return static_cast<long long>(count);
}

Figures Measure() {
    using Clock = std::chrono::steady_clock;
    Figures f;
    for (int i = 0; i < kWarmFrames; ++i) engine::render::RenderSystem::RenderFrame();
    f.fragments = FragmentsOfOneFrame();
    glFinish();
    const std::size_t allocationStart = tavrin::test::AllocationCount();
    const std::size_t ownAllocationStart = tavrin::test::OperatorNewCount();
    const Clock::time_point start = Clock::now();
    const double cpuStart = CpuSeconds();
    double seconds = 0.;
    do {
        engine::render::RenderSystem::RenderFrame();
        glFinish();
        ++f.frames;
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < measureSeconds);
    f.fps = f.frames / seconds;
    f.cpuMsPerFrame = (CpuSeconds() - cpuStart) * 1000. / f.frames;
    f.allocsPerFrame = static_cast<double>(tavrin::test::AllocationCount() - allocationStart) /
                       static_cast<double>(f.frames);
    f.ownAllocsPerFrame = static_cast<double>(tavrin::test::OperatorNewCount() - ownAllocationStart) /
                          static_cast<double>(f.frames);
    f.drawCalls = engine::render::RenderSystem::stats().drawCalls;
    f.triangles = engine::render::RenderSystem::stats().triangles;
    return f;
}

enum class Scene { Race, Menu };

bool PopupUp() {
    using Tavrin::Controllers::BaseUIStateMachine;
    return BaseUIStateMachine::HasInstance() && !BaseUIStateMachine::GetInstance().popupsStack().empty();
}

// Writes the frame the game draws next into path.
bool WritePicture(const std::filesystem::path& path) {
    engine::render::Bitmap pixels;
    engine::render::RenderSystem::CaptureNextFrame(&pixels);
    engine::render::RenderSystem::RenderFrame();
    engine::render::RenderSystem::CaptureNextFrame(nullptr);
    return !pixels.empty() && pixels.WritePng(path.string());
}

int RunHere(const char* reportPath, Scene scene, const char* captureFolder) {
    const bool race = scene == Scene::Race;
    const auto content = race ? tavrin::test::MakeRaceContent("draw-bench", TAVRIN_ASSET_DIR, 1200.f,
                                                              [](auto& settings) {
                                                                  settings["startBotCount"] = 5;
                                                                  settings["additionalBotsCount"] = 15;
                                                              })
                              : tavrin::test::MakeRaceContent("draw-bench-menu", TAVRIN_ASSET_DIR, 1200.f);
    // Pictures switch the off-screen renderer on; the race picture is taken in the measured frame.
    const std::filesystem::path pictures =
        captureFolder ? std::filesystem::path(captureFolder) : content.root / "pictures";
    double raceStart = -1.;
    double menuSince = -1.;  // unscaled time since when the menu shows no popup
    bool measured = false, pictured = true;
    Figures figures;
    app::PhaseClock phase;
    auto started = Tavrin::Events::LevelStarted.Add([&](int) { raceStart = engine::Time::unscaledTime(); });
    auto update = Tavrin::Events::Update.Add([&] {
        phase.Advance();
        if (!race) {
            // The menu screen itself, once the popups a fresh save brings are gone and have faded
            // out, before the autoplay's touch that starts the race.
            if (measured || phase.phase() != app::RacePhase::Menu) return;
            if (PopupUp() || menuSince < 0.) menuSince = engine::Time::unscaledTime();
            if (engine::Time::unscaledTime() - menuSince < kMenuShotDelay) return;
            measured = true;
            figures = Measure();
            if (captureFolder) pictured = WritePicture(pictures / "menu.png");
            std::raise(SIGTERM);
            return;
        }
        if (raceStart < 0.) return;
        const double elapsed = engine::Time::unscaledTime() - raceStart;
        if (!measured && elapsed >= kShotDelay) {
            measured = true;
            figures = Measure();
        }
        // Half a second on, so the race picture is written; then the loop's own quit.
        if (elapsed >= kShotDelay + 0.5) std::raise(SIGTERM);
    });
    app::Options options;
    options.headless = true;
    options.seed = 1;
    options.races = 1;
    options.assetDir = content.assets();
    options.dataDir = content.data();
    options.capture = pictures.string();
    options.logLevel = "critical";
    app::Run(options);
    Tavrin::Events::LevelStarted -= started;
    Tavrin::Events::Update -= update;
    std::filesystem::remove_all(content.root);
    if (!measured) {
        if (race)
            std::fprintf(stderr, "draw bench: the race never reached %.0f s\n", kShotDelay);
        else
            std::fprintf(stderr, "draw bench: the menu never showed for %.1f s without a popup\n",
                         kMenuShotDelay);
        return 1;
    }
    if (!pictured) std::fprintf(stderr, "draw bench: menu.png not written into %s\n", captureFolder);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::FILE* report = std::fopen(reportPath, "w");
    if (!report) {
        std::perror(reportPath);
        return 1;
    }
    std::fprintf(report,
                 "%-4s LP_NUM_THREADS=%-6s draw_calls %4d  triangles %6d  fragments %8lld  fps %6.1f  "
                 "ms/frame %6.2f  cpu ms/frame %6.2f  allocs/frame %.2f (own %.2f)  (%d frames)\n",
                 race ? "race" : "menu", threads ? threads : "unset", figures.drawCalls, figures.triangles,
                 figures.fragments, figures.fps, 1000. / figures.fps, figures.cpuMsPerFrame,
                 figures.allocsPerFrame, figures.ownAllocsPerFrame, figures.frames);
    return std::fclose(report) == 0 && pictured ? 0 : 1;
}

// Starts this program with --here and LP_NUM_THREADS set to threads (null: removed), its output
// silenced, and prints its report line; a run that outlasts the timeout is killed.
int RunChild(const char* self, const char* threads, Scene scene, const char* captureFolder) {
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "LP_NUM_THREADS=", 15) != 0) environment.emplace_back(*e);
    if (threads) environment.push_back(std::string("LP_NUM_THREADS=") + threads);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string here = "--here";
    std::string reportPath =
        (std::filesystem::temp_directory_path() / ("tavrin-draw-bench-" + std::to_string(::getpid())))
            .string();
    std::vector<char*> argv{const_cast<char*>(self), here.data(), reportPath.data()};
    std::string menu = "--menu";
    if (scene == Scene::Menu) argv.push_back(menu.data());
    std::string capture = captureFolder ? captureFolder : "";
    if (captureFolder) argv.push_back(capture.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, self, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "draw bench: cannot start itself: %s\n", std::strerror(spawned));
        return 1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            std::fprintf(stderr, "draw bench: a run took over 5 minutes\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(reportPath);
    std::string line;
    std::getline(in, line);
    std::filesystem::remove(reportPath);
    std::printf("%s\n", line.empty() ? "draw bench: a run reported nothing" : line.c_str());
    std::fflush(stdout);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && !line.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool here = argc >= 3 && std::strcmp(argv[1], "--here") == 0;
    const bool smoke = argc >= 2 && std::strcmp(argv[1], "--smoke") == 0;
    Scene scene = Scene::Race;
    const char* captureFolder = nullptr;
    for (int i = here ? 3 : smoke ? 2 : 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--menu") == 0)
            scene = Scene::Menu;
        else if (!captureFolder && argv[i][0] != '-')
            captureFolder = argv[i];
        else {
            std::fprintf(stderr, "draw bench: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    if (here) return RunHere(argv[2], scene, captureFolder);
    if (smoke) {
        measureSeconds = 0.;
        return RunHere("/dev/stdout", scene, nullptr);
    }
    int failed = RunChild("/proc/self/exe", "1", scene, captureFolder);
    failed |= RunChild("/proc/self/exe", nullptr, scene, nullptr);
    return failed;
}
