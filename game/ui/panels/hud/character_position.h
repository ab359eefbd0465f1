#pragma once

#include <string_view>

#include "engine/tween/sequence.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/ref.h"
#include "game/ui/panels/hud/hud_text.h"
#include "game/world/entities/element.h"

namespace engine::ui {
class Canvas;
class RectTransform;
}  // namespace engine::ui
namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Entities {

class Character;

// The race position floating over a bot: a pooled label under its racer, on a canvas of its own
// drawn by the race camera, its rectangle anchored at the racer's viewport point every frame.
//
//   character.position [CharacterPosition, Canvas]
//     label [RectTransform, Image]     anchored at the racer
//       text [Text]                    "{0}{1}"
class CharacterPosition : public Element, public Tavrin::Entities::IPoolable {
  public:
    // Seconds after its racer starts racing before the label shows.
    static constexpr float showDelay = 3.f;
    static constexpr std::string_view kLabelChild = "label";
    static constexpr std::string_view kTextChild = "label/text";
    // Viewport point of a label whose racer is behind the camera: off screen.
    static constexpr float offScreen = -1.f;

    CharacterPosition();

    int GetPoolStartElementsCount() const override { return 12; }

    void Start() override;
    void Subscribe() override;
    void Unsubscribe() override;
    void OnDestroy() override;
    void LateUpdate() override;

    virtual void OnCharacterExitIdleState();
    virtual void OnCharacterEnterFinishState();
    virtual void OnCharacterEnterLoseState();
    virtual void Show();
    virtual void Hide();
    virtual void UpdateText();
    virtual void UpdatePosition();

    // Whether a show is waiting for its delay.
    bool isShowPending() const { return pendingShow_.IsActive(); }

    engine::ui::RectTransform* rectTransform = nullptr;
    Tavrin::Entities::Ref<Character> character;
    Tavrin::Entities::Text* text = nullptr;

  protected:
    // The first creation takes the template's parts; every creation hides a label made outside a
    // running race.
    void OnCreate() override;
    void OnDispose() override;

  private:
    void FindTemplateReferences();
    void CancelPendingShow();
    void LeaveRacer();
    // Its racer's machine is left through the object's whole life, even after the racer was handed
    // to another race, so no old racer keeps calling this label.
    Tavrin::Entities::LifetimeRef<Character> subscribedTo_;
    engine::ui::Canvas* canvas_ = nullptr;
    engine::tween::Sequence pendingShow_;
    Tavrin::Application::Panels::HudText shown_;
    bool referencesFound_ = false;
};

}  // namespace Tavrin::Application::Entities
