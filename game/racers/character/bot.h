#pragma once

#include "engine/tween/sequence.h"
#include "framework/entities/i_poolable.h"
#include "game/racers/character/character.h"
#include "game/racers/character/character_states.h"

namespace Tavrin::Application::Entities {

// A computer-driven racer: a timer loop alternates flying and falling, flights last longer the
// further the bot is below the player, its speed follows the settings and the player's vehicle,
// it is out of reach when it is far behind the player, and the player's touch knocks it out. It
// never loses by falling: it glides on, never below the floor of the track.
class Bot : public Character, public Tavrin::Entities::IPoolable {
  public:
    class Finished : public Character::Finished {
      public:
        void OnEnter(State* previousState) override;
    };
    class Losed : public Character::Losed {
      public:
        void OnEnter(State* previousState) override;
    };

    // Each step of the fly/fall loop waits a random time in this range (seconds).
    static constexpr float kLoopStepMin = 0.5f;
    static constexpr float kLoopStepMax = 1.5f;
    // Flight time scale by height below the player: 1 at kTrackingHeight below, kTrackingSlope
    // per unit, clamped to [kTrackingMin, kTrackingMax].
    static constexpr float kTrackingHeight = 25.f;
    static constexpr float kTrackingSlope = -0.07f;
    static constexpr float kTrackingMin = 0.2f;
    static constexpr float kTrackingMax = 4.f;
    // A bot this far behind the player (along z) is out of its reach: on the layer that meets
    // only the ground, so the player cannot hit it and it picks nothing up, yet it stays out of
    // solid track, which a bot without its collider would glide into.
    static constexpr float kColliderBehindDistance = 10.f;
    // Direction speed share while the player runs on foot.
    static constexpr float kPlayerOnFootFactor = 0.35f;

    std::string_view GetGliderPrefab() const override;
    CharacterControlType GetControllType() const override { return CharacterControlType::Hold2Fly; }
    // The game settings' botSpeedModification.
    float botSpeedModification() const;
    float GetCurrentDirectionSpeedModification() const override;

    void OnReset() override;
    void Play() override;
    // Nothing: bots never lose by falling out of the track.
    void DeathFromFall() override {}
    // The ceiling, then the floor: a racing bot never sinks below the floor of the track where it
    // is (the closest block's, also over a gap or where the track behind was cleared), so it glides
    // on over the track instead of under it.
    void UpdateHeightLimit() override;
    void Update() override;
    void OnInteractionWithCharacter(Character& other) override;

    // Material "Bot.<index>" on every mesh and skinned mesh renderer below the bot.
    virtual void SetSkinIndex(int index);
    // The loop: after a random wait fly, after another fall, and again.
    virtual void StartBotTween();
    // Kills both pending loop steps without completing them.
    virtual void StopBotTweens();
    // The flight's time scale from the height below the player.
    virtual void UpdateTrackingY();

    engine::tween::Sequence fallSequence;
    engine::tween::Sequence flySequence;
    int skinIndex = 0;
    float relativeToLevelDistanceMultiplierZ = 1.f;
    float relativeToPlayerMultiplierZ = 1.f;
    float relativeToPlayerMultiplierY = 1.f;
    // The layer its template gave it, when in the player's reach.
    int reachLayer = -1;

  protected:
    StateTableList StateTablesOfClass() const override;

  private:
    void FlyStep();
    void FallStep();
};

}  // namespace Tavrin::Application::Entities
