/*
 * Moves the race camera after the player and blends its pose, field of view and follow factor as
 * the race passes through menu, game, jetpack and finish. Global state methods and events choose a
 * stage of the state machine, and entering a stage sets or tweens the pose of the inner background
 * node. LateUpdate meanwhile moves the outer node, so the pose and the following add up without
 * sharing one transform. The follow factor and the field-of-view offset are shared by stages,
 * tweens and frame code; OnPostReset restores them and then initialises the machine.
 */
#include "game/racers/camera/camera_main.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <spdlog/spdlog.h>
#include <glm/common.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/fx/animator.h"
#include "engine/render/camera.h"
#include "engine/tween/ease.h"
#include "framework/core/exception.h"
#include "framework/directors/director.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/world/managers/camera_settings_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/locations_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/location_settings.h"
#include "game/world/settings/scheme.h"

namespace Tavrin::Application::Entities {

namespace {

using engine::tween::Ease;
using Managers::StatesManager;

using Entry = StateEntry<CameraMain::CameraState>;
// Handlers choose stages by name string, so a stage passed to ChangeState has to be listed here.
constexpr Entry kStates[] = {
    Entry::Of<CameraMain::Menu>(),           Entry::Of<CameraMain::GameGlider>(),
    Entry::Of<CameraMain::GameParachute>(),  Entry::Of<CameraMain::GameDriver>(),
    Entry::Of<CameraMain::JetpackPrepare>(), Entry::Of<CameraMain::JetpackFly>(),
    Entry::Of<CameraMain::LoseGlider>(),     Entry::Of<CameraMain::LoseDriver>(),
    Entry::Of<CameraMain::Finish>(),
};

// The scheme of the current location; null (logged) when there is none that loads. A colour is a
// look, not a rule: a bad reference must not stop the reset.
std::shared_ptr<Settings::Scheme> CurrentScheme() {
    // Declared outside the try so that the error message can still name the settings when loading
    // the scheme throws.
    std::shared_ptr<Settings::LocationSettings> settings;
    try {
        settings = Managers::LocationsManager::GetCurrentLocationSettings();
        // An unset scheme gives null without a log entry; only an exception is logged.
        if (!settings || settings->scheme.empty()) return nullptr;
        return settings->scheme.Get();
    } catch (const std::exception& e) {
        spdlog::error("Race camera background: location settings <b>{}</b>, key <b>scheme</b>: {}",
                      settings ? settings->path() : std::string("(none)"), e.what());
        return nullptr;
    }
}

}  // namespace

// ---- Stages ------------------------------------------------------------------------------------

void CameraMain::CameraStateTransition::OnEnter(State* previousState) {
    CameraState::OnEnter(previousState);
    // Parameters is asked on each entry, so a stage can work out its pose at that moment. The hook
    // comes after, once the pose tween has been set up.
    host->TweenCameraParameters(Parameters());
    OnTransitionStarted();
}

void CameraMain::Menu::OnEnter(State* previousState) {
    CameraState::OnEnter(previousState);
    // The menu pose is set at once, not blended. A pose tween still running on this node would
    // overwrite it on a later frame, so it is stopped first.
    host->cameraBackground_->StopTweens();
    host->SetCameraParameters(Poses().menu);
    // The host's own tweens drive the follow factor and the field-of-view offset; they end here so
    // that none writes over the offset set below.
    host->StopTweens();
    PlayerView player;
    // LateUpdate does not follow in the menu, so the camera is put on the player in one step.
    if (GetPlayer(player)) host->SetLocalPosition(player.position);
    currentFovModification = menuFovModification;
}

CameraMain::CameraParameters CameraMain::JetpackPrepare::Parameters() const {
    // A copy, so the shared settings record keeps its own transitionTime. The length used instead
    // is the one GlobalStateJetpackEnter gives its follow factor blend.
    CameraParameters parameters = Poses().jetpackPrepare;
    parameters.transitionTime = Managers::SettingsManager::settings().jetpackEnterTime;
    return parameters;
}

void CameraMain::JetpackFly::OnTransitionStarted() {
    host->SetFovSpeedFactor(fovSpeedFactorOnGlider);
    // The offset is static, so the lambda needs no capture. The two tweens form a short kick: from
    // 0 up to 10 in 0.2 seconds, then back to 0 over 1 second.
    const auto setFov = [](float value) { currentFovModification = value; };
    host->Value(0.2f, 0.f, 10.f, setFov);
    host->Value(1.f, 10.f, 0.f, setFov);
    host->Sequence();
    // The player is still rising off the finish ramp: keep the prepare blend for a second.
    isLerpUpdateAvailable = false;
    // A sequence of its own, so the second is counted from entering the stage and not from the end
    // of the kick.
    host->Delay(1.f, [this] { isLerpUpdateAvailable = true; });
    host->Sequence();
}

void CameraMain::JetpackFly::Update() {
    CameraStateTransition::Update();
    if (!isLerpUpdateAvailable) return;
    PlayerView player;
    player.withHeight = true;
    if (!GetPlayer(player)) return;
    // t is 1 at lerpStartHeight and 0 at lerpFinishHeight, clamped beyond them, so the factor
    // slides from the jetpack value to the landing value on the way down; halfway it is their
    // average. The two heights must differ, since their difference is the divisor.
    const float t =
        std::clamp((player.height - lerpFinishHeight) / (lerpStartHeight - lerpFinishHeight), 0.f, 1.f);
    currentCameraPlayerLerpFactor =
        glm::mix(jetpackLandingCameraPlayerLerpFactor, jetpackCameraPlayerLerpFactor, t);
}

// ---- Lifecycle ---------------------------------------------------------------------------------

CameraMain::CameraMain() {
    Wants(engine::kUpdate | engine::kLateUpdate);
}

CameraMain::~CameraMain() = default;

void CameraMain::OnCreate() {
    Camera::OnCreate();
    if (!referencesFound_) FindTemplateReferences();
}

void CameraMain::OnDestroy() {
    if (subscribed_) Unsubscribe();
    Camera::OnDestroy();
}

// The camera, the background parent and the background node with its render camera are required,
// and a missing one throws with the template's name. The wind controller is optional and may stay
// null, which UpdateParticle allows for.
void CameraMain::FindTemplateReferences() {
    const auto node = [this](std::string_view path) -> Tavrin::Entities::Node* {
        engine::SceneObject* child = object().FindChild(path);
        if (child == nullptr)
            throw Exception("camera template \"" + object().name() + "\" has no child object \"" +
                            std::string(path) + "\"");
        auto* found = child->GetComponent<Tavrin::Entities::Node>();
        // Inner nodes need not carry an entity of their own: give them a plain one.
        return found != nullptr ? found : &child->AddComponent<Tavrin::Entities::Node>();
    };
    camera_ = node(cameraChild);
    cameraBackgroundParent_ = node(cameraBackgroundParentChild);
    cameraBackground_ = node(cameraBackgroundChild);
    if (cameraBackground_->GetComponent<engine::render::Camera>() == nullptr)
        throw Exception("camera template \"" + object().name() + "\": child object \"" +
                        std::string(cameraBackgroundChild) + "\" carries no camera");
    if (engine::SceneObject* wind = object().FindChild(windControllerChild))
        windController_ = wind->GetComponent<engine::fx::Animator>();
    // Set last, so a search that threw does not count as done.
    referencesFound_ = true;
}

// Until the background node has been found, the base class answers.
engine::render::Camera* CameraMain::GetCamera() const {
    return cameraBackground_ ? cameraBackground_->GetComponent<engine::render::Camera>()
                             : Camera::GetCamera();
}

CameraMain::Machine& CameraMain::states() {
    // Built on first use, with this camera as the host that the stages act on.
    if (!states_)
        states_ =
            std::make_unique<Machine>(this, StateTables<CameraState>{}, StateTables<CameraState>{kStates});
    return *states_;
}

std::string_view CameraMain::currentStateName() const {
    if (!states_ || states_->currentState() == nullptr) return {};
    return states_->currentStateName();
}

// Throws instead of returning null, so the stages can use the poses without a check of their own.
const Settings::Camera& CameraMain::Poses() {
    const Settings::Camera* poses = Managers::SettingsManager::camera();
    if (poses == nullptr)
        throw Exception("The camera settings asset number " +
                        std::to_string(Managers::CameraSettingsManager::GetLevelPackIndex()) +
                        " is not a camera settings record.");
    return *poses;
}

// False both when no source is installed and when the source itself returns false, so callers need
// a single test.
bool CameraMain::GetPlayer(PlayerView& view) {
    return playerSource != nullptr && playerSource(view);
}

// ---- Events ------------------------------------------------------------------------------------

void CameraMain::Subscribe() {
    Camera::Subscribe();
    // Without the flag a second call would connect the handlers again and run them twice per
    // event.
    if (subscribed_) return;
    subscribed_ = true;
    Connect(Events::PostReset, Bind<&CameraMain::OnPostReset>(this));
    Connect(Events::SettingsChanged, Bind<&CameraMain::OnSettingsChanged>(this));
    Connect(Events::PlayerJetpackStarted, Bind<&CameraMain::OnPlayerJetpackStarted>(this));
    Connect(Events::PlayerDiedFromExplosion, Bind<&CameraMain::OnPlayerDiedFromExplosion>(this));
    Connect(Events::PlayerMechanicTransitionStarted,
            Bind<&CameraMain::OnPlayerMechanicTransitionStarted>(this));
}

void CameraMain::Unsubscribe() {
    Camera::Unsubscribe();
    subscribed_ = false;
}

std::vector<Attributes::StateMethod> CameraMain::GlobalStateMethods() {
    return {{"GlobalStateGameEnter", Bind<&CameraMain::GlobalStateGameEnter>(this)},
            {"GlobalStateMenuEnter", Bind<&CameraMain::GlobalStateMenuEnter>(this)},
            {"GlobalStateFinishEnter", Bind<&CameraMain::GlobalStateFinishEnter>(this)},
            {"GlobalStateJetpackEnter", Bind<&CameraMain::GlobalStateJetpackEnter>(this)}};
}

// ---- Handlers ----------------------------------------------------------------------------------

void CameraMain::GlobalStateGameEnter() {
    ChangeToGameState();
}

void CameraMain::GlobalStateMenuEnter() {
    states().ChangeState("Menu");
}

void CameraMain::GlobalStateFinishEnter() {
    PlayerView player;
    if (!GetPlayer(player)) return;
    // Tested first, so a player who passed the finish gets the Finish pose whatever the vehicle or
    // death reason.
    if (player.passedFinish) {
        states().ChangeState("Finish");
    } else if (player.vehicleType == CharacterVehicleType::None) {
        states().ChangeState("LoseDriver");
    } else if (player.vehicleType == CharacterVehicleType::Glider &&
               player.deathReason != CharacterDeathReason::Explosion) {
        states().ChangeState("LoseGlider");
    }
    // A parachute, or a glider blown up, keeps the race pose: the explosion already moves the view.
}

void CameraMain::GlobalStateJetpackEnter() {
    states().ChangeState("JetpackPrepare");
    // On scaled time, so the blend stretches with the finish slow motion.
    Value(Managers::SettingsManager::settings().jetpackEnterTime, 0.f, 1.f, [](float v) {
        // Each step mixes from the factor's present value, not from a stored start, so v is the
        // share of the remaining gap to close. From 1 towards 0, a step at v 0.5 gives 0.5 and the
        // next at v 0.6 gives 0.2.
        currentCameraPlayerLerpFactor =
            glm::mix(currentCameraPlayerLerpFactor, jetpackCameraPlayerLerpFactor, v);
    }).SetEase(Ease::InCubic);
    Sequence();
}

void CameraMain::OnPostReset() {
    // The shared values are restored before the machine is initialised and before UpdateFov, which
    // reads two of them.
    currentCameraPlayerLerpFactor = defaultCameraPlayerLerpFactor;
    currentFovModification = 0.f;
    currentFovSpeedFactor_ = fovSpeedFactorOnGlider;
    SetLocalRotation(glm::vec3(0.f));
    // FollowTarget tilts this node in the jetpack state and leaves the last tilt in place, so it
    // is levelled here.
    cameraBackgroundParent_->SetLocalRotation(glm::vec3(0.f));
    states().Init("Menu");
    PlayerView player;
    GetPlayer(player);
    // A factor of 1 makes the field of view jump to the wanted value instead of easing there from
    // the last race.
    UpdateFov(player, 1.f);
    UpdateBackground();
}

void CameraMain::OnSettingsChanged() {
    UpdateBackground();
}

void CameraMain::OnPlayerJetpackStarted() {
    states().ChangeState("JetpackFly");
}

void CameraMain::OnPlayerDiedFromExplosion() {
    // Both ends are fixed, unlike the jetpack blend: the factor drops to half the default at once,
    // whatever it was, and eases to the jetpack finish value.
    Value(Managers::SettingsManager::settings().explosionLoseTime, 0.f, 1.f, [](float v) {
        currentCameraPlayerLerpFactor =
            glm::mix(defaultCameraPlayerLerpFactor * 0.5f, jetpackFinishCameraPlayerLerpFactor, v);
    }).SetEase(Ease::OutSine);
    Sequence();
    // The shake runs on a different node from the pose tweens, so starting a new pose does not
    // cancel it.
    camera_->Shake(1.f, 2.f, 10.f, 1.f, true);
    camera_->Sequence();
}

void CameraMain::OnPlayerMechanicTransitionStarted() {
    ChangeToGameState();
}

// ---- Operations --------------------------------------------------------------------------------

void CameraMain::ChangeToGameState() {
    // Eases out whatever offset is left, such as the menu's, and does so even when there is no
    // player to choose a stage by.
    Value(1.f, currentFovModification, 0.f, [](float v) {
        currentFovModification = v;
    }).SetEase(Ease::InOutSine);
    Sequence();
    PlayerView player;
    if (!GetPlayer(player)) return;
    switch (player.vehicleType) {
        case CharacterVehicleType::None:
            states().ChangeState("GameDriver");
            break;
        case CharacterVehicleType::Glider:
            states().ChangeState("GameGlider");
            break;
        case CharacterVehicleType::Parachute:
            states().ChangeState("GameParachute");
            break;
    }
}

void CameraMain::TweenCameraParameters(const CameraParameters& parameters) {
    TweenCameraParameters(parameters, 0.f);
}

void CameraMain::TweenCameraParameters(const CameraParameters& parameters, float delay) {
    TweenCameraParameters(parameters.position, parameters.rotation, parameters.transitionTime, delay);
}

void CameraMain::TweenCameraParameters(const glm::vec3& position, const glm::vec3& rotation, float time,
                                       float delay) {
    Tavrin::Entities::Node& node = *cameraBackground_;
    // Drops the previous pose tweens, so a quick change of stage blends on from wherever the node
    // is now.
    node.StopTweens(false, false);
    // Unscaled: a pose change must not crawl through the finish slow motion.
    node.Delay(delay);
    node.MoveLocal(time, position).SetEase(Ease::InOutSine);
    node.Sequence().SetUnscaled(true);
    // Position and rotation are separate sequences that run side by side, so each needs its own
    // delay; without this one the rotation would start early.
    node.Delay(delay);
    node.RotateLocal(time, rotation).SetEase(Ease::InOutSine);
    node.Sequence().SetUnscaled(true);
}

void CameraMain::SetCameraParameters(const CameraParameters& parameters) {
    cameraBackground_->SetLocalPosition(parameters.position);
    cameraBackground_->SetLocalRotation(parameters.rotation);
}

void CameraMain::FollowTarget(const PlayerView& racer, float dt) {
    glm::vec3 target = racer.position;
    if (racer.isJetpackState) {
        // d is the player's sideways distance from targetPositionX. With d at 2 the camera aims
        // 0.2 further out than the player, and the parent node turns by -1.2 about y and 0.2 about
        // z.
        const float d = target.x - racer.targetPositionX;
        target.x += d * 0.1f;
        cameraBackgroundParent_->SetLocalRotation(glm::vec3(0.f, d * -0.6f, d * 0.1f));
    }
    // The factor is meant per frame at 60 frames a second: there dt * 60 is 1, while at 30 frames
    // a second it is 2 and the step doubles to keep pace.
    LerpLocalPosition(target, currentCameraPlayerLerpFactor * (dt * 60.f));
}

void CameraMain::KeepInCorridor() {
    const float x = cameraBackground_->GetPositionX();
    const float excess = std::abs(x) - sceneryCorridorHalfWidth;
    // The overshoot is measured on the background camera but taken off the host, which carries it.
    // With a half width of 10 and x at -12, excess is 2 and copysign gives -2, so the host moves
    // by +2, back to the edge. This relies on the host's parent being neither scaled nor turned.
    if (excess > 0.f) SetLocalPositionX(GetLocalPositionX() - std::copysign(excess, x));
}

void CameraMain::UpdateBackground() {
    engine::render::Camera* camera = GetCamera();
    if (camera == nullptr) return;
    // Without a scheme the camera keeps the colour it had.
    if (std::shared_ptr<Settings::Scheme> scheme = CurrentScheme())
        cameraBackground_->SetColor(*camera, scheme->fogColor);
}

void CameraMain::UpdateParticle(const PlayerView& player) {
    if (windController_ == nullptr) return;
    windController_->SetFloat(windSpeedModification_, player.allSpeedModification);
    windController_->SetBool(windIsBoosted_, player.isBoosted);
    windController_->SetBool(windIsFinished_, StatesManager::IsGlobalStateFinish());
}

void CameraMain::UpdateFov(const PlayerView& player, float k) {
    // Only speed above normal widens the view: a modification of 1.5 adds half of
    // currentFovSpeedFactor_, and 0.8 adds nothing.
    const float wanted = currentFovModification + baseFieldOfView +
                         std::max(player.allSpeedModification - 1.f, 0.f) * currentFovSpeedFactor_;
    // The blend starts from the field the background camera has now, so repeated calls close in on
    // the wanted value. The cap is applied after the mix, so neither offset nor speed can take the
    // result past maxFieldOfView.
    const float fov =
        std::min(glm::mix(cameraBackground_->GetField(), wanted, std::clamp(k, 0.f, 1.f)), maxFieldOfView);
    camera_->SetField(fov);
    cameraBackground_->SetField(fov);
}

// ---- Frame -------------------------------------------------------------------------------------

void CameraMain::Update() {
    // Tests the pointer instead of calling states(), which would build the machine before anything
    // had asked for a stage.
    if (states_) states_->Update();
    if (!Directors::Director::IsApplicationStartedAndReset()) return;
    PlayerView player;
    if (GetPlayer(player)) UpdateParticle(player);
}

void CameraMain::LateUpdate() {
    const bool racing = StatesManager::IsGlobalStateGame() || StatesManager::IsGlobalStateJetpack();
    // After the finish the camera goes on following only when the level was won; after a loss it
    // stays where it was.
    const bool follow =
        racing || (StatesManager::IsGlobalStateFinish() && Managers::LevelsManager::IsCurrentLevelSucceed());
    if (!follow) return;
    PlayerView player;
    if (!GetPlayer(player)) return;
    FollowTarget(player, engine::Time::deltaTime());
    // Has to come after FollowTarget, because it corrects the position that call has just set.
    KeepInCorridor();
    // Past the finish the field of view is no longer driven by speed, even while the camera still
    // follows.
    if (racing) UpdateFov(player, fovInterpolationFactor);
}

}  // namespace Tavrin::Application::Entities
