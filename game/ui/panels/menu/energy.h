/*
 * Declares a common base holding the background and progress nodes, with a glider panel that
 * overrides the start of showing and a jetpack panel that adds nothing.
 */
#pragma once

#include "framework/templates/children.h"
#include "game/ui/screens/panel.h"
#include "game/world/settings/character_types.h"

namespace Tavrin::Entities {
class Text;
}  // namespace Tavrin::Entities

namespace Tavrin::Application::Panels {

// The base of the two energy panels.
class Energy : public Panel {
  public:
    static const Templates::Children<Energy>& ChildTable();
    void Awake() override;

  protected:
    Tavrin::Entities::Node* background_ = nullptr;
    Tavrin::Entities::Node* progress_ = nullptr;
};

class EnergyGlider : public Energy {
  public:
    // The two positions share y = -600 and differ by 210 in x.
    glm::vec2 startBackgroundPosition{-80.f, -600.f};
    glm::vec2 targetBackgroundPosition{130.f, -600.f};

  protected:
    void OnStartShowing() override;
};

class EnergyJetpack : public Energy {};

}  // namespace Tavrin::Application::Panels
