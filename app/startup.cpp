#include "app/startup.h"

#include "app/autoplay.h"
#include "app/race_capture.h"
#include "app/race_report.h"
#include "app/screenshot_scene.h"
#include "app/service_wiring.h"
#include "app/track_screenshot.h"
#include "game/layers.h"

#include <spdlog/spdlog.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>

#include "bindings/registration.h"
#include "engine/assets/asset_store.h"
#include "engine/audio/audio.h"
#include "engine/core/load_phases.h"
#include "engine/core/main_loop.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/fx/fx.h"
#include "engine/native/desktop_publisher_sdk.h"
#include "engine/native/main_thread_queue.h"
#include "engine/native/ui_ad_overlay.h"
#include "engine/physics/physics.h"
#include "engine/platform/sdl_platform.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "framework/core/director.h"
#include "framework/core/events.h"
#include "framework/managers/storage_manager.h"
#include "framework/startup.h"
#include "framework/templates/object_template.h"
#include "game/racers/control.h"
#include "game/startup.h"
#include "serializer/startup.h"

namespace app {
namespace {

std::unique_ptr<engine::Platform> MakePlatform(bool& headless) {
    if (!headless) {
        try {
            return std::make_unique<engine::SdlPlatform>(engine::WindowDef{});
        } catch (const std::exception& e) {
            spdlog::warn("{}; running headless", e.what());
            headless = true;
        }
    }
    return std::make_unique<engine::HeadlessPlatform>();
}

// Stands in for the loading screen until it exists: the walk's reports go to the console. The
// returned handler is the one that sets `started`; it must leave the event before `started` goes.
Tavrin::Handler<> LoadFirstScene(bool& started) {
    Tavrin::Directors::Director::Initialize([](float progress, std::string_view name) {
        std::printf("loading %3d%% %.*s\n", static_cast<int>(progress * 100.f), static_cast<int>(name.size()),
                    name.data());
        std::fflush(stdout);
    });
    return Tavrin::Events::ApplicationStarted.Add([&started] {
        started = true;
        std::printf("started\n");
        std::fflush(stdout);
    });
}

// The content folder the build lays beside the binary.
std::filesystem::path AssetFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : exe.parent_path() / "assets";
}

}  // namespace

// Races a headless run plays when --races is not given.
constexpr int kDefaultAutoplayRaces = 3;
// Ten simulated minutes per race at 60 frames a second.
constexpr std::int64_t kFramesPerRaceLimit = 60 * 60 * 10;

int Run(const Options& options) {
    spdlog::set_pattern("[%l] %v");
    bool headless =
        options.headless || !options.screenshot.empty() || !engine::SdlPlatform::DisplayAvailable();
    // Sound hardware is optional; headless runs never touch it.
    if (headless) setenv("ALSOFT_DRIVERS", "null", 0);

    const std::uint64_t seed = options.seed ? *options.seed : headless ? 1u : std::random_device{}();
    engine::Random::InitState(seed);
    if (!options.dataDir.empty()) {
        Tavrin::Managers::StorageManager::SetFolder(options.dataDir);
        engine::device::SetPersistentDataFolder(options.dataDir);
    }

    const std::filesystem::path assetFolder =
        options.assetDir.empty() ? AssetFolder() : std::filesystem::path(options.assetDir);
    engine::assets::AssetStore assets(assetFolder);
    engine::assets::AssetStore::SetMain(&assets);
    engine::render::RegisterRenderLoaders(assets);
    engine::audio::RegisterAssetLoaders(assets);
    engine::fx::RegisterAssetLoaders(assets);
    Tavrin::Templates::Template::RegisterLoader(assets);
    engine::World world;
    std::unique_ptr<engine::Platform> platform = MakePlatform(headless);
    // Headless without a scripted tap, the game plays itself.
    const bool autoplay = headless && options.tapAt < 0 && options.screenshot.empty();
    const int races = options.races > 0 ? options.races : kDefaultAutoplayRaces;
    engine::LoopSettings settings;
    settings.deterministic = headless;
    settings.maxFrames = options.frames;
    // Autoplay without a frame budget still ends: a race that never finishes is a fault, not a hang.
    if (autoplay && options.frames == 0) settings.maxFrames = races * kFramesPerRaceLimit;
    engine::MainLoop loop(world, *platform, settings);
    engine::MainLoop::InstallSignalHandlers();
    Tavrin::Application::NameGameLayers();
    engine::physics::Install(loop);
    engine::tween::Install(loop);
    // After the tweens, so particles and sound follow what the tweens moved this frame.
    engine::fx::Install(loop);
    engine::audio::Install(loop);
    // Native results, web answers and ad timers come back on the main thread.
    engine::native::MainThreadQueue::InstallHooks(loop);
    // Headless races draw nothing, so they run far faster than real time; a screenshot draws once.
    // A scripted tap enters the frame before the event system reads the input.
    if (options.tapAt >= 0)
        Tavrin::Application::Entities::Control::ScriptPress(loop, options.tapAt,
                                                            glm::vec2(platform->screenSize()) * 0.5f);
    // The autoplay's touches, like the scripted tap, enter the frame before the event system reads
    // the input.
    std::unique_ptr<Autoplay> pilot;
    if (autoplay) pilot = std::make_unique<Autoplay>(loop, glm::vec2(platform->screenSize()), seed);
    std::unique_ptr<RendererHost> renderer;
    if (platform->hasWindow() || !options.screenshot.empty() || !options.capture.empty())
        renderer = InstallRenderer(loop, (assetFolder / "Fonts").string());
    if (!renderer) {
        // Without drawing, the canvas still needs a screen to hit-test taps against.
        engine::render::RenderSystem::SetScreenSize(platform->screenSize());
        engine::ui::EventSystem::Install(loop);
    }
    // Windowed, an ad is a full-screen overlay; headless, it reports after a short wait.
    engine::native::UiAdOverlay adOverlay;
    if (renderer) engine::native::DesktopSdk().SetOverlay(&adOverlay);
    // A screenshot plays the normal start-up on a scratch save, up to the first track.
    std::optional<TrackScreenshot> screenshot;
    if (!options.screenshot.empty()) screenshot.emplace();

    WireServices();
    Tavrin::Bindings::RegisterLoadPhases();
    Tavrin::RegisterFrameworkStartup();
    Tavrin::Serialization::RegisterSerializerStartup();
    Tavrin::Application::RegisterGameStartup();
    engine::LoadPhases::Run(engine::LoadPhase::Earliest);
    engine::LoadPhases::Run(engine::LoadPhase::AfterCodeLoaded);
    engine::LoadPhases::Run(engine::LoadPhase::BeforeFirstScene);
    bool started = false;
    struct StartedHandler {
        Tavrin::Handler<> handler;
        ~StartedHandler() { Tavrin::Events::ApplicationStarted -= handler; }
    } const startedHandler{LoadFirstScene(started)};
    engine::LoadPhases::Run(engine::LoadPhase::AfterFirstScene);
    if (screenshot) return screenshot->Take(loop, options.screenshot) ? EXIT_SUCCESS : EXIT_FAILURE;

    bool lastRaceDone = false;
    RaceReporter reporter([&](const RaceResult& result) {
        std::printf("%s\n", FormatRaceResult(result).c_str());
        std::fflush(stdout);
        lastRaceDone = autoplay && result.race >= races;
    });
    // A scripted tap without a frame budget stops once start-up has reset the game, rather than
    // idle forever; autoplay stops once the last race has been reset away, so the save holds its
    // result.
    const bool quitAtFirstReset = headless && !autoplay && options.frames == 0;
    auto quitOnReset = Tavrin::Events::PostReset.Add([&] {
        if (quitAtFirstReset || lastRaceDone) loop.RequestQuit();
    });
    std::unique_ptr<RaceCapture> capture;
    if (!options.capture.empty()) capture = std::make_unique<RaceCapture>(loop, options.capture);
    std::unique_ptr<FinishStandIn> finishStandIn;
    if (!autoplay) finishStandIn = std::make_unique<FinishStandIn>(loop);

    const std::int64_t frames = loop.Run();
    Tavrin::Events::PostReset -= quitOnReset;
    if (!started && frames == settings.maxFrames) {
        spdlog::error("start-up did not finish within {} frames", frames);
        return EXIT_FAILURE;
    }
    if (autoplay && options.frames == 0 && reporter.racesFinished() < races) {
        spdlog::error("autoplay finished {} of {} races within {} frames", reporter.racesFinished(), races,
                      frames);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

}  // namespace app
