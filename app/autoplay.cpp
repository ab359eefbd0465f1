#include "app/autoplay.h"

#include "app/autoplay_buttons.h"

#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>

#include "engine/core/child_path_cache.h"
#include "engine/core/input.h"
#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/entities/button.h"
#include "framework/entities/canvas.h"
#include "framework/managers/canvas_manager.h"
#include "framework/managers/rewards_manager.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/progression/missions/missions_manager.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/ui/panels/hud/power_reading.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace app {

namespace {

using Tavrin::Application::Managers::CharactersManager;
using Tavrin::Application::Settings::CharacterVehicleType;

// Seconds a button has been tappable before the autoplay taps it, as a player would.
constexpr double kButtonDwell = 0.3;
// Seconds in the menu before the first touch.
constexpr double kMenuPause = 0.5;

// A claim the player takes waits in the missions popup: a ready mission, or a ready master that
// pays coins (the glider master's claim is rewarded, and the player does not watch ads).
bool MissionClaimWaits() {
    using Tavrin::Application::Managers::MissionsManager;
    const auto* master = MissionsManager::activeMasterMission();
    return MissionsManager::IsAnyMissionReady() ||
           (master && master->IsMissionReady() &&
            dynamic_cast<const Tavrin::Application::Managers::CompleteMissionsWithCoinReward*>(master));
}

bool OfferWaits(MenuOffer offer) {
    using Tavrin::Managers::RewardsManager;
    switch (offer) {
        case MenuOffer::MissionClaim:
            return MissionClaimWaits();
        case MenuOffer::DailyReward:
            return RewardsManager::GetState() == RewardsManager::State::Available;
    }
    return false;
}

// A way into an offer leads in only while one of its offers waits; any other button always may.
bool LeadsSomewhere(std::string_view path) {
    bool gated = false;
    for (const MenuOfferEntry& entry : kMenuOfferEntries) {
        if (entry.path != path) continue;
        if (OfferWaits(entry.offer)) return true;
        gated = true;
    }
    return !gated;
}

// A popup is up (or on its way): a touch now would land on it rather than start the race.
bool IsPopupUp() {
    using Tavrin::Controllers::BaseUIStateMachine;
    return BaseUIStateMachine::HasInstance() && !BaseUIStateMachine::GetInstance().popupsStack().empty();
}

// The missions popup that a ready mission brings over the finish is the one on top.
bool MissionsPopupOpen() {
    using Tavrin::Controllers::BaseUIStateMachine;
    return IsPopupUp() && BaseUIStateMachine::GetInstance().popupsStack().back()->GetName() == "Missions";
}

bool IsUpgradeButton(std::string_view path) {
    return path.starts_with(kUpgradeButtonsPrefix);
}

struct TappableFound {
    const Tavrin::Entities::Button* button = nullptr;
    std::string_view path;
};

// The first of these buttons that can take a tap now (the upgrade cards only while `upgrades`),
// or none.
TappableFound TappableButton(std::span<engine::ChildPathCache> paths, bool upgrades) {
    const Tavrin::Entities::Canvas* canvas = Tavrin::Managers::CanvasManager::canvas();
    if (canvas == nullptr) return {};
    for (engine::ChildPathCache& cached : paths) {
        const std::string_view path = cached.path();
        if (!LeadsSomewhere(path) || (!upgrades && IsUpgradeButton(path))) continue;
        const engine::SceneObject* object = cached.Get(canvas->object());
        if (object == nullptr || !object->activeInHierarchy()) continue;
        const auto* button = object->GetComponent<Tavrin::Entities::Button>();
        if (button != nullptr && button->IsInteractable()) return {button, path};
    }
    return {};
}

// One of these buttons is on the screen but does not take taps yet: an offer whose button comes
// late. Pressing meanwhile would land on the offer, not start the race.
bool ButtonOnItsWay(std::span<engine::ChildPathCache> paths, bool upgrades) {
    const Tavrin::Entities::Canvas* canvas = Tavrin::Managers::CanvasManager::canvas();
    if (canvas == nullptr) return false;
    for (engine::ChildPathCache& cached : paths) {
        const std::string_view path = cached.path();
        if (!LeadsSomewhere(path) || (!upgrades && IsUpgradeButton(path))) continue;
        const engine::SceneObject* object = cached.Get(canvas->object());
        if (object == nullptr || !object->activeInHierarchy()) continue;
        const auto* button = object->GetComponent<Tavrin::Entities::Button>();
        if (button != nullptr && !button->IsInteractable()) return true;
    }
    return false;
}

// The centre of a UI object on the screen.
glm::vec2 ScreenCentre(const engine::SceneObject& object) {
    glm::vec3 corners[4];
    object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
    return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

// Where the race HUD shows the rocket button: the feature on, past its first levels, on the glider.
bool RocketOffered(const Tavrin::Application::Entities::Player& player) {
    using Tavrin::Application::Managers::SettingsManager;
    const auto& settings = SettingsManager::settings();
    return settings.isRocketEnabled &&
           settings.rocketAvailableAfterLevel <
               Tavrin::Application::Managers::LevelsManager::currentLevelIndex() &&
           player.vehicleType == CharacterVehicleType::Glider;
}

float Uniform(std::mt19937_64& random, float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
}

// The power bar on screen, normal or tutorial, when its button takes presses.
struct PowerBarView {
    engine::SceneObject* needle = nullptr;
    glm::vec2 centre{0.f};  // screen pixels
};
std::optional<PowerBarView> FindPowerBar(std::span<engine::NamedObjectCache> bars) {
    for (engine::NamedObjectCache& named : bars) {
        engine::SceneObject* bar = named.Get();
        engine::SceneObject* background = bar ? bar->FindChild("background") : nullptr;
        if (!background || !background->activeInHierarchy()) continue;
        auto* button = background->GetComponent<Tavrin::Entities::Button>();
        auto* rect = background->GetComponent<engine::ui::RectTransform>();
        engine::SceneObject* needle = background->FindChild("action");
        if (!button || !rect || !needle || !button->IsInteractable()) continue;
        glm::vec3 corners[4];
        rect->GetWorldCorners(corners);
        return PowerBarView{needle, glm::vec2(corners[0] + corners[2]) * 0.5f};
    }
    return std::nullopt;
}

}  // namespace

Autoplay::Autoplay(engine::MainLoop& loop, glm::vec2 screenSize, std::uint64_t seed)
    : finger_(screenSize * 0.5f),
      random_(seed),
      finishButtons_(std::begin(kFinishButtons), std::end(kFinishButtons)),
      menuErrandButtons_(std::begin(kMenuErrandButtons), std::end(kMenuErrandButtons)) {
    loop.AddHook(engine::Stage::Input, "app.autoplay", [this] { Step(); });
}

void Autoplay::Press(bool down) {
    if (down == holding_) return;
    holding_ = down;
    engine::Input::PushPointer(down ? engine::PointerEvent::Type::Down : engine::PointerEvent::Type::Up,
                               finger_);
}

bool Autoplay::TapButton(std::span<engine::ChildPathCache> paths) {
    // A tap is a press one frame and the release the next, on the same spot.
    if (tapping_) {
        engine::Input::PushPointer(engine::PointerEvent::Type::Up, tapAt_);
        tapping_ = false;
        return true;
    }
    const auto [button, path] = TappableButton(paths, upgradeTaps_ < kUpgradesPerMenu);
    if (button != tapCandidate_) {
        tapCandidate_ = button;
        tappableSince_ = engine::Time::unscaledTime();
    }
    if (button == nullptr) return false;
    if (engine::Time::unscaledTime() - tappableSince_ < kButtonDwell) return true;
    tapAt_ = ScreenCentre(button->object());
    engine::Input::PushPointer(engine::PointerEvent::Type::Down, tapAt_);
    if (IsUpgradeButton(path)) ++upgradeTaps_;
    tapping_ = true;
    tapCandidate_ = nullptr;
    return true;
}

void Autoplay::NewRace() {
    targetHeight_ = Uniform(random_, 3.f, 9.f);
    // The finger once drew a delay for its power press here; the draw stays, so every race's height
    // target is still drawn where it was and only the press on the power bar differs.
    Uniform(random_, 0.2f, 0.9f);
    powerDrawn_ = false;
    lastNeedleAngle_.reset();
    tapping_ = false;
    tapCandidate_ = nullptr;
    errandSince_.reset();
    upgradeTaps_ = 0;
}

void Autoplay::Tap(glm::vec2 position) {
    Press(false);
    engine::Input::PushPointer(engine::PointerEvent::Type::Down, position);
    tapUpAt_ = position;
}

void Autoplay::AimAtPowerBar() {
    if (!powerDrawn_) {
        powerDrawn_ = true;
        targetPower_ = Uniform(random_, 0.5f, 1.f);
    }
    const std::optional<PowerBarView> bar = FindPowerBar(powerBars_);
    if (!bar) {
        lastNeedleAngle_.reset();
        return;
    }
    // The press once the needle gives the power drawn; a needle that swung past upright without
    // reaching it is taken as it comes.
    const float angle =
        Tavrin::Application::Panels::SignedNeedleAngle(bar->needle->transform().localEulerAngles().z);
    const bool crossedUpright = lastNeedleAngle_ && (*lastNeedleAngle_ > 0.f) != (angle > 0.f);
    lastNeedleAngle_ = angle;
    if (Tavrin::Application::Panels::PowerAtAngle(angle) >= targetPower_ || crossedUpright) Tap(bar->centre);
}

void Autoplay::Step() {
    if (tapUpAt_) {
        engine::Input::PushPointer(engine::PointerEvent::Type::Up, *tapUpAt_);
        tapUpAt_.reset();
    }
    if (clock_.Advance() && clock_.phase() == RacePhase::Menu) NewRace();
    const double inPhase = clock_.elapsed();
    switch (clock_.phase()) {
        case RacePhase::Menu:
            // What the menu offers comes first; then press and keep holding: the race starts on
            // the press and the player picks up the held finger a moment later.
            if (inPhase < kMenuPause || holding_) break;
            if (TapButton(menuErrandButtons_) ||
                ButtonOnItsWay(menuErrandButtons_, upgradeTaps_ < kUpgradesPerMenu) || IsPopupUp()) {
                errandSince_ = engine::Time::unscaledTime();
                break;
            }
            // A popup just closed is still fading out over the screen.
            if (errandSince_ && engine::Time::unscaledTime() - *errandSince_ < kMenuPause) break;
            errandSince_.reset();
            Press(true);
            break;
        case RacePhase::Game: {
            auto* player = CharactersManager::GetPlayer();
            if (player == nullptr) break;
            if (player->vehicleType == CharacterVehicleType::None) {
                // On foot a touch is a jump: tap when on the ground, let go soon after.
                if (holding_) {
                    if (!player->isControlled) Press(false);
                } else if (player->IsGrounded()) {
                    Press(true);
                }
                break;
            }
            const float height = CharactersManager::GetPlayerHeight();
            if (height < targetHeight_)
                Press(true);
            else if (height > targetHeight_ + 1.5f)
                Press(false);
            // The rocket button, whenever it is offered and ready, once a bot is ahead to aim at.
            if (RocketOffered(*player) && player->IsWeaponReadyToFire() && CharactersManager::GetNearestBot())
                player->FireRocketIntoNearestBot();
            break;
        }
        case RacePhase::Jetpack:
            Press(false);
            AimAtPowerBar();
            break;
        case RacePhase::Finish:
            Press(false);
            TapButton(MissionsPopupOpen() ? std::span<engine::ChildPathCache>(menuErrandButtons_)
                                          : std::span<engine::ChildPathCache>(finishButtons_));
            break;
        case RacePhase::None:
            break;
    }
}

}  // namespace app
