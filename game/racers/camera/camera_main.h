#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/fx/animator_parameter_ref.h"
#include "framework/core/hosted_state_machine.h"
#include "framework/core/state.h"
#include "framework/entities/camera.h"
#include "game/racers/character/character.h"
#include "game/world/settings/camera.h"

namespace engine::fx {
class Animator;
}

namespace Tavrin::Application::Entities {

// The race camera. The root follows the player with per-axis smoothing; below it a shake node,
// then a tilt node the jetpack steering turns, then the inner camera node that moves between the
// stage poses of the camera settings record and carries the rendering camera. The field of view
// widens with the player's speed, and the background takes the location's fog colour.
//
//   camera.main [CameraMain]          follows the player
//     camera                          explosion shake
//       background.parent             jetpack tilt
//         background [render Camera]  stage pose, field of view, background colour
//     wind [Animator], optional       wind effect parameters
class CameraMain : public Tavrin::Entities::Camera {
  public:
    using CameraParameters = Settings::Camera::Parameters;

    // What the camera reads of the player's racer, once per use.
    struct PlayerView {
        glm::vec3 position{0.f};      // world position
        float targetPositionX = 0.f;  // the x the jetpack steering heads for
        float allSpeedModification = 1.f;
        float height = 0.f;  // above the ground, filled only when `withHeight` asks: it casts a ray
        bool withHeight = false;
        CharacterVehicleType vehicleType = CharacterVehicleType::None;
        CharacterDeathReason deathReason = CharacterDeathReason::None;
        bool isJetpackState = false;
        bool isBoosted = false;
        bool passedFinish = false;  // progress along the level reached 1
    };
    // Fills the view and answers true when a player exists. Set by the racers' registration (tests
    // put in a stand-in); without a source there is no player.
    using PlayerSource = bool (*)(PlayerView& view);
    static inline PlayerSource playerSource = nullptr;

    // Wind animator parameters.
    static constexpr std::string_view isBoostedAnimatorFlag = "IsBoosted";
    static constexpr std::string_view isFinishedAnimatorFlag = "IsFinished";
    static constexpr std::string_view speedModificationAnimatorValue = "SpeedModification";
    // Degrees of field of view per unit of speed above 1.
    static constexpr float fovSpeedFactorOnGlider = 15.f;
    static constexpr float fovSpeedFactorOnDriver = 2.f;
    // Share of the way to the wanted field of view taken each late frame of a race.
    static constexpr float fovInterpolationFactor = 0.2f;
    static constexpr float baseFieldOfView = 60.f;  // degrees, at speed 1 or below
    static constexpr float maxFieldOfView = 120.f;
    static constexpr float menuFovModification = -15.f;
    // Follow factors per axis, per 1/60 s.
    static constexpr glm::vec3 defaultCameraPlayerLerpFactor{0.2f, 0.1f, 0.2f};
    static constexpr glm::vec3 jetpackCameraPlayerLerpFactor{0.6f, 1.f, 1.f};
    static constexpr glm::vec3 jetpackFinishCameraPlayerLerpFactor{0.6f, 0.f, 0.f};
    // A low jetpack flight is still followed forward and down, a little behind, so its landing
    // stays in view; a stop there would leave the racer to fly off into the distance.
    static constexpr glm::vec3 jetpackLandingCameraPlayerLerpFactor{0.6f, 0.3f, 0.3f};
    // Half the width of the corridor the camera keeps to: the scenery beside the track stands
    // clear of |x| < 12, and the jetpack steering may take the racer to 14 either side.
    static constexpr float sceneryCorridorHalfWidth = 11.f;
    // Paths of the template's child objects below the root.
    static constexpr std::string_view cameraChild = "camera";
    static constexpr std::string_view cameraBackgroundParentChild = "camera/background.parent";
    static constexpr std::string_view cameraBackgroundChild = "camera/background.parent/background";
    static constexpr std::string_view windControllerChild = "wind";

    // The follow factor and the field-of-view offset in force (one race camera per process).
    static inline glm::vec3 currentCameraPlayerLerpFactor = defaultCameraPlayerLerpFactor;
    static inline float currentFovModification = 0.f;

    // Camera stages. Every stage but Menu tweens the inner node into its pose on entry.
    class CameraState : public State {
      public:
        CameraMain* host = ConstructingHost<CameraMain>();
    };
    class CameraStateTransition : public CameraState {
      public:
        void OnEnter(State* previousState) override;

      protected:
        // The pose of this stage from the camera settings record.
        virtual CameraParameters Parameters() const = 0;
        // Runs after the pose tween has started.
        virtual void OnTransitionStarted() {}
    };
    class Menu;
    class GameGlider;
    class GameParachute;
    class GameDriver;
    class JetpackPrepare;
    class JetpackFly;
    class LoseGlider;
    class LoseDriver;
    class Finish;
    using Machine = HostedStateMachine<CameraState>;

    CameraMain();
    ~CameraMain() override;

    // The rendering camera on the inner node.
    engine::render::Camera* GetCamera() const override;

    // Events
    void Subscribe() override;
    void Unsubscribe() override;

    // Phase and event handlers
    virtual void GlobalStateGameEnter();
    virtual void GlobalStateMenuEnter();
    virtual void GlobalStateFinishEnter();
    virtual void GlobalStateJetpackEnter();
    // Back to Menu: default follow, field-of-view offsets and tilt, the background colour.
    virtual void OnPostReset();
    virtual void OnSettingsChanged();
    virtual void OnPlayerJetpackStarted();
    virtual void OnPlayerDiedFromExplosion();
    virtual void OnPlayerMechanicTransitionStarted();

    // Widens the field of view back to the race's over 1 s and enters the stage of the player's
    // vehicle.
    virtual void ChangeToGameState();
    // The inner node moves and turns to the pose after `delay` seconds, on unscaled time, dropping
    // any pose tween still running.
    virtual void TweenCameraParameters(const CameraParameters& parameters);
    virtual void TweenCameraParameters(const CameraParameters& parameters, float delay);
    virtual void TweenCameraParameters(const glm::vec3& position, const glm::vec3& rotation, float time,
                                       float delay);
    // The inner node takes the pose at once.
    virtual void SetCameraParameters(const CameraParameters& parameters);
    // Moves the root towards the racer per axis by the follow factor × dt × 60; in the jetpack
    // state it leans into the steering and tilts the inner node's parent.
    virtual void FollowTarget(const PlayerView& racer, float dt);
    // Moves the root sideways as far as the rendering camera stands outside the scenery corridor.
    void KeepInCorridor();
    // The inner camera's background = the current location's fog colour.
    virtual void UpdateBackground();
    // The wind animator's parameters from the player.
    virtual void UpdateParticle(const PlayerView& player);
    // Moves the field of view the share k of the way to 60 + offset + speed widening, at most 120.
    virtual void UpdateFov(const PlayerView& player, float k);

    // Frame steps: the stage's update and the wind; late, the follow and the field of view.
    void Update() override;
    void LateUpdate() override;

    // Queries
    Machine& states();
    // The current stage's class name; empty before the first reset.
    std::string_view currentStateName() const;
    float currentFovSpeedFactor() const { return currentFovSpeedFactor_; }
    Tavrin::Entities::Node* camera() const { return camera_; }
    Tavrin::Entities::Node* cameraBackground() const { return cameraBackground_; }
    Tavrin::Entities::Node* cameraBackgroundParent() const { return cameraBackgroundParent_; }
    engine::fx::Animator* windController() const { return windController_; }

    // The camera settings record in use; fails when there is none.
    static const Settings::Camera& Poses();
    // The player through playerSource; false without one.
    static bool GetPlayer(PlayerView& view);

  protected:
    void OnCreate() override;
    void OnDestroy() override;
    std::vector<Attributes::StateMethod> GlobalStateMethods() override;

  private:
    // The template's child objects by name; a missing one fails naming the template and child.
    void FindTemplateReferences();
    void SetFovSpeedFactor(float factor) { currentFovSpeedFactor_ = factor; }

    Tavrin::Entities::Node* camera_ = nullptr;
    Tavrin::Entities::Node* cameraBackground_ = nullptr;
    Tavrin::Entities::Node* cameraBackgroundParent_ = nullptr;
    engine::fx::Animator* windController_ = nullptr;
    engine::fx::AnimatorParameterRef windSpeedModification_{speedModificationAnimatorValue};
    engine::fx::AnimatorParameterRef windIsBoosted_{isBoostedAnimatorFlag};
    engine::fx::AnimatorParameterRef windIsFinished_{isFinishedAnimatorFlag};
    std::unique_ptr<Machine> states_;
    float currentFovSpeedFactor_ = fovSpeedFactorOnGlider;
    bool referencesFound_ = false;
    bool subscribed_ = false;
};

// The stages, in the order the machine lists them.
class CameraMain::Menu : public CameraState {
  public:
    void OnEnter(State* previousState) override;
};

class CameraMain::GameGlider : public CameraStateTransition {
  protected:
    CameraParameters Parameters() const override { return Poses().gameGlider; }
    void OnTransitionStarted() override { host->SetFovSpeedFactor(fovSpeedFactorOnGlider); }
};

class CameraMain::GameParachute : public CameraStateTransition {
  protected:
    CameraParameters Parameters() const override { return Poses().gameParachute; }
    void OnTransitionStarted() override { host->SetFovSpeedFactor(fovSpeedFactorOnGlider); }
};

class CameraMain::GameDriver : public CameraStateTransition {
  protected:
    CameraParameters Parameters() const override { return Poses().gameDriver; }
    void OnTransitionStarted() override { host->SetFovSpeedFactor(fovSpeedFactorOnDriver); }
};

// The finish flight's pose, over the game settings' jetpack enter time.
class CameraMain::JetpackPrepare : public CameraStateTransition {
  protected:
    CameraParameters Parameters() const override;
    void OnTransitionStarted() override { host->SetFovSpeedFactor(fovSpeedFactorOnGlider); }
};

// A short field-of-view kick, then, after 1 s, the follow factor blends with the player's height:
// a high player is followed on every axis, one near the ground only sideways.
class CameraMain::JetpackFly : public CameraStateTransition {
  public:
    static constexpr float lerpStartHeight = 20.f;
    static constexpr float lerpFinishHeight = 7.f;

    void Update() override;
    bool isLerpUpdateAvailable = false;

  protected:
    CameraParameters Parameters() const override { return Poses().jetpackFly; }
    void OnTransitionStarted() override;
};

class CameraMain::LoseGlider : public CameraStateTransition {
  protected:
    CameraParameters Parameters() const override { return Poses().loseGlider; }
};

class CameraMain::LoseDriver : public CameraStateTransition {
  protected:
    CameraParameters Parameters() const override { return Poses().loseDriver; }
};

class CameraMain::Finish : public CameraStateTransition {
  protected:
    CameraParameters Parameters() const override { return Poses().finish; }
};

}  // namespace Tavrin::Application::Entities
