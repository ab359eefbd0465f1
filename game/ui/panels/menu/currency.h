#pragma once

#include <glm/vec2.hpp>

#include "engine/tween/sequence.h"
#include "framework/templates/children.h"
#include "game/ui/screens/panel.h"

namespace Tavrin::Entities {
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Entities {
class Coin;
}

namespace Tavrin::Application::Panels {

// The coin balance; coin flights of the game end on its point.
class Currency : public Panel {
  public:
    static const Templates::Children<Currency>& ChildTable();
    void Awake() override;
    void Subscribe() override;
    void OnDestroy() override;
    // Coins for testers, in develop mode only.
    virtual void OnDebugButtonPressed();

    void OnApplicationStarted();
    void OnCurrencyChanged() { UpdateText(); }
    void OnCoinCollected(Entities::Coin* coin);
    void OnDevelopChanged() { UpdateDebugButton(); }

  protected:
    void OnStartShowing() override;
    void OnFinishShowing() override;

  private:
    void UpdateText();
    void UpdateDebugButton();

    Tavrin::Entities::Text* text_ = nullptr;
    Tavrin::Entities::Node* icon_ = nullptr;
    Tavrin::Entities::Node* currencyParticlesPoint_ = nullptr;
    Tavrin::Entities::Button* buttonDebug_ = nullptr;
};

}  // namespace Tavrin::Application::Panels
