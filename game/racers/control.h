#pragma once

#include <glm/vec2.hpp>

#include "framework/entities/button.h"

#include <cstdint>
#include <string_view>

namespace engine {
class MainLoop;
}  // namespace engine

namespace Tavrin::Application::Entities {

// The one full-screen touch surface behind every other element of the UI canvas: a button from
// its template whose press, release and held frames raise PointerDown, PointerUp and PointerMove
// in place of the button's own callbacks, sprites and scale pulses. It starts the race on a press
// in Menu and keeps the pointer state the racers' control modes read each physics step.
class Control : public Tavrin::Entities::Button {
  public:
    // The surface's template, under "Prefabs".
    static constexpr std::string_view prefab = "UI/control";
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

    // Builds the surface from its template and puts it under the canvas, behind every other
    // element, stretched over it.
    static Control& Instantiate(Tavrin::Entities::Node& canvas);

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
    static void Reset();

    void Subscribe() override;
    // Always the first child: whatever else the canvas holds lies in front and takes touches first.
    void SetParent(Node* parent, bool keepWorld) override;

    // Keeps where the press landed, then the button's press.
    void OnPointerDown(const engine::ui::PointerEventData& data) override;

  protected:
    void OnPointerDown() override;
    void OnPointerUp() override;
    // The button calls it every frame while held: a move with a zero delta when the pointer stands
    // still.
    void OnPointerMove() override;
    virtual void OnReset();

  private:
    glm::vec2 pressPosition_{0.f};
};

}  // namespace Tavrin::Application::Entities
