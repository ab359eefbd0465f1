#pragma once

#include "framework/entities/i_poolable.h"
#include "game/racers/character/character.h"
#include "game/racers/character/character_states.h"

namespace Tavrin::Application::Entities {

// The racer the person playing steers: pointer control while the phase is Game, the level's start
// vehicle, deadly contacts, the player's game events, and the end of the race (the finish run-up
// to the jetpack, the landing that succeeds the level, the loss that fails it).
class Player : public Character, public Tavrin::Entities::IPoolable {
  public:
    // The player's states replace the racer's of the same name.
    class Boost : public Character::Boost {
      public:
        void OnEnter(State* previousState) override;
    };
    class Fly : public Character::Fly {
      public:
        void OnEnter(State* previousState) override;
        void OnExit(State* nextState) override;
    };
    class Run : public Character::Run {
      public:
        void OnEnter(State* previousState) override;
        void OnExit(State* nextState) override;
    };
    class MechanicTransition : public Character::MechanicTransition {
      public:
        void OnEnter(State* previousState) override;
    };
    class Finished : public Character::Finished {
      public:
        // The x position the racer is steered to during the run-up to the jetpack, over this share
        // of the settings' jetpackEnterTime.
        static constexpr float kCenterTimeShare = 0.6f;
        void OnEnter(State* previousState) override;
    };
    class Jetpack : public Character::Jetpack {
      public:
        static constexpr float kFlySoundTime = 1.5f;
        void OnEnter(State* previousState) override;
    };
    class Landed : public Character::Landed {
      public:
        // From the touch-down to the level's success.
        static constexpr float kSucceedDelay = 0.5f;
        void OnEnter(State* previousState) override;
    };
    class Losed : public Character::Losed {
      public:
        void OnEnter(State* previousState) override;
    };

    // Wait before a held pointer takes control once the race started.
    static constexpr float kHeldPointerDelay = 0.2f;
    // Sounds of the speed loop start and reach full volume at these all-speed modifications.
    static constexpr float bigSpeedStart = 1.2f;
    static constexpr float bigSpeedFinish = 2.f;

    Player();

    // The boost upgrade's current value.
    static float BoostUpgradeValue();

    // Speeds (the skins are the racer's defaults until the selected items exist)
    // 2 + the boost upgrade's value clamped to [1, 10].
    float GetJetpackMaxSpeed() const override;
    // The skins the player selected.
    const Items::DriverSkin& GetDriverSkin() const override;
    std::string_view GetGliderPrefab() const override;
    std::string_view GetJetPackPrefab() const override;
    // Halved on the tutorial level.
    float GetCurrentDirectionSpeedModification() const override;
    bool IsControllAvailable() const override { return !inControllDisableTrigger; }
    // A flash from its pool above the racer.
    void OnBlockBoundsHit() override;

    // Lifecycle and pointer
    void Subscribe() override;
    void OnGameEnter() override;
    void SetStartVehicle() override;
    void ResetPhysics() override;
    void LateUpdate() override;
    // Each only while the phase is Game.
    virtual void OnPointerDown();
    virtual void OnPointerUp();

    // Contacts
    void OnCollisionEnter(const engine::physics::Collision& collision) override;
    void OnTriggerStay(engine::physics::Collider& other) override;
    void OnInteractionWithInteractable(Interactable& interactable) override;
    void OnInteractionWithAirBoost() override;
    void OnInteractionWithGroundBoost() override;
    void OnInteractionWithPhysicObject(PhysicObject& object) override;
    void OnInteractionWithBarrel(Barrel& barrel) override;
    void OnInteractionWithMine(Mine& mine) override;
    void OnInteractionWithChangePositionXTrigger(ChangePositionXTrigger& trigger) override;
    void OnInteractionWithChangeMechanicTrigger(ChangeMechanicTrigger& trigger) override;

    // By its hand-out: blocks are pooled, and the same object laid again further on is a new one.
    Tavrin::Entities::Ref<const PhysicObject> previousPhysicObject;
    bool inControllDisableTrigger = false;

    // Sounds (game/racers/sounds/character_sounds.cpp): the set by vehicle and the speed loop,
    // silent up to bigSpeedStart and at its reference's volume from bigSpeedFinish on.
    void UpdateSoundSettings() override;
    void UpdateSounds() override;
    void StopFlyActiveTexture() override;
    void StopTextures() override;
    void PlayBigSpeedTexture();
    void StopBigSpeedTexture();
    // The speed loop's volume at an all-speed modification.
    static float BigSpeedVolume(float referenceVolume, float allSpeedModification);
    Tavrin::Audio::NodeHandle bigSpeedTexture;

  protected:
    StateTableList StateTablesOfClass() const override;
    // ResetPhysics and UpdateSounds come first in their lists.
    void CollectSubscribersData() override;

  private:
    void LoseBy(CharacterDeathReason reason);
};

}  // namespace Tavrin::Application::Entities
