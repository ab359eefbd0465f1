#pragma once

#include <vector>

#include "framework/panels/panel.h"

namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Panels {

// The race's progress bar with the level number over it.
//
//   progress [Progress]
//     background [Node, CanvasGroup]   pops in when the race screen opens
//       foreground [Node]              the fill, anchored left; its width follows the player
//       text [Text]                    "LEVEL {0}"
class Progress : public Tavrin::Panels::Panel {
  public:
    // Width of the fill at full progress, canvas units.
    static constexpr float progressBarWidth = 327.f;
    static constexpr float popTime = 1.f;  // seconds
    static constexpr float popStartScale = 0.8f;
    static constexpr float popStartFade = 0.5f;
    static constexpr float elasticPeriod = 0.3f;

    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnDestroy() override;

    virtual void UIStateGameEnter();
    virtual void OnLevelStarted(int level);
    // The fill's width from the player's progress.
    virtual void UpdateProgress();
    virtual void UpdateText();
    virtual void GlobalStateGameUpdate();

    Tavrin::Entities::Node* background = nullptr;
    Tavrin::Entities::Node* foreground = nullptr;
    Tavrin::Entities::Text* text = nullptr;

  protected:
    std::vector<Attributes::StateMethod> GlobalStateMethods() override;
    std::vector<Attributes::StateMethod> UIStateMethods() override;

  private:
    bool subscribed_ = false;
};

}  // namespace Tavrin::Application::Panels
