#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/data/field_table.h"
#include "engine/ui/pointer.h"
#include "framework/core/delegate.h"
#include "framework/entities/node.h"

namespace engine::ui {
class Graphic;
}

namespace Tavrin::Entities {

// The framework's pointer button: press tint, sprite swaps, scale pulses and a content offset,
// and the framework events ButtonDown, ButtonUp and ButtonClicked. Pointer calls come from the
// canvas's event system; a button that is not interactable only tracks whether it is held.
class Button : public Node, public engine::ui::PointerHandler {
  public:
    // Sprites shown per pointer phase; each may be empty. onEnabled is also the current sprite.
    struct ButtonSprites {
        std::shared_ptr<engine::render::Sprite> onPointerEnter, onPointerExit, onPointerDown, onPointerUp,
            onPointerClick, onSelect, onDisabled, onEnabled;
    };
    // A uniform scale pulse; scale 0 means none for that phase.
    struct ButtonScaleParameter {
        float scale = 0.f;
        float time = 0.f;  // seconds
        static const engine::data::FieldTable<ButtonScaleParameter>& Fields();
    };
    struct ButtonScale {
        ButtonScaleParameter onPointerEnter, onPointerExit, onPointerDown, onPointerUp, onPointerClick,
            onSelect;
        static const engine::data::FieldTable<ButtonScale>& Fields();
    };

    // What a template stores; sprites by resource path ("" for none).
    struct Values {
        bool disableStaticHandlers = false;
        bool interactable = true;
        glm::vec4 normalColor{1.f};
        glm::vec4 pressedColor{1.f};
        float fadeDuration = 0.1f;
        bool isDependentContent = true;
        glm::vec3 contentOffset{0.f};
        ButtonScale buttonScale;
        std::string spriteEnter, spriteExit, spriteDown, spriteUp, spriteClick, spriteSelect, spriteDisabled,
            spriteEnabled;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    Button();

    // Raises none of the three framework events when true.
    bool disableStaticHandlers = false;
    // Reacts to the pointer only while true.
    bool interactable = true;
    // Tinted on press and release; the graphic on the button's own object unless set.
    engine::ui::Graphic* targetGraphic = nullptr;
    glm::vec4 normalColor{1.f};
    glm::vec4 pressedColor{1.f};
    // Seconds of the tint change, on unscaled time.
    float fadeDuration = 0.1f;
    // The direct children move by contentOffset (local) while pressed.
    bool isDependentContent = true;
    glm::vec3 contentOffset{0.f};
    ButtonSprites buttonSprites;
    ButtonScale buttonScale;
    // Callbacks of the template's owner, run on the pointer phases.
    Delegate<> pointerClick, pointerUp, pointerDown, pointerMove;

    // Held: from the press on the button until the release.
    bool active() const { return active_; }
    // Shown pressed.
    bool isPressed() const { return isPressed_; }
    bool isContentMoved() const { return isContentMoved_; }

    // Interactions
    virtual void EnableInteractions();
    virtual void DisableInteractions();
    virtual void SetInteractions(bool value);
    virtual bool IsInteractable() const { return interactable; }
    // OnPointerMove when interactable.
    void OnMove();
    // Keeps the sprite as the current one and shows it.
    using Node::SetSprite;
    void SetSprite(std::shared_ptr<engine::render::Sprite> sprite) override;

    // Pointer calls of the event system (the event records are not read).
    void OnPointerDown(const engine::ui::PointerEventData&) override;
    void OnPointerUp(const engine::ui::PointerEventData&) override;
    void OnPointerClick(const engine::ui::PointerEventData&) override;
    void OnPointerEnter(const engine::ui::PointerEventData&) override;
    void OnPointerExit(const engine::ui::PointerEventData&) override;
    // Selection has no source here; kept for subclasses that select by code.
    virtual void OnSelect(const engine::ui::PointerEventData&);

    void Awake() override;
    // While held and interactable: the pointerMove callbacks, every frame.
    void Update() override;
    // Losing focus while pressed drops the press look at once.
    void OnApplicationFocus(bool hasFocus) override;

  protected:
    void OnCreate() override { active_ = false; }
    void OnDispose() override {}

    virtual void OnPointerEnter();
    virtual void OnPointerExit();
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnPointerClick();
    virtual void OnPointerMove();
    virtual void OnSelect() {}
    virtual void OnPointerEnterSprites() { ShowIfSet(buttonSprites.onPointerEnter); }
    virtual void OnPointerExitSprites() { ShowOrCurrent(buttonSprites.onPointerExit); }
    virtual void OnPointerDownSprites() { ShowIfSet(buttonSprites.onPointerDown); }
    virtual void OnPointerUpSprites() { ShowOrCurrent(buttonSprites.onPointerUp); }
    virtual void OnPointerClickSprites() { ShowIfSet(buttonSprites.onPointerClick); }
    virtual void OnSelectSprites() { ShowIfSet(buttonSprites.onSelect); }
    virtual void OnPointerEnterScale() { Pulse(buttonScale.onPointerEnter); }
    virtual void OnPointerExitScale() { Pulse(buttonScale.onPointerExit); }
    virtual void OnPointerDownScale() { Pulse(buttonScale.onPointerDown); }
    virtual void OnPointerUpScale() { Pulse(buttonScale.onPointerUp); }
    virtual void OnPointerClickScale() { Pulse(buttonScale.onPointerClick); }
    virtual void OnSelectScale() { Pulse(buttonScale.onSelect); }
    virtual void OnInteractionsEnable();
    virtual void OnInteractionsDisable();

  private:
    void ShowIfSet(const std::shared_ptr<engine::render::Sprite>& sprite);
    void ShowOrCurrent(const std::shared_ptr<engine::render::Sprite>& sprite);
    void Pulse(const ButtonScaleParameter& parameter);
    void Tint(const glm::vec4& colour, float duration);
    void MoveContent(float direction);
    void MoveContentBack();

    bool active_ = false;
    bool isPressed_ = false;
    bool isContentMoved_ = false;
};

}  // namespace Tavrin::Entities
