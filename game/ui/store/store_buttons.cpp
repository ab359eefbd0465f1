/*
 * Builds and drives the store's two rows of indicators: the page dots and the tab buttons. Each
 * panel takes its elements from the pool of their class, parents them to itself and spreads them
 * around its centre, and must be initialized before it can mark the current page or tab. A tap
 * travels from the button to its panel and on to the store's ShowTab, which comes back through
 * TabSwitched to update the looks. Elements remember whether they are activated, so only a real
 * change is animated.
 */
#include "game/ui/store/store_buttons.h"

#include <spdlog/spdlog.h>

#include <glm/common.hpp>

#include "engine/render/sprite.h"
#include "framework/entities/text.h"
#include "framework/managers/pools_manager.h"
#include "framework/pools/pool.h"
#include "framework/templates/children.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/store/store.h"

namespace Tavrin::Application::Items {

using Tavrin::Entities::Node;
using Tavrin::Managers::PoolsManager;

namespace {

// Slot i of count spread `indent` apart around the middle; real division, so an even count is
// centred too.
float Spread(float indent, int i, int count) {
    // With indent 40, three slots land at -40, 0 and 40, and four at -60, -20, 20 and 60. A single
    // slot sits at 0.
    return indent * (static_cast<float>(i) - static_cast<float>(count - 1) / 2.f);
}

}  // namespace

// ---- StorePagePointer ------------------------------------------------------------------------

const engine::data::FieldTable<StorePagePointer::Values>& StorePagePointer::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"activeColor", &Values::activeColor},
                                                        {"inactiveColor", &Values::inactiveColor}};
    return table;
}

void StorePagePointer::ApplyValues(const Values& values) {
    activeColor = values.activeColor;
    inactiveColor = values.inactiveColor;
}

void StorePagePointer::OnCreate() {
    Node::OnCreate();
    // The flag and the look are reset together, because SetActivation compares against the flag to
    // decide whether to animate.
    isActivated = false;
    Look(0.f);
}

// Blends between the two states: v = 0 gives the inactive colour at scale 1, v = 1 the active
// colour at finishScale, and 0.5 lies halfway in both.
void StorePagePointer::Look(float v) {
    SetColor(glm::mix(inactiveColor, activeColor, v));
    const float scale = glm::mix(1.f, finishScale, v);
    SetScale(scale, scale);
}

void StorePagePointer::SetActivation(bool on, bool instant) {
    // Must be worked out before isActivated is overwritten on the next line, or no change would
    // ever be seen.
    const bool animate = on != isActivated && !instant;
    isActivated = on;
    StopTweens();
    const float from = on ? 0.f : 1.f;
    const float to = on ? 1.f : 0.f;
    // A dot that is not active in the hierarchy takes its final look at once instead of relying on
    // a tween.
    if (!animate || !object().activeInHierarchy()) {
        Look(to);
        return;
    }
    // The animation starts from the full opposite look, so a dot interrupted halfway jumps there
    // first instead of continuing from where it was.
    Look(from);
    Sequence({Value(animationTime, from, to, [this](float v) { Look(v); })});
}

// ---- StorePagePointersPanel ------------------------------------------------------------------

const engine::data::FieldTable<StorePagePointersPanel::Values>& StorePagePointersPanel::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"pointersIndent", &Values::pointersIndent}};
    return table;
}

void StorePagePointersPanel::Initialize(int pageCount) {
    // Emptied before the pool lookup, so a missing template leaves an empty list, on which
    // PageSwitched does nothing, rather than pointers to earlier dots.
    pointers.clear();
    Pool* pool = PoolsManager::Find(typeid(StorePagePointer));
    if (pool == nullptr) {
        spdlog::error("There is no template of class <b>StorePagePointer</b>; the store shows no page dots.");
        return;
    }
    pool->Clear();
    for (int i = 0; i < pageCount; ++i) {
        // The dot is parented through the callback given to Create. The cast below relies on the
        // pool having been looked up by StorePagePointer's own type.
        auto place = [this](Node& dot) { dot.SetParent(this, false); };
        pointers.push_back(&static_cast<StorePagePointer&>(pool->Create(place)));
    }
    SortPointers();
}

void StorePagePointersPanel::SortPointers() {
    const int count = static_cast<int>(pointers.size());
    for (int i = 0; i < count; ++i)
        pointers[static_cast<std::size_t>(i)]->SetLocalPosition(Spread(pointersIndent, i, count), 0.f);
}

// Visits every dot, so the old page's dot switches off in the same pass as the new one switches
// on. An index outside the row switches them all off.
void StorePagePointersPanel::PageSwitched(int currentPage, bool instant) {
    for (std::size_t i = 0; i < pointers.size(); ++i)
        pointers[i]->SetActivation(static_cast<int>(i) == currentPage, instant);
}

// ---- StoreTabButton --------------------------------------------------------------------------

const engine::data::FieldTable<StoreTabButton::Values>& StoreTabButton::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"button", &Values::button},
                                                        {"activeColor", &Values::activeColor},
                                                        {"inactiveColor", &Values::inactiveColor},
                                                        {"activeTextColor", &Values::activeTextColor},
                                                        {"inactiveTextColor", &Values::inactiveTextColor}};
    return table;
}

void StoreTabButton::ApplyValues(const Values& values) {
    Button::ApplyValues(values.button);
    activeColor = values.activeColor;
    inactiveColor = values.inactiveColor;
    activeTextColor = values.activeTextColor;
    inactiveTextColor = values.inactiveTextColor;
}

const Templates::Children<StoreTabButton>& StoreTabButton::ChildTable() {
    using C = Templates::Children<StoreTabButton>;
    static const C table{C::Required("background", &StoreTabButton::background)};
    return table;
}

void StoreTabButton::OnCreate() {
    Button::OnCreate();
    isActivated = false;
    // Drops the link to a panel; Initialize sets it again after creating the button, and until
    // then a click goes no further than Button.
    buttonsPanel = nullptr;
    Look(false, 0.f);
}

// Applies one state to the background and the face, either at once or over `time`. A time of 0 or
// a button not active in the hierarchy means at once. Running tweens are stopped first in both
// cases, so an older animation cannot overwrite the new look.
void StoreTabButton::Look(bool on, float time) {
    Node& face = Face();
    const glm::vec4 colour = on ? activeColor : inactiveColor;
    const glm::vec4 faceColour = on ? activeTextColor : inactiveTextColor;
    const float scaleY = on ? kActiveScaleY : 1.f;
    const bool instant = time <= 0.f || !object().activeInHierarchy();
    background->StopTweens();
    if (instant) {
        background->SetScale(1.f, scaleY);
        background->SetColor(colour);
    } else {
        // Scale and colour go into separate sequences so that they run side by side; steps in one
        // sequence would follow each other.
        background->Sequence({background->Scale(time, 1.f, scaleY)});
        background->Sequence({background->Color(time, colour)});
    }
    face.StopTweens();
    if (instant)
        face.SetColor(faceColour);
    else
        face.Sequence({face.Color(time, faceColour)});
}

void StoreTabButton::ActivateButton() {
    Look(true, 0.f);
}

void StoreTabButton::DeactivateButton() {
    Look(false, 0.f);
}

void StoreTabButton::ActivateButtonWithAnimation() {
    Look(true, animationTime);
}

void StoreTabButton::DeactivateButtonWithAnimation() {
    Look(false, animationTime);
}

// A changed state is animated, while a repeated one is reapplied instantly, which also ends an
// animation still under way. The flag is updated last because the comparison needs the old value.
void StoreTabButton::SetActivation(bool on) {
    if (on != isActivated) {
        if (on)
            ActivateButtonWithAnimation();
        else
            DeactivateButtonWithAnimation();
    } else if (on) {
        ActivateButton();
    } else {
        DeactivateButton();
    }
    isActivated = on;
}

void StoreTabButton::OnPointerClick() {
    Button::OnPointerClick();
    if (buttonsPanel != nullptr) buttonsPanel->OnTabButtonClicked(*this);
}

const Templates::Children<StoreTabButtonWithIcon>& StoreTabButtonWithIcon::ChildTable() {
    using C = Templates::Children<StoreTabButtonWithIcon>;
    static const C table{StoreTabButton::ChildTable(), {C::Required("icon", &StoreTabButtonWithIcon::icon)}};
    return table;
}

// Content that holds no sprite, or a null one, leaves the icon from the template in place.
void StoreTabButtonWithIcon::Init(const TabButtonContent& content) {
    if (const auto* sprite = std::get_if<std::shared_ptr<engine::render::Sprite>>(&content);
        sprite && *sprite)
        icon->SetSprite(*sprite);
}

const Templates::Children<StoreTabButtonWithName>& StoreTabButtonWithName::ChildTable() {
    using C = Templates::Children<StoreTabButtonWithName>;
    static const C table{StoreTabButton::ChildTable(),
                         {C::Required("tabName", &StoreTabButtonWithName::tabName)}};
    return table;
}

// Unlike the icon button, this one replaces its text even when the content holds no string, so no
// earlier name remains.
void StoreTabButtonWithName::Init(const TabButtonContent& content) {
    const auto* name = std::get_if<std::string>(&content);
    tabName->SetText(name != nullptr ? std::string_view(*name) : std::string_view());
}

// Makes Look recolour the label, so the text colours apply to the tab's name.
Node& StoreTabButtonWithName::Face() {
    return *tabName;
}

// ---- StoreTabButtonsPanel --------------------------------------------------------------------

const engine::data::FieldTable<StoreTabButtonsPanel::Values>& StoreTabButtonsPanel::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"buttonsIndent", &Values::buttonsIndent}};
    return table;
}

void StoreTabButtonsPanel::Initialize(const std::vector<BaseStoreTab*>& tabs) {
    buttons.clear();
    tabOfButton_.clear();
    Pool* icons = PoolsManager::Find(typeid(StoreTabButtonWithIcon));
    Pool* names = PoolsManager::Find(typeid(StoreTabButtonWithName));
    // Both pools are cleared before the loop; clearing one inside it would take away buttons just
    // made for earlier tabs.
    for (Pool* pool : {icons, names})
        if (pool != nullptr) pool->Clear();
    for (std::size_t t = 0; t < tabs.size(); ++t) {
        BaseStoreTab* tab = tabs[t];
        const TabButtonContent content = tab->GetObjectForTabButton();
        // A named tab gets a button that can show its name.
        Pool* pool = std::holds_alternative<std::string>(content) ? names : icons;
        if (pool == nullptr) {
            spdlog::error("There is no template of the tab button for store tab <b>{}</b>; it has no button.",
                          tab->GetName());
            // A skipped tab makes button positions differ from tab indexes, which is why
            // tabOfButton_ exists. If tab 0 of three is skipped, buttons 0 and 1 map to tabs 1 and
            // 2.
            continue;
        }
        auto place = [this](Node& button) { button.SetParent(this, false); };
        auto& button = static_cast<StoreTabButton&>(pool->Create(place));
        button.Init(content);
        button.buttonsPanel = this;
        buttons.push_back(&button);
        // Pushed together with the button, since both lists are read with the same index.
        tabOfButton_.push_back(static_cast<int>(t));
    }
    // Placed only after the loop because the spacing depends on the final number of buttons, which
    // skipped tabs reduce.
    SortPointers();
    storeParent = object().GetComponentInParent<Screens::BaseStore>();
}

void StoreTabButtonsPanel::SortPointers() {
    const int count = static_cast<int>(buttons.size());
    for (int i = 0; i < count; ++i)
        buttons[static_cast<std::size_t>(i)]->SetLocalPosition(Spread(buttonsIndent, i, count), 0.f);
}

void StoreTabButtonsPanel::OnTabButtonClicked(StoreTabButton& button) {
    // Without a BaseStore above the panel there is nothing to switch, so the tap has no effect.
    if (storeParent == nullptr) return;
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == &button) storeParent->ShowTab(tabOfButton_[i], false);
}

// Compares tab indexes rather than button positions, so the right button lights up even when some
// tabs have none. If the current tab has no button, all of them are switched off.
void StoreTabButtonsPanel::TabSwitched(int currentTab) {
    for (std::size_t i = 0; i < buttons.size(); ++i) buttons[i]->SetActivation(tabOfButton_[i] == currentTab);
}

}  // namespace Tavrin::Application::Items
