/*
 * Declares a panel that holds one text pointer, null at first, and overrides the steps for waking
 * and for the start of showing.
 */
#pragma once

#include "framework/templates/children.h"
#include "game/ui/screens/panel.h"

namespace Tavrin::Entities {
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Panels {

// The current level's number.
class Level : public Panel {
  public:
    static const Templates::Children<Level>& ChildTable();
    void Awake() override;

  protected:
    void OnStartShowing() override;

  private:
    Tavrin::Entities::Text* currentLevelText_ = nullptr;
};

}  // namespace Tavrin::Application::Panels
