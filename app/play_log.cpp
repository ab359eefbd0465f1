/*
 * Writes debug log lines from two sources: game events, answered by small handlers, and a timed
 * walk over the scene's buttons. Construction subscribes to the game events, the interface machine
 * is joined only once the application reports its start, and the destructor unsubscribes from
 * both. The handlers sit in one static set, so only one PlayLog may live at a time: a second would
 * overwrite the handlers the first needs to unsubscribe.
 */
#include "app/play_log.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/entities/button.h"
#include "game/events.h"
#include "game/racer_events.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"

namespace app {
namespace {

using Tavrin::Application::Managers::CharactersManager;
namespace GameEvents = Tavrin::Application;

// The handlers, made once: the events keep them by identity.
struct Handlers {
    Tavrin::Handler<> started, powerShown, powerSet, flightStarted, update;
    Tavrin::Handler<int> levelStarted;
    Tavrin::Handler<int, int> succeed, failed;
    Tavrin::Handler<Tavrin::Application::Entities::Player*> flies, glides, drum, landed;
    Tavrin::Handler<float> leaving;
    Tavrin::Handler<std::string_view, std::string_view> changing, updated;
};

// Built on the first call and kept until the program ends, so the destructor finds the very
// handlers the constructor stored.
Handlers& H() {
    static Handlers handlers;
    return handlers;
}

void LogRaceEnd(const char* how, int level) {
    spdlog::debug("race: level {} {}", level, how);
}

}  // namespace

PlayLog::PlayLog() {
    Handlers& h = H();
    // This handler and the Update one capture this, so both must be removed before the object
    // goes, or a later event would call into a dead one.
    h.started = Tavrin::Events::ApplicationStarted.Add([this] { OnStarted(); });
    h.levelStarted =
        Tavrin::Events::LevelStarted.Add([](int level) { spdlog::debug("race: level {} started", level); });
    h.succeed = Tavrin::Events::LevelSucceed.Add([](int level, int) { LogRaceEnd("won", level); });
    h.failed = Tavrin::Events::LevelFailed.Add([](int level, int) { LogRaceEnd("lost", level); });
    h.flies =
        GameEvents::RacerEvents::PlayerFlyStarted.Add([](auto*) { spdlog::debug("race: the player flies"); });
    h.glides = GameEvents::RacerEvents::PlayerFlyFinished.Add(
        [](auto*) { spdlog::debug("race: the player glides"); });
    h.powerShown = GameEvents::Events::PowerBarStartShowing.Add([] { spdlog::debug("power bar: shown"); });
    h.powerSet = GameEvents::Events::PowerBarSet.Add([] { spdlog::debug("power bar: power set"); });
    h.flightStarted =
        GameEvents::Events::PlayerJetpackStarted.Add([] { spdlog::debug("jetpack: flight started"); });
    h.drum = GameEvents::RacerEvents::PlayerCollidedWithDrum.Add(
        [](Tavrin::Application::Entities::Player* player) {
            // An event that carries no player is still logged, as x0.0.
            spdlog::debug("jetpack: landed on a drum of x{:.1f}",
                          player ? CharactersManager::GetCharacterMultiplier(*player) : 0.f);
        });
    h.landed = GameEvents::RacerEvents::PlayerLanded.Add([](auto*) { spdlog::debug("jetpack: landed"); });
    h.leaving =
        GameEvents::Events::CustomReset.Add([](float) { spdlog::debug("finish: left for the next race"); });
    h.update = Tavrin::Events::Update.Add([this] { OnUpdate(); });
}

PlayLog::~PlayLog() {
    Handlers& h = H();
    Tavrin::Events::ApplicationStarted -= h.started;
    Tavrin::Events::LevelStarted -= h.levelStarted;
    Tavrin::Events::LevelSucceed -= h.succeed;
    Tavrin::Events::LevelFailed -= h.failed;
    GameEvents::RacerEvents::PlayerFlyStarted -= h.flies;
    GameEvents::RacerEvents::PlayerFlyFinished -= h.glides;
    GameEvents::Events::PowerBarStartShowing -= h.powerShown;
    GameEvents::Events::PowerBarSet -= h.powerSet;
    GameEvents::Events::PlayerJetpackStarted -= h.flightStarted;
    GameEvents::RacerEvents::PlayerCollidedWithDrum -= h.drum;
    GameEvents::RacerEvents::PlayerLanded -= h.landed;
    GameEvents::Events::CustomReset -= h.leaving;
    Tavrin::Events::Update -= h.update;
    // The machine may be gone before the log is, so it is fetched only while an instance exists.
    if (listening_ && Tavrin::Controllers::BaseUIStateMachine::HasInstance()) {
        auto& machine = Tavrin::Controllers::BaseUIStateMachine::GetInstance();
        machine.stateChanging -= h.changing;
        machine.stateUpdated -= h.updated;
    }
}

void PlayLog::OnStarted() {
    // A repeated start must not subscribe twice. With no machine yet, listening_ stays false, so a
    // later start can still subscribe.
    if (listening_ || !Tavrin::Controllers::BaseUIStateMachine::HasInstance()) return;
    listening_ = true;
    Handlers& h = H();
    h.changing = Tavrin::Bind<&PlayLog::OnInterfaceChanged>(this);
    // One bound handler serves both events, so a change and an update log the same line.
    h.updated = h.changing;
    auto& machine = Tavrin::Controllers::BaseUIStateMachine::GetInstance();
    machine.stateChanging += h.changing;
    machine.stateUpdated += h.updated;
}

void PlayLog::OnInterfaceChanged(std::string_view screen, std::string_view popup) {
    spdlog::debug("ui: screen {}, popup {}", screen, popup);
}

void PlayLog::OnUpdate() {
    // Walking the interface costs, so only a log that shows debug lines pays for it.
    if (!spdlog::should_log(spdlog::level::debug)) return;
    // Unscaled time keeps the looks coming while the game is slowed or paused. The wait starts at
    // zero, so the first update that gets here looks at once.
    untilNextLook_ -= engine::Time::unscaledDeltaTime();
    if (untilNextLook_ > 0.f) return;
    // The overshoot is dropped: with frames of 0.1 s the wait runs 0.25, 0.15, 0.05, -0.05, so a
    // look comes every 0.3 s.
    untilNextLook_ = kLookSeconds;
    ListButtons();
}

void PlayLog::ListButtons() {
    std::vector<Tavrin::Entities::Button*> buttons;
    for (engine::SceneObject* root : engine::World::Current().roots())
        root->GetComponentsInChildren<Tavrin::Entities::Button>(buttons);
    const glm::ivec2 screen = engine::render::RenderSystem::screenSize();
    std::string listed;
    for (Tavrin::Entities::Button* button : buttons) {
        if (!button->interactable) continue;
        const auto* rect = button->object().GetComponent<engine::ui::RectTransform>();
        if (rect == nullptr) continue;
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        // Corners 0 and 2 are taken as opposite ones; min and max put them in order, so a mirrored
        // rect still gets a positive size.
        const glm::vec2 low = glm::min(glm::vec2(corners[0]), glm::vec2(corners[2]));
        const glm::vec2 high = glm::max(glm::vec2(corners[0]), glm::vec2(corners[2]));
        const glm::vec2 centre = (low + high) * 0.5f;
        // Off screen or shrunk to nothing: not a button a player can press.
        if (high.x - low.x < 4.f || high.y - low.y < 4.f) continue;
        // The centre decides: a button partly outside the screen is listed as long as its middle
        // is inside.
        if (centre.x < 0.f || centre.y < 0.f || centre.x > screen.x || centre.y > screen.y) continue;
        // From the top left, as a window's pointer counts.
        const engine::SceneObject* parent = button->object().parent();
        // Subtracting from the height flips y: on a screen 1280 high, a centre at y 200 is printed
        // as 1080.
        listed +=
            fmt::format("{}{}{} ({}, {})", listed.empty() ? "" : ", ", parent ? parent->name() + "/" : "",
                        button->object().name(), std::lround(centre.x), std::lround(screen.y - centre.y));
    }
    // lastButtons_ starts empty, so a screen without buttons logs nothing at first; "none" appears
    // only after a list that had some.
    if (listed == lastButtons_) return;
    lastButtons_ = listed;
    spdlog::debug("ui: buttons {}", listed.empty() ? "none" : listed);
}

}  // namespace app
