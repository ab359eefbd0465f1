#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/field_table.h"
#include "engine/fx/animation_clip.h"
#include "framework/core/hosted_state_machine.h"
#include "framework/entities/node.h"
#include "game/progression/items/skins.h"

namespace engine::fx {
class Animation;
}

namespace Tavrin::Application::Entities {

// The 3D chest of the chest room, drawn into the room's previews. It plays its clips on the legacy
// clip player and carries the two placements the preview renderers use. Template children:
// "model" (the node its clips move and its states scale).
class Chest : public Tavrin::Entities::Node {
  public:
    using LocationSettings = Items::BaseSkinWithUnlockProgress::LocationSettings;

    static constexpr std::string_view clipIdle = "Chest.Idle";
    static constexpr std::string_view clipAppear = "Chest.Appear";
    static constexpr std::string_view clipUnlock = "Chest.Unlock";
    static constexpr std::string_view clipNotUnlockable = "Chest.NotUnlockable";

    struct Values {
        std::vector<std::string> clips;  // resource paths of the clips it plays by name
        LocationSettings locationTop;
        LocationSettings locationItem;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    class ChestState : public State {
      public:
        Chest* host = ConstructingHost<Chest>();
    };
    class Hidden;
    class Normal;
    using Machine = HostedStateMachine<ChestState>;

    Chest();
    ~Chest() override;

    engine::fx::Animation* animation = nullptr;
    Tavrin::Entities::Node* model = nullptr;
    LocationSettings locationTop;
    LocationSettings locationItem;

    Machine& states();
    // "Hidden", "Normal", or "" before the first state.
    std::string_view currentStateName() const;

    // From the start, the others stopped; an unknown clip only logs.
    void Play(std::string_view clip);
    void Stop();
    bool IsPlaying(std::string_view clip) const;

    void Awake() override;

  private:
    void FindReferences();

    std::vector<std::shared_ptr<engine::fx::AnimationClip>> clips_;
    std::unique_ptr<Machine> states_;
};

class Chest::Hidden : public ChestState {
  public:
    void OnEnter(State* previousState) override;
    void OnExit(State* nextState) override;
};

class Chest::Normal : public ChestState {
  public:
    void OnEnter(State* previousState) override;
};

}  // namespace Tavrin::Application::Entities
