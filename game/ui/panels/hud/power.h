#pragma once

#include "framework/panels/panel.h"
#include "game/ui/panels/hud/power_reading.h"

namespace Tavrin::Entities {
class Button;
}
namespace Tavrin::Application::Entities {
class Player;
}

namespace Tavrin::Application::Panels {

// The jetpack start's power bar: a needle swinging between ±rotationLimit degrees; a press stops it
// and the closer to upright, the more power the player takes off with.
//
//   power [Power]
//     background [Node, Image, Button]   the scale; the press lands here
//       action [Node, Image]             the needle, turning about its foot
class Power : public Tavrin::Panels::Panel {
  public:
    // Degrees either side of upright where the power reaches 0.
    static constexpr float rotationLimit = kPowerRotationLimit;
    static constexpr float swingTime = 1.5f;  // seconds from one end to the other
    static constexpr float growTime = 0.5f;   // the scale appearing after the slow-motion entry
    static constexpr float shrinkTime = 0.5f;

    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnDestroy() override;
    bool IsShowAvailable() override;

    // A press on the bar: when available, hides the bar and then hands the power to the player.
    virtual void OnPressed();
    virtual float GetPower();
    virtual bool IsPressAvailable();

    Tavrin::Entities::Node* background = nullptr;
    Tavrin::Entities::Node* action = nullptr;
    Tavrin::Entities::Button* button = nullptr;
    bool animationFinished = false;

  protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;
    void OnStartHiding() override;

  private:
    void OnPlayerLanded(Entities::Player* player);
    void SwingNeedle();

    bool subscribed_ = false;
};

// The tutorial level's power bar: a "press" prompt and a hint, and a press counts only near upright.
//
//   power.start [PowerStart]
//     background [Node, Image, Button]
//       action [Node, Image]
//     press [Node, CanvasGroup]
//     hint [Node]
class PowerStart : public Power {
  public:
    // The power a press needs: the needle within 12 degrees of upright.
    static constexpr float minPressPower = 0.7f;
    static constexpr float pressFade = 0.35f;
    static constexpr float hintPunchScale = 0.9f;
    static constexpr float hintPunchTime = 0.3f;

    void Awake() override;
    bool IsShowAvailable() override;
    bool IsPressAvailable() override;
    // A refused press springs the hint.
    void OnPressed() override;

    Tavrin::Entities::Node* press = nullptr;
    Tavrin::Entities::Node* hint = nullptr;

  protected:
    void OnStartShowing() override;
};

}  // namespace Tavrin::Application::Panels
