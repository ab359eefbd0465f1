#pragma once

#include "framework/panels/panel.h"
#include "game/ui/panels/hud/hud_text.h"

namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Panels {

// The player's race position ("3rd"), shown in the race on every level but the tutorial.
//
//   position [Position]
//     background [Node, CanvasGroup]
//       text [Text]                   "{0}{1}": the position and its suffix
class Position : public Tavrin::Panels::Panel {
  public:
    static constexpr float popDelay = 0.1f;  // seconds
    static constexpr float popTime = 1.f;
    static constexpr float popStartScale = 0.8f;
    static constexpr float popStartFade = 0.5f;
    static constexpr float elasticPeriod = 0.3f;
    static constexpr float hideTime = 0.2f;

    Position();

    void Awake() override;
    // Late, so the text shows the positions the racers' frame has just ordered.
    void LateUpdate() override;
    bool IsShowAvailable() override;

    virtual void UpdatePosition();

    Tavrin::Entities::Node* background = nullptr;
    Tavrin::Entities::Text* text = nullptr;

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;

  private:
    HudText shown_;
};

}  // namespace Tavrin::Application::Panels
