/*
 * Turns pointer calls into a button's look and events. A call enters through the overload taking
 * an event record, which updates the held and pressed flags where needed and checks interactable,
 * then passes to the virtual overload without arguments for callbacks, sprites, scale and content
 * offset; a framework event, where there is one, comes last. Phase sprites go through SetSprite,
 * which records them in buttonSprites.onEnabled, so that field is both a template value and
 * running state.
 */
#include "framework/entities/button.h"

#include "engine/assets/asset_store.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/events.h"

namespace Tavrin::Entities {

// Built on the first call and kept to the end of the program, so callers may hold the reference.
// Renaming a member does not rename its key.
const engine::data::FieldTable<Button::ButtonScaleParameter>& Button::ButtonScaleParameter::Fields() {
    static const engine::data::FieldTable<ButtonScaleParameter> table{{"scale", &ButtonScaleParameter::scale},
                                                                      {"time", &ButtonScaleParameter::time}};
    return table;
}

const engine::data::FieldTable<Button::ButtonScale>& Button::ButtonScale::Fields() {
    static const engine::data::FieldTable<ButtonScale> table{
        {"onPointerEnter", &ButtonScale::onPointerEnter}, {"onPointerExit", &ButtonScale::onPointerExit},
        {"onPointerDown", &ButtonScale::onPointerDown},   {"onPointerUp", &ButtonScale::onPointerUp},
        {"onPointerClick", &ButtonScale::onPointerClick}, {"onSelect", &ButtonScale::onSelect}};
    return table;
}

const engine::data::FieldTable<Button::Values>& Button::Values::Fields() {
    static const engine::data::FieldTable<Values> table{
        {"disableStaticHandlers", &Values::disableStaticHandlers},
        {"interactable", &Values::interactable},
        {"normalColor", &Values::normalColor},
        {"pressedColor", &Values::pressedColor},
        {"fadeDuration", &Values::fadeDuration},
        {"isDependentContent", &Values::isDependentContent},
        {"contentOffset", &Values::contentOffset},
        {"buttonScale", &Values::buttonScale},
        {"spriteEnter", &Values::spriteEnter},
        {"spriteExit", &Values::spriteExit},
        {"spriteDown", &Values::spriteDown},
        {"spriteUp", &Values::spriteUp},
        {"spriteClick", &Values::spriteClick},
        {"spriteSelect", &Values::spriteSelect},
        {"spriteDisabled", &Values::spriteDisabled},
        {"spriteEnabled", &Values::spriteEnabled}};
    return table;
}

namespace {

std::shared_ptr<engine::render::Sprite> LoadSprite(const std::string& path) {
    if (path.empty()) return nullptr;
    return engine::assets::AssetStore::Main().Load<engine::render::Sprite>(path);
}

}  // namespace

// Only stores the values: the shown sprite and tint stay as they are until a later call, such as
// SetInteractions or a press, applies them.
void Button::ApplyValues(const Values& values) {
    disableStaticHandlers = values.disableStaticHandlers;
    interactable = values.interactable;
    normalColor = values.normalColor;
    pressedColor = values.pressedColor;
    fadeDuration = values.fadeDuration;
    isDependentContent = values.isDependentContent;
    contentOffset = values.contentOffset;
    buttonScale = values.buttonScale;
    buttonSprites.onPointerEnter = LoadSprite(values.spriteEnter);
    buttonSprites.onPointerExit = LoadSprite(values.spriteExit);
    buttonSprites.onPointerDown = LoadSprite(values.spriteDown);
    buttonSprites.onPointerUp = LoadSprite(values.spriteUp);
    buttonSprites.onPointerClick = LoadSprite(values.spriteClick);
    buttonSprites.onSelect = LoadSprite(values.spriteSelect);
    buttonSprites.onDisabled = LoadSprite(values.spriteDisabled);
    buttonSprites.onEnabled = LoadSprite(values.spriteEnabled);
}

Button::Button() {
    Wants(engine::kUpdate | engine::kApplicationEvents);
}

void Button::Awake() {
    Node::Awake();
    // A graphic assigned before Awake wins. Without any, the pointer stays null and Tint does
    // nothing.
    if (!targetGraphic) targetGraphic = GetComponent<engine::ui::Graphic>();
}

void Button::OnPointerDown(const engine::ui::PointerEventData&) {
    // Set before the interactable check, so a button enabled in mid-hold gets pointerMove calls
    // from its next Update.
    active_ = true;
    if (!interactable) return;
    isPressed_ = true;
    Tint(pressedColor, fadeDuration);
    OnPointerDown();
    if (!disableStaticHandlers) Events::ButtonDown.Call();
}

void Button::OnPointerUp(const engine::ui::PointerEventData&) {
    // Cleared even when not interactable, or a button disabled during a hold would still count as
    // held after the release.
    active_ = false;
    if (!interactable) return;
    isPressed_ = false;
    Tint(normalColor, fadeDuration);
    OnPointerUp();
    if (!disableStaticHandlers) Events::ButtonUp.Call();
}

void Button::OnPointerClick(const engine::ui::PointerEventData&) {
    if (!interactable) return;
    OnPointerClick();
    if (!disableStaticHandlers) Events::ButtonClicked.Call();
}

void Button::OnPointerEnter(const engine::ui::PointerEventData&) {
    if (active_ && interactable) OnPointerEnter();
}

void Button::OnPointerExit(const engine::ui::PointerEventData&) {
    if (!active_ || !interactable) return;
    // active_ stays set, so dragging back in reaches OnPointerEnter, and Update keeps raising
    // pointerMove while the pointer is outside.
    isPressed_ = false;
    OnPointerExit();
}

void Button::OnSelect(const engine::ui::PointerEventData&) {
    if (interactable) OnSelect();
}

void Button::Update() {
    if (active_ && interactable) OnPointerMove();
}

void Button::OnMove() {
    if (interactable) OnPointerMove();
}

void Button::OnApplicationFocus(bool hasFocus) {
    if (hasFocus || !isPressed_) return;
    Tint(normalColor, 0.f);
    // The pulse is stopped before the scale is set; a running one would overwrite the 1.
    StopTween(buttonAnimationName, false);
    SetScale(1.f);
    isPressed_ = false;
}

void Button::OnPointerDown() {
    pointerDown.Invoke();
    OnPointerDownSprites();
    OnPointerDownScale();
    if (isDependentContent) MoveContent(1.f);
}

void Button::OnPointerUp() {
    pointerUp.Invoke();
    OnPointerUpSprites();
    OnPointerUpScale();
    MoveContentBack();
}

void Button::OnPointerClick() {
    pointerClick.Invoke();
    OnPointerClickSprites();
    OnPointerClickScale();
}

void Button::OnPointerEnter() {
    OnPointerEnterSprites();
    OnPointerEnterScale();
}

void Button::OnPointerExit() {
    OnPointerExitSprites();
    OnPointerExitScale();
    MoveContentBack();
}

void Button::OnPointerMove() {
    pointerMove.Invoke();
}

void Button::SetSprite(std::shared_ptr<engine::render::Sprite> sprite) {
    // Copied before the move below empties the parameter. Phase sprites pass through here too, so
    // onEnabled follows the last one shown.
    buttonSprites.onEnabled = sprite;
    Node::SetSprite(std::move(sprite));
}

void Button::EnableInteractions() {
    // Set here as well as in the hook, so an override of the hook that skips the base still leaves
    // the flag right.
    interactable = true;
    OnInteractionsEnable();
}

void Button::DisableInteractions() {
    interactable = false;
    OnInteractionsDisable();
}

void Button::SetInteractions(bool value) {
    // Runs the hooks directly, so a subclass's overrides of EnableInteractions and
    // DisableInteractions are not reached from here.
    interactable = value;
    if (value)
        OnInteractionsEnable();
    else
        OnInteractionsDisable();
}

void Button::OnInteractionsEnable() {
    if (buttonSprites.onEnabled) SetSprite(buttonSprites.onEnabled);
    interactable = true;
}

void Button::OnInteractionsDisable() {
    // Shown without becoming the current sprite, so enabling brings the current one back.
    if (buttonSprites.onDisabled) Node::SetSprite(buttonSprites.onDisabled);
    interactable = false;
}

void Button::ShowIfSet(const std::shared_ptr<engine::render::Sprite>& sprite) {
    if (sprite) SetSprite(sprite);
}

void Button::ShowOrCurrent(const std::shared_ptr<engine::render::Sprite>& sprite) {
    if (sprite)
        SetSprite(sprite);
    else if (buttonSprites.onEnabled)
        SetSprite(buttonSprites.onEnabled);
}

void Button::Pulse(const ButtonScaleParameter& parameter) {
    // Returns before StopTween, so a phase without a pulse lets a running one go on.
    if (parameter.scale == 0.f) return;
    StopTween(buttonAnimationName, false);
    Sequence({Name(buttonAnimationName), Scale(parameter.time, parameter.scale)});
}

void Button::Tint(const glm::vec4& colour, float duration) {
    if (targetGraphic) targetGraphic->CrossFadeColor(colour, duration, true, true);
}

void Button::MoveContent(float direction) {
    // With contentOffset (0, -4, 0), direction 1 adds -4 to each direct child's y and direction -1
    // adds 4 again. The offset and the set of children must stay the same between the two moves
    // for positions to come back.
    const glm::vec3 offset = contentOffset * direction;
    for (engine::SceneObject* child : object().children()) {
        // UI children sit at their anchored position; moving the transform alone would not show.
        if (auto* rect = child->GetComponent<engine::ui::RectTransform>())
            rect->SetAnchoredPosition3D(rect->anchoredPosition3D() + offset);
        else
            child->transform().SetLocalPosition(child->transform().localPosition() + offset);
    }
    isContentMoved_ = direction > 0.f;
}

void Button::MoveContentBack() {
    // Both exit and release come here, and the flag lets only the first move the children: press,
    // exit, release gives one shift and one return.
    if (isDependentContent && isContentMoved_) MoveContent(-1.f);
}

}  // namespace Tavrin::Entities
