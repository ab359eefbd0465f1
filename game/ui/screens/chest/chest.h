#pragma once

#include <array>
#include <cstddef>

#include "engine/core/random.h"
#include "framework/entities/button.h"
#include "framework/entities/node.h"
#include "framework/entities/tweener.h"
#include "framework/templates/children.h"
#include "game/ui/popups/popups.h"
#include "game/ui/screens/chest/chest_button_more_keys.h"

namespace Tavrin::Application::Entities {
class ChestElement;
class RendererPreview;
}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Screens {

// The chest room over the finish screen: nine chests, three keys a turn, more keys by video.
// Template children under "foreground": "preview" (the prize), "keys", "headers", "chests" (the
// slots), "buttonCancel", "buttonClose", "buttonMoreKeys".
class Chest : public Popups::BasePopup {
  public:
    static const Templates::Children<Chest>& ChildTable();
    static constexpr float kIdleInterval = 2.f;
    static constexpr std::size_t kMaxSlots = 9;

    Entities::RendererPreview* preview = nullptr;
    Tavrin::Entities::Node* keysHolder = nullptr;
    Tavrin::Entities::Button* buttonCancel = nullptr;
    Tavrin::Entities::Button* buttonClose = nullptr;
    Entities::ChestButtonMoreKeys* buttonMoreKeys = nullptr;

    virtual void OnChestOpened();
    virtual void OnKeysRestored();
    virtual void StartChestsAnimation();
    virtual void RenderPreview();
    virtual void OnCancelButtonPressed();
    virtual void OnCloseButtonPressed();

    void Awake() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnDestroy() override;

  protected:
    void OnStartShowing() override;
    void OnStartHiding() override;

  private:
    void PlayIdle();
    void CloseRoom();

    std::array<Entities::ChestElement*, kMaxSlots> elements_{};
    std::size_t elementCount_ = 0;
    Tavrin::Entities::TweenSequence idle_;
    // Its own stream: idling chests must not move the races' draws.
    engine::RandomStream idleRandom_{0x43686573u};
};

}  // namespace Tavrin::Application::Screens
