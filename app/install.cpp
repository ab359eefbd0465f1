#include "app/install.h"

#include <spdlog/spdlog.h>
#include <random>
#include <stdexcept>

#include "app/frame_hooks.h"
#include "app/race_phase.h"
#include "engine/audio/audio.h"
#include "engine/core/drawing.h"
#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/device/device.h"
#include "engine/fx/fx.h"
#include "engine/native/desktop_bridge.h"
#include "engine/native/desktop_publisher_sdk.h"
#include "engine/native/main_thread_queue.h"
#include "engine/native/url_opener.h"
#include "engine/physics/physics.h"
#include "engine/platform/sdl_platform.h"
#include "engine/prefs/prefs_store.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "framework/controllers/back_button.h"
#include "framework/directors/director.h"
#include "framework/managers/storage_manager.h"
#include "framework/templates/object_template.h"
#include "game/layers.h"
#include "game/racers/control.h"

namespace app {
namespace {

// Races a headless run plays when --races is not given.
constexpr int kDefaultAutoplayRaces = 3;
// Ten simulated minutes per race at 60 frames a second.
constexpr std::int64_t kFramesPerRaceLimit = 60 * 60 * 10;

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

// The content folder the build lays beside the binary.
std::filesystem::path AssetFolder() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("assets") : exe.parent_path() / "assets";
}

// The seed, the save folders, the asset store with every layer's loaders, the world and the
// platform: a window, or none when there is no display or the window cannot open.
void InstallPlatform(Session& s) {
    const Options& options = s.options;
    s.headless = options.headless || !options.screenshot.empty() || !engine::SdlPlatform::DisplayAvailable();
    // A desktop game runs on behind another window: its focus and minimising pause nothing.
    Tavrin::Directors::Director::SetPlatformPausesApplication(false);

    s.seed = options.seed ? *options.seed : s.headless ? 1u : std::random_device{}();
    engine::Random::InitState(s.seed);
    if (!options.dataDir.empty()) {
        Tavrin::Managers::StorageManager::SetFolder(options.dataDir);
        engine::device::SetPersistentDataFolder(options.dataDir);
    }
    // A screenshot plays on a scratch save and leaves the real one alone.
    const std::filesystem::path dataFolder = engine::prefs::DataFolder(options.dataDir);
    std::string noLock;
    if (options.screenshot.empty()) {
        engine::prefs::FolderLock::Refusal refusal{};
        s.dataLock = engine::prefs::FolderLock::Acquire(dataFolder, noLock, &refusal);
        // Refused once the window is up, so a player who started a second copy sees why it ends.
        if (!s.dataLock && refusal == engine::prefs::FolderLock::Refusal::HeldByAnotherCopy)
            s.refusal = noLock + "; this copy exits and leaves the save alone";
    }

    s.assetFolder = options.assetDir.empty() ? AssetFolder() : std::filesystem::path(options.assetDir);
    engine::assets::AssetStore& assets = s.assets.emplace(s.assetFolder);
    engine::assets::AssetStore::SetMain(&assets);
    engine::render::RegisterRenderLoaders(assets);
    engine::audio::RegisterAssetLoaders(assets);
    engine::fx::RegisterAssetLoaders(assets);
    Tavrin::Templates::Template::RegisterLoader(assets);
    s.world.emplace();
    if (options.screenshot.empty() && s.refusal.empty())
        s.saveGuard.emplace(dataFolder, s.dataLock ? &*s.dataLock : nullptr, noLock);
    s.platform = MakePlatform(s.headless);
    // Headless, nobody hears the mix: sounds keep their timing (some ends are awaited) without a
    // device mixing them.
    engine::audio::Open(s.headless ? engine::audio::DeviceMode::Silent : engine::audio::DeviceMode::Auto);
}

// The main loop, with the app's hook table; a headless run has a fixed frame time and a budget.
void InstallLoop(Session& s) {
    const Options& options = s.options;
    // Headless without a scripted tap, the game plays itself.
    s.autoplay = s.headless && options.tapAt < 0 && options.screenshot.empty();
    s.races = options.races > 0 ? options.races : kDefaultAutoplayRaces;
    s.settings.deterministic = s.headless;
    s.settings.maxFrames = options.frames;
    // Autoplay without a frame budget still ends: a race that never finishes is a fault, not a hang.
    if (s.autoplay && options.frames == 0) s.settings.maxFrames = s.races * kFramesPerRaceLimit;
    s.loop.emplace(*s.world, *s.platform, s.settings, FrameHooks());
    engine::MainLoop::InstallSignalHandlers();
    Tavrin::Application::NameGameLayers();
}

// The engine's hooks, and the renderer where something is drawn.
void InstallEngineModules(Session& s) {
    const Options& options = s.options;
    engine::MainLoop& loop = *s.loop;
    engine::physics::Install(loop);
    engine::tween::Install(loop);
    engine::fx::Install(loop);
    engine::audio::Install(loop);
    engine::native::MainThreadQueue::InstallHooks(loop);
    // Headless races draw nothing, so they run far faster than real time; a screenshot draws once.
    if (s.platform->hasWindow() || !options.screenshot.empty() || !options.capture.empty())
        s.renderer = InstallRenderer(loop, (s.assetFolder / "Fonts").string());
    // Without a renderer no frame is ever drawn: what only the picture reads may be left undone.
    engine::SetNothingIsDrawn(!s.renderer && !options.keepPictureWork);
    // Where frames are drawn, images decode while the loading screen shows, not in the first frame
    // that draws them.
    engine::render::Texture::SetDecodeAhead(s.renderer != nullptr);
    if (!s.renderer) {
        // Without drawing, the canvas still needs a screen to hit-test taps against.
        engine::render::RenderSystem::SetScreenSize(s.platform->screenSize());
        engine::ui::EventSystem::Install(loop);
    }
    // Windowed, an ad is a full-screen overlay a click closes; headless, even when it draws pictures,
    // nobody clicks, so it reports after a short wait. Set on every run: the SDK outlives the
    // session, so a headless run after a windowed one must not keep the first session's overlay.
    engine::native::DesktopSdk().SetOverlay(s.platform->hasWindow() ? &s.adOverlay : nullptr);
    // Only a player at a window wants a browser to open; a headless run logs the page.
    engine::native::DesktopJava().settings().openPage =
        s.platform->hasWindow() ? &engine::native::OpenWithSystem : nullptr;
}

// The app's own hooks: the touches of a scripted tap or of the autoplay, pictures of the race
// and the watchdog of a race that cannot end. A screenshot run has only the scripted tap and
// plays on a scratch save.
void InstallAppHooks(Session& s) {
    const Options& options = s.options;
    engine::MainLoop& loop = *s.loop;
    const glm::vec2 screen(s.platform->screenSize());
    if (options.tapAt >= 0)
        Tavrin::Application::Entities::Control::ScriptPress(loop, options.tapAt, screen * 0.5f);
    if (s.autoplay) s.pilot = std::make_unique<Autoplay>(loop, screen, s.seed);
    if (!options.screenshot.empty()) {
        // The normal start-up up to the first track, on a scratch save; then the picture ends the run.
        s.screenshot.emplace();
        return;
    }
    // Esc is the phone's back button.
    loop.AddHook(engine::Stage::Input, "app.backKey", [] {
        if (engine::Input::keyDown(engine::Key::Escape)) Tavrin::Controllers::BackButton::Press();
    });
    s.actionSaves = std::make_unique<ActionSaves>(loop);
    if (!options.capture.empty()) s.capture = std::make_unique<RaceCapture>(loop, options.capture);
    s.watchdog = std::make_unique<RaceWatchdog>(loop);
    // Screenshots and captures draw headless: their world must move as a window's does.
    if (s.headless && !s.renderer) {
        // The finish panel covers a world whose racers no rule reads any more, and in the menu the
        // racers wait at the start; a window shows them, a headless run need not simulate nor move
        // them.
        loop.AddHook(engine::Stage::Input, "app.headlessStandStill", [&world = *s.world] {
            const RacePhase phase = CurrentRacePhase();
            const bool standStill = phase == RacePhase::Finish || phase == RacePhase::Menu;
            engine::physics::SetStepsPaused(standStill);
            world.SetFixedUpdatesPaused(standStill);
        });
    }
    s.playLog = std::make_unique<PlayLog>();
    s.frameBudget = std::make_unique<FrameBudget>(loop);
}

}  // namespace

void Install(Session& session) {
    InstallPlatform(session);
    InstallLoop(session);
    InstallEngineModules(session);
    if (!session.refusal.empty()) throw std::runtime_error(session.refusal);
    InstallAppHooks(session);
}

}  // namespace app
