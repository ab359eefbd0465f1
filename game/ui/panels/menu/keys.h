#pragma once

#include <vector>

#include "engine/tween/sequence.h"
#include "framework/entities/node.h"
#include "framework/templates/children.h"
#include "game/ui/screens/panel.h"

namespace Tavrin::Application::Panels {

// The keys held toward the chest. A picked-up key shows it for a moment in the race; on the
// finish screen it shows only while no chest can be opened, and only its own handlers move it.
class Keys : public Panel {
  public:
    static constexpr float kShowDelay = 0.7f;
    static constexpr float kShowTime = 1.f;

    void Subscribe() override;
    void OnDestroy() override;
    bool IsShowAvailable() override;
    bool IsStateChangeProceedNeeded() override;
    std::vector<Attributes::StateMethod> UIStateMethods() override;

    void OnKeyCollected();
    void UIStateFinishEnter() { Show(); }
    // Drops a pending show of a picked-up key.
    void CancelKeyShow();

  protected:
    void OnStartShowing() override;

  private:
    engine::tween::Sequence keyShow_;
};

}  // namespace Tavrin::Application::Panels

namespace Tavrin::Application::Entities {

// One key of a key display: its foreground shows while the key at its place is held.
class KeysKey : public Tavrin::Entities::Node {
  public:
    static const Templates::Children<KeysKey>& ChildTable();
    void Awake() override;
    void OnEnable() override;
    // Shows whether the key at its place is held, once the game can tell.
    void Refresh();

  private:
    Tavrin::Entities::Node* background_ = nullptr;
    Tavrin::Entities::Node* foreground_ = nullptr;
};

}  // namespace Tavrin::Application::Entities
