#pragma once

#include <glm/vec2.hpp>

#include "engine/ui/pointer.h"
#include "framework/entities/node.h"

#include <cstdint>

namespace engine {
class MainLoop;
class SceneObject;
}  // namespace engine

namespace Tavrin::Application::Entities {

// The one full-screen touch surface behind every other element of the UI canvas. It raises
// PointerDown, PointerMove (every held frame) and PointerUp, starts the race on a press in Menu,
// and keeps the pointer state the racers' control modes read each physics step.
class Control : public Tavrin::Entities::Node, public engine::ui::PointerHandler {
  public:
    // Screen height the drag is measured against: a 540-pixel drag spans the whole power range.
    static constexpr float kReferenceHeight = 1080.f;

    // The player's vertical speed and the limits of its current movement constants.
    struct PlayerMotion {
        float verticalVelocity = 0.f;
        float maxFallSpeed = 0.f;  // positive
        float maxUpSpeed = 0.f;
    };
    // Filled by the racers: true and the motion when a player exists.
    using PlayerMotionSource = bool (*)(PlayerMotion& motion);
    static inline PlayerMotionSource playerMotionSource = nullptr;

    // Pointer state; one surface per process.
    static inline bool isPointerDown = false;
    static inline float scalePower = 0.5f;                 // 0..1; 0.5 without a player
    static inline glm::vec2 currentPointerPosition{0.f};   // screen pixels
    static inline glm::vec2 previousPointerPosition{0.f};  // before the last move

    Control();

    // Builds the surface on a new object stretched over the whole canvas, placed behind every
    // other element, created and subscribed.
    static Control& CreateOn(engine::SceneObject& canvas);

    // A press at `position` (screen pixels) pushed through engine::Input in frame `frame` (0 is the
    // first frame) and released the frame after, for headless runs. Its Input stage hook
    // "game.scriptedPress" goes before the event system's in the loop's hook table, so the event
    // system sees the press in the same frame.
    static void ScriptPress(engine::MainLoop& loop, std::int64_t frame, glm::vec2 position);

    // currentPointerPosition - previousPointerPosition, pixels.
    static glm::vec2 GetControlDelta() { return currentPointerPosition - previousPointerPosition; }
    // scalePower from the player's vertical velocity within [-maxFall, maxUp]; 0.5 without a player.
    static void CalculateScaleRelativeToPlayer();
    static float ScaleRelativeToVelocity(float velocity, float maxFallSpeed, float maxUpSpeed);
    // scalePower moved by the last delta's y and clamped.
    static void UpdateScale();
    // Back to the state of a fresh process. A surface registers it with the ResetRegistry; tests
    // that set the pointer state without one call it themselves.
    static void ResetForTests();

    void Subscribe() override;
    void Unsubscribe() override;
    void SetParent(Node* parent, bool keepWorld) override;

    void OnPointerDown(const engine::ui::PointerEventData& data) override;
    void OnPointerUp(const engine::ui::PointerEventData& data) override;
    // While held: a move every frame, with a zero delta when the pointer stands still.
    void Update() override;

  protected:
    virtual void OnPointerDown(glm::vec2 position);
    virtual void OnPointerUp();
    virtual void OnPointerMove(glm::vec2 position);
    virtual void OnReset();
    void OnDestroy() override;

  private:
    bool held_ = false;
};

}  // namespace Tavrin::Application::Entities
