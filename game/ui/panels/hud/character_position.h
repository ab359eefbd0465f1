#pragma once

#include <string_view>

#include <glm/vec4.hpp>

#include "engine/tween/sequence.h"
#include "framework/core/connections.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/ref.h"
#include "game/ui/panels/hud/hud_text.h"
#include "game/world/entities/element.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class RectTransform;
}  // namespace engine::ui
namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Entities {

class Character;

// The race position floating over a bot: a pooled label under its racer, on a canvas of its own
// drawn by the race camera (so under the interface, which that camera's stack draws after it), its
// rectangle anchored at the racer's viewport point every frame. A shown label stands only where its
// racer is in sight: in front of the camera and in view, nearer than maxDistance and not behind the
// ground; of two that would overlap on the screen, the nearer racer's stays.
//
//   character.position [CharacterPosition, Canvas, CanvasGroup]
//     label [RectTransform, Image]     anchored at the racer
//       text [Text]                    "{0}{1}"
class CharacterPosition : public Element, public Tavrin::Entities::IPoolable {
  public:
    ~CharacterPosition() override;

    // Seconds after its racer starts racing before the label shows.
    static constexpr float showDelay = 3.f;
    static constexpr std::string_view kLabelChild = "label";
    static constexpr std::string_view kTextChild = "label/text";
    // Viewport point of a label whose racer is behind the camera: off screen.
    static constexpr float offScreen = -1.f;
    // Farther from the race camera than this (units) a racer is a speck: no label over it.
    static constexpr float maxDistance = 120.f;
    // Where on the racer the sight line from the camera ends, above its position.
    static constexpr float sightHeight = 0.5f;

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
    // Shown and drawn this frame: its racer in sight and no nearer racer's label in the way.
    bool isDrawn() const;

    // Every shown label follows its racer; where two would overlap the nearer racer's stays. Run
    // once a frame, by the first shown label whose late step comes.
    static void LayOutShownLabels();

    engine::ui::RectTransform* rectTransform = nullptr;
    Tavrin::Entities::Ref<Character> character;
    Tavrin::Entities::Text* text = nullptr;

  protected:
    // The first creation takes the template's parts; every creation hides a label made outside a
    // running race.
    void OnCreate() override;
    void OnDispose() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void FindTemplateReferences();
    void CancelPendingShow();
    void LeaveRacer();
    // Where the label would stand on the canvas (canvas units: min x, min y, max x, max y).
    glm::vec4 CanvasBox() const;
    void Draw(bool drawn);
    // Its racer's machine is left through the object's whole life, even after the racer was handed
    // to another race, so no old racer keeps calling this label.
    Tavrin::Entities::LifetimeRef<Character> subscribedTo_;
    // subscribedTo_'s state changes.
    Connections racerStates_;
    engine::ui::Canvas* canvas_ = nullptr;
    engine::ui::CanvasGroup* group_ = nullptr;
    engine::tween::Sequence pendingShow_;
    Tavrin::Application::Panels::HudText shown_;
    bool referencesFound_ = false;
    bool inSight_ = false;
    float distance_ = 0.f;  // from the race camera, this frame
    glm::vec4 box_{0.f};    // CanvasBox() as laid out this frame
};

}  // namespace Tavrin::Application::Entities
