/*
 * Runs the chest room: a popup with a set of chest slots, a row of keys, two headers and the
 * buttons that leave the room or ask for more keys. A click on a closed slot goes through its
 * container to ChestElement::OnAction, which first switches the slot to its opened look and then
 * has the chest manager open and pay the chest. The keys, headers and buttons don't call one
 * another; they react to events and ask the chest manager how many keys and closed chests are
 * left. Entities::Chest is the 3D model inside a slot's preview, while Screens::Chest is the popup
 * itself.
 */
#include "game/ui/screens/chest/chest.h"
#include "game/ui/screens/chest/chest_button_more_keys.h"
#include "game/ui/screens/chest/chest_element.h"
#include "game/ui/screens/chest/chest_element_containers.h"
#include "game/ui/screens/chest/chest_headers.h"
#include "game/ui/screens/chest/chest_keys.h"
#include "game/ui/screens/chest/chest_preview_holder.h"

#include <string>

#include <spdlog/spdlog.h>

#include "engine/core/scene_object.h"
#include "engine/tween/ease.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/directors/director.h"
#include "framework/entities/text.h"
#include "framework/services/advertising.h"
#include "framework/templates/children.h"
#include "game/events.h"
#include "game/progression/economy/chest_manager.h"
#include "game/progression/items/items_manager.h"
#include "game/racers/managers/ads_manager.h"
#include "game/ui/controllers/ui_tweens.h"
#include "game/ui/previews/renderer_manager.h"
#include "game/ui/previews/renderer_preview.h"
#include "game/ui/screens/chest/chest_model.h"

namespace Tavrin::Application {
namespace {

using engine::tween::Ease;
using engine::tween::EaseParams;
using Tavrin::Entities::Node;

bool Live() {
    return Directors::Director::IsApplicationStartedAndReset();
}

// Fades out and shrinks to 0.8 with an elastic pull, then switches the node off.
void PopOut(Node& node, float time) {
    // The start values are read when the call is made, so the node leaves from whatever look it
    // has then. From fade 1 and scale 1, an eased t of 0.5 gives fade 0.5 and scale 0.9, and t = 1
    // gives 0 and 0.8. Just the x scale is read and SetScale gets one number, so the node is
    // expected to be scaled evenly.
    const float fade = node.GetFade();
    const float scale = node.GetScaleX();
    node.Sequence({node.Value(time, 0.f, 1.f,
                              [&node, fade, scale](float t) {
                                  node.SetFade(fade * (1.f - t));
                                  node.SetScale(scale + (0.8f - scale) * t);
                              })
                       .SetEase(Ease::InElastic, EaseParams::Elastic(0.f, 0.2f)),
                   node.Finish([&node] { node.Deactivate(); })});
}

// On, then popped in at `at` over `time`.
void ShowPopping(Node& node, float at, float time) {
    // A PopOut still under way would end by deactivating the node that is being shown here, so it
    // is stopped first.
    node.StopTweens();
    node.Activate();
    Controllers::PopIn(node, at, time);
}

}  // namespace
}  // namespace Tavrin::Application

namespace Tavrin::Application::Entities {
namespace {

using engine::tween::Ease;
using engine::tween::EaseParams;
using Managers::ChestManager;
using Managers::RendererManager;
using Tavrin::Entities::Node;

using ElementEntry = StateEntry<ChestElement::ChestElementState>;
// Init, ChangeState and the comparisons with currentStateName() reach these states by name string,
// so renaming a state means changing those strings too.
constexpr ElementEntry kElementStates[] = {
    ElementEntry::Of<ChestElement::Close>(), ElementEntry::Of<ChestElement::OpenWithCurrency>(),
    ElementEntry::Of<ChestElement::OpenWithCurrencyBest>(), ElementEntry::Of<ChestElement::OpenWithItem>()};

using KeyEntry = StateEntry<ChestKeysHolderElement::KeyState>;
constexpr KeyEntry kKeyStates[] = {KeyEntry::Of<ChestKeysHolderElement::Active>(),
                                   KeyEntry::Of<ChestKeysHolderElement::Inactive>()};

}  // namespace

// ---- Prize decoration ---------------------------------------------------------------------------

const Templates::Children<ChestPreviewHolder>& ChestPreviewHolder::ChildTable() {
    using C = Templates::Children<ChestPreviewHolder>;
    static const C table{C::Required("decorationLights", &ChestPreviewHolder::decorationLights),
                         C::Required("decorationStart", &ChestPreviewHolder::decorationStart)};
    return table;
}

void ChestPreviewHolder::Awake() {
    Node::Awake();
}

void ChestPreviewHolder::OnEnable() {
    Node::OnEnable();
    Node& lights = *decorationLights;
    // The two sequences below loop without end. Without this stop each enabling would add another
    // pair on top, and the fade is set back to 1 because the stop may catch it halfway to 0.7.
    lights.StopTweens();
    lights.SetFade(1.f);
    // Incremental rounds build on each other, 50, 100, 150 and so on, so the lights keep turning
    // and don't jump back every second.
    lights.Sequence({lights.RotateByLocal(1.f, 50.f), lights.Loops(engine::tween::LoopType::Incremental)});
    // One round takes 2 s and ends at the fade it began with, 1 to 0.7 to 1, so the repeat shows
    // no step. It is a sequence of its own because the rotation has a 1 s round.
    lights.Sequence({lights.Fade(1.f, 0.7f).SetEase(Ease::InOutCubic),
                     lights.Fade(1.f, 1.f).SetEase(Ease::InOutCubic), lights.Loops()});
}

// ---- Containers ---------------------------------------------------------------------------------

void ChestElementContainer::Awake() {
    Node::Awake();
    // Climbs to the nearest ancestor that carries a ChestElement and stops there. With none up to
    // the root, element stays null, which is why the containers that use it test it first.
    for (engine::SceneObject* up = object().parent(); up != nullptr && element == nullptr; up = up->parent())
        element = up->GetComponent<ChestElement>();
}

const Templates::Children<ChestElementContainerClose>& ChestElementContainerClose::ChildTable() {
    using C = Templates::Children<ChestElementContainerClose>;
    static const C table{C::Required("background", &ChestElementContainerClose::background)};
    return table;
}

void ChestElementContainerClose::Awake() {
    ChestElementContainer::Awake();
    // The base Awake must have run by now, since it finds the element. From here a click on the
    // background reaches the slot's OnAction.
    if (element != nullptr) background->pointerClick += Bind<&ChestElement::OnAction>(element);
}

const Templates::Children<ChestElementContainerOpenWithCurrency>&
ChestElementContainerOpenWithCurrency::ChildTable() {
    using C = Templates::Children<ChestElementContainerOpenWithCurrency>;
    static const C table{C::Required("text", &ChestElementContainerOpenWithCurrency::text),
                         C::Required("icon", &ChestElementContainerOpenWithCurrency::icon)};
    return table;
}

void ChestElementContainerOpenWithCurrency::Awake() {
    ChestElementContainer::Awake();
}

void ChestElementContainerOpenWithCurrency::OnEnable() {
    ChestElementContainer::OnEnable();
    // OnAction writes openedCurrency before it changes the state, and the state change is what
    // switches this container on, so the amount read below belongs to the chest being opened.
    if (element == nullptr || !Live()) return;
    // Shows what the opening pays; the chest manager pays it with the key.
    text->SetText(std::to_string(element->openedCurrency));
    // Scale 0 keeps the amount out of sight for the 0.8 s delay; it then grows for 0.5 s and
    // stands at full size after 1.3 s.
    StopTweens();
    SetScale(0.f);
    Sequence({Delay(0.8f), Scale(0.5f, 1.f).SetEase(Ease::InOutSine)});
}

const Templates::Children<ChestElementContainerOpenWithItem>&
ChestElementContainerOpenWithItem::ChildTable() {
    using C = Templates::Children<ChestElementContainerOpenWithItem>;
    static const C table{C::Required("preview", &ChestElementContainerOpenWithItem::preview)};
    return table;
}

void ChestElementContainerOpenWithItem::Awake() {
    ChestElementContainer::Awake();
}

void ChestElementContainerOpenWithItem::OnEnable() {
    ChestElementContainer::OnEnable();
    if (!Live()) return;
    // Chosen now, before the opening unlocks it: the preview shows the skin this chest gives.
    const Items::DriverSkin* skin =
        ChestManager::IsBaseBestRewardAvailable() ? &Managers::ItemsManager::GetNextDriverSkin() : nullptr;
    RendererPreview* target = preview;
    // RenderWithDelegate drops the delegate at the next disabling, so a skin chosen for one
    // showing is not reused in a later one. A null skin means the base best reward is gone, and
    // the chest top is drawn instead.
    preview->RenderWithDelegate([target, skin] {
        return skin != nullptr ? RendererManager::RenderUnlock<Items::DriverSkin>(target->GetTexture(), *skin)
                               : RendererManager::RenderChestTop(target->GetTexture());
    });
}

// ---- Slot ---------------------------------------------------------------------------------------

ChestElement::ChestElement() = default;
ChestElement::~ChestElement() = default;

// The machine is built on first use with this slot as its host. currentStateName reads states_
// directly and so never builds it.
ChestElement::Machine& ChestElement::states() {
    if (!states_)
        states_ = std::make_unique<Machine>(this, StateTables<ChestElementState>{},
                                            StateTables<ChestElementState>{kElementStates});
    return *states_;
}

std::string_view ChestElement::currentStateName() const {
    // A slot that was not set up yet reports an empty name. It matches no state, so OnAction and
    // the room's idle animation pass over such a slot.
    if (!states_ || states_->currentState() == nullptr) return {};
    return states_->currentStateName();
}

Chest* ChestElement::GetChestModel() const {
    // Looked up anew on each call because the preview replaces its renderer whenever it renders
    // again. Null is an ordinary answer while nothing is rendered, so callers must test it.
    if (preview->GetRenderer() == nullptr) return nullptr;
    return dynamic_cast<Chest*>(preview->GetRenderer()->GetElement());
}

const Templates::Children<ChestElement>& ChestElement::ChildTable() {
    using C = Templates::Children<ChestElement>;
    static const C table{C::Required("preview", &ChestElement::preview),
                         C::Required("previewHolder", &ChestElement::previewHolder),
                         C::Required("close", &ChestElement::containerClose),
                         C::Required("currency", &ChestElement::containerOpenWithCurrency),
                         C::Required("item", &ChestElement::containerOpenWithItem)};
    return table;
}

void ChestElement::OnEnable() {
    Node::OnEnable();
    if (!Live()) return;
    // Switched off by hand because SwitchContainer only knows runningContainer. With that set to
    // null, a container left on from an earlier opening would stay visible beside the closed one.
    for (Node* container : {static_cast<Node*>(containerClose), static_cast<Node*>(containerOpenWithCurrency),
                            static_cast<Node*>(containerOpenWithItem)})
        container->Deactivate();
    runningContainer = nullptr;
    previewHolder->Deactivate();
    // Comes after the reset above: entering Close switches containerClose on and makes it the
    // running container.
    states().Init("Close");
    // Must come before RenderWithDelegate, which draws at once only if the preview is active and
    // enabled.
    preview->Activate();
    RendererPreview* target = preview;
    preview->RenderWithDelegate([target] { return RendererManager::RenderChestItem(target->GetTexture()); });
    // One after another: slot i comes at 0.1 s × i.
    StopTweens();
    // The slots must be the first children of their parent for the count to start at 0; the fourth
    // slot, index 3, appears after 0.3 s.
    const float at = 0.1f * static_cast<float>(object().siblingIndex());
    // The first step hides the model at the start of the wait. If there was no model yet at that
    // moment, the second step puts it into Hidden itself, so that Normal is still reached from
    // Hidden. Both steps look the model up again, as it may have appeared or gone in between.
    Sequence({Delay(0.f,
                    [this] {
                        if (Chest* model = GetChestModel()) model->states().Init("Hidden");
                    }),
              Delay(at, [this] {
                  Chest* model = GetChestModel();
                  if (model == nullptr) return;
                  if (model->currentStateName().empty()) model->states().Init("Hidden");
                  model->states().ChangeState("Normal");
              })});
}

void ChestElement::OnAction() {
    // Only a closed chest opens; an opened one stays as it is.
    if (currentStateName() != "Close") return;
    // The model may be missing, for example when nothing is rendered yet. The chest still opens
    // then, just without its clip.
    Chest* model = GetChestModel();
    if (ChestManager::HaveKeys()) {
        if (model != nullptr) {
            // An idle clip may be running, started by the room's PlayIdle, so it is stopped before
            // the unlocking starts.
            model->Stop();
            model->Play(Chest::clipUnlock);
        }
        // Close::OnEnter turns these interactions on again when the slot is next set up.
        containerClose->background->DisableInteractions();
        // Type, reward and amount are all asked for before OpenChestAndPay, while the manager
        // still stands at this chest. A Best chest gives the item if the base best reward is
        // available, otherwise currency with the decoration lit; other types give currency without
        // decoration.
        const ChestManager::ChestType type = ChestManager::GetCurrentChestType();
        if (type == ChestManager::ChestType::Best && ChestManager::IsBaseBestRewardAvailable()) {
            previewHolder->Activate();
            states().ChangeState("OpenWithItem");
        } else {
            // Read before the opening advances the step.
            openedCurrency = ChestManager::GetCurrentChestCurrency();
            if (type == ChestManager::ChestType::Best) previewHolder->Activate();
            states().ChangeState(type == ChestManager::ChestType::Best ? "OpenWithCurrencyBest"
                                                                       : "OpenWithCurrency");
        }
        // The slot shows the chest before the opening advances the step; the opening pays it and
        // spends the key in one write.
        ChestManager::OpenChestAndPay();
    } else if (model != nullptr) {
        // Without a key the slot stays in Close, so the same chest can be opened once keys are
        // restored.
        model->Play(Chest::clipNotUnlockable);
    }
    // Raised for a refused click without keys as well as for an opening, but not for a slot that
    // is already open, which returned at the top.
    Events::ChestClicked.Call();
}

void ChestElement::SwitchContainer(ChestElementContainer* next) {
    // The old container goes off before the new one comes on. Passing the running container again
    // switches it off and on, and passing null leaves none showing.
    if (runningContainer != nullptr) runningContainer->Deactivate();
    runningContainer = next;
    if (next != nullptr) next->Activate();
}

void ChestElement::Close::OnEnter(State* previousState) {
    ChestElementState::OnEnter(previousState);
    host->SwitchContainer(host->containerClose);
    host->containerClose->SetLocalPosition(glm::vec3(0.f));
    // Undoes the DisableInteractions of the last opening, without which a slot used again would
    // ignore clicks.
    host->containerClose->background->EnableInteractions();
}

void ChestElement::OpenWithCurrency::OnEnter(State* previousState) {
    ChestElementState::OnEnter(previousState);
    host->SwitchContainer(host->containerOpenWithCurrency);
}

void ChestElement::OpenWithCurrencyBest::OnEnter(State* previousState) {
    ChestElementState::OnEnter(previousState);
    // Shares the container of OpenWithCurrency. What sets the best chest apart is the decoration
    // that OnAction lights before it changes the state.
    host->SwitchContainer(host->containerOpenWithCurrency);
}

void ChestElement::OpenWithItem::OnEnter(State* previousState) {
    ChestElementState::OnEnter(previousState);
    host->SwitchContainer(host->containerOpenWithItem);
    // Raised inside the state change, so OnAction has not reached OpenChestAndPay yet.
    Events::SkinFromChestUnlocked.Call();
}

// ---- Headers ------------------------------------------------------------------------------------

const Templates::Children<ChestHeaders>& ChestHeaders::ChildTable() {
    using C = Templates::Children<ChestHeaders>;
    static const C table{C::Required("headerNormal", &ChestHeaders::headerNormal),
                         C::Required("headerBest", &ChestHeaders::headerBest)};
    return table;
}

void ChestHeaders::Awake() {
    Node::Awake();
}

void ChestHeaders::OnEnable() {
    Node::OnEnable();
    // PopOut leaves the normal header switched off at fade 0 and scale 0.8, so each enabling
    // restores all three. The stop comes first, as an unfinished PopOut would switch the header
    // off again.
    headerNormal->StopTweens();
    headerNormal->Activate();
    headerNormal->SetScale(1.f);
    headerNormal->SetFade(1.f);
    headerBest->StopTweens();
    headerBest->Deactivate();
}

void ChestHeaders::Subscribe() {
    Node::Subscribe();
    Connect(Events::BestChestOpened, Bind<&ChestHeaders::OnBestChestOpened>(this));
}

void ChestHeaders::OnBestChestOpened() {
    // Only a room on screen reacts: tweens started on a hidden one would outlive its scene.
    if (!object().activeInHierarchy()) return;
    // The best header starts to pop in at 0.4 s, when the normal one has just gone, so the whole
    // change takes 0.8 s.
    PopOut(*headerNormal, 0.4f);
    ShowPopping(*headerBest, 0.4f, 0.4f);
}

// ---- Keys ---------------------------------------------------------------------------------------

void ChestKeysHolder::Subscribe() {
    Node::Subscribe();
    Connect(Events::ChestOpened, Bind<&ChestKeysHolder::OnChestOpened>(this));
    Connect(Events::KeysRestored, Bind<&ChestKeysHolder::OnKeysRestored>(this));
}

void ChestKeysHolder::OnChestOpened() {
    // The row leaves only when the last key is spent; while keys remain, the single icons react by
    // themselves.
    if (!object().activeInHierarchy() || ChestManager::HaveKeys()) return;
    // The 0.5 s wait matches the time the last key icon needs to shrink in Inactive. PopOut is
    // called from the callback so that it reads fade and scale after the wait; the row is off at
    // about 0.9 s.
    Sequence({Delay(0.5f, [this] { PopOut(*this, 0.4f); })});
}

void ChestKeysHolder::OnKeysRestored() {
    // Switched off with its row; the room itself must be up.
    const engine::SceneObject* room = object().parent();
    if (room == nullptr || !room->activeInHierarchy()) return;
    ShowPopping(*this, 0.5f, 0.4f);
}

ChestKeysHolderElement::ChestKeysHolderElement() = default;
ChestKeysHolderElement::~ChestKeysHolderElement() = default;

ChestKeysHolderElement::Machine& ChestKeysHolderElement::states() {
    if (!states_)
        states_ = std::make_unique<Machine>(this, StateTables<KeyState>{}, StateTables<KeyState>{kKeyStates});
    return *states_;
}

std::string_view ChestKeysHolderElement::currentStateName() const {
    if (!states_ || states_->currentState() == nullptr) return {};
    return states_->currentStateName();
}

const Templates::Children<ChestKeysHolderElement>& ChestKeysHolderElement::ChildTable() {
    using C = Templates::Children<ChestKeysHolderElement>;
    static const C table{C::Required("foreground", &ChestKeysHolderElement::foreground)};
    return table;
}

void ChestKeysHolderElement::Awake() {
    Node::Awake();
}

// Being enabled is the way back to Active. The icon has no handler for restored keys and relies on
// being switched off and on together with its row.
void ChestKeysHolderElement::OnEnable() {
    Node::OnEnable();
    states().Init("Active");
}

void ChestKeysHolderElement::Subscribe() {
    Node::Subscribe();
    Connect(Events::ChestOpened, Bind<&ChestKeysHolderElement::OnChestOpened>(this));
}

void ChestKeysHolderElement::OnChestOpened() {
    if (!object().activeInHierarchy()) return;
    // The icon at the new count goes: the last one first.
    if (object().siblingIndex() == ChestManager::GetCurrentKeysCount() && currentStateName() == "Active")
        states().ChangeState("Inactive");
}

void ChestKeysHolderElement::Active::OnEnter(State* previousState) {
    KeyState::OnEnter(previousState);
    if (Node* icon = host->foreground) {
        // A shrink still running would pull the icon back down to 0 after the scale is restored
        // below.
        icon->StopTweens();
        icon->Activate();
        icon->SetScale(1.f);
    }
}

void ChestKeysHolderElement::Inactive::OnEnter(State* previousState) {
    KeyState::OnEnter(previousState);
    // The icon is scaled to 0 but not switched off; entering Active brings the scale back.
    if (Node* icon = host->foreground) icon->Sequence({icon->Scale(0.5f, 0.f).SetEase(Ease::InBack)});
}

// ---- More keys ----------------------------------------------------------------------------------

std::string_view ChestButtonMoreKeys::TagForTurn(int turn) {
    // The turn picks the tag at its own index, and turns out of range take the nearest end: with
    // three tags, turn -1 gives the first and turn 5 the third. The list must not be empty, since
    // front() and back() need an element.
    const auto& tags = Managers::AdsManager::incentivizedExtraKeysTags;
    // Tested before the cast below, where a negative turn would become a huge index and end up at
    // the last tag.
    if (turn < 0) return tags.front();
    if (static_cast<std::size_t>(turn) >= tags.size()) {
        spdlog::warn("Chest room: no extra-keys placement for turn {}, the last one asks", turn);
        return tags.back();
    }
    return tags[static_cast<std::size_t>(turn)];
}

void ChestButtonMoreKeys::OnPointerClick() {
    Button::OnPointerClick();
    // The tag is fixed at the click, but the answer may come much later. The callback therefore
    // captures nothing, neither the button nor the room, and asks the chest manager for the state
    // at that moment.
    Incentivized::Show(TagForTurn(ChestManager::GetCurrentTurn()), [](bool rewarded) {
        // A late or repeated answer must not hand out a turn the room is not waiting for.
        if (rewarded && !ChestManager::HaveKeys() && ChestManager::HaveClosedChests())
            ChestManager::RestoreKeys();
    });
}

}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Screens {

using engine::tween::Ease;
using Entities::ChestElement;
using Managers::ChestManager;
using Tavrin::Entities::Node;

const Templates::Children<Chest>& Chest::ChildTable() {
    using C = Templates::Children<Chest>;
    // The popup's own children are added to those of BasePopup, whose table has to stay first in
    // the list for the base fields to be bound as well.
    static const C table{Popups::BasePopup::ChildTable(),
                         {C::Required("foreground/preview", &Chest::preview),
                          C::Required("foreground/keys", &Chest::keysHolder),
                          C::Required("foreground/buttonCancel", &Chest::buttonCancel),
                          C::Required("foreground/buttonClose", &Chest::buttonClose),
                          C::Required("foreground/buttonMoreKeys", &Chest::buttonMoreKeys)}};
    return table;
}

void Chest::Awake() {
    BasePopup::Awake();
    buttonCancel->pointerClick += Bind<&Chest::OnCancelButtonPressed>(this);
    buttonClose->pointerClick += Bind<&Chest::OnCloseButtonPressed>(this);
    // Slots are gathered in child order and packed without gaps: a child without a ChestElement
    // takes no place. Slots beyond kMaxSlots are not stored, so PlayIdle never picks them.
    elementCount_ = 0;
    if (engine::SceneObject* chests = object().FindChild("foreground/chests"))
        for (engine::SceneObject* slot : chests->children())
            if (auto* element = slot->GetComponent<ChestElement>();
                element != nullptr && elementCount_ < kMaxSlots)
                elements_[elementCount_++] = element;
}

void Chest::Subscribe() {
    BasePopup::Subscribe();
    Connect(Events::ChestOpened, Bind<&Chest::OnChestOpened>(this));
    Connect(Events::KeysRestored, Bind<&Chest::OnKeysRestored>(this));
    // The room connects these parts itself. The key row needs that in particular, as it is
    // switched off when the keys run out and must still hear KeysRestored. The same three types
    // have to be listed in Unsubscribe.
    SubscribeChildrenOfType<Entities::ChestKeysHolderElement>();
    SubscribeChildrenOfType<Entities::ChestKeysHolder>();
    SubscribeChildrenOfType<Entities::ChestHeaders>();
}

void Chest::Unsubscribe() {
    BasePopup::Unsubscribe();
    UnsubscribeChildrenOfType<Entities::ChestKeysHolderElement>();
    UnsubscribeChildrenOfType<Entities::ChestKeysHolder>();
    UnsubscribeChildrenOfType<Entities::ChestHeaders>();
}

void Chest::OnDestroy() {
    // The idle loop calls back into this object, so it must not run on past its destruction.
    if (idle_.IsValid()) idle_.Kill();
    BasePopup::OnDestroy();
}

void Chest::OnStartShowing() {
    BasePopup::OnStartShowing();
    StartChestsAnimation();
    RenderPreview();
    SetFade(0.f);
    Sequence({Fade(showingAnimationTime, 1.f)});
    // The last visit may have left the row popped out, that is off, at fade 0 and scale 0.8.
    keysHolder->StopTweens();
    keysHolder->Activate();
    keysHolder->SetFade(1.f);
    keysHolder->SetScale(1.f);
    for (Node* button : {static_cast<Node*>(buttonCancel), static_cast<Node*>(buttonClose),
                         static_cast<Node*>(buttonMoreKeys)})
        if (button != nullptr) {
            // The more-keys button may still carry its endless pulse and the cancel button a
            // pending callback from an earlier visit; both are ended before the buttons are hidden
            // until OnChestOpened needs them.
            button->StopTweens();
            button->Deactivate();
        }
}

void Chest::OnStartHiding() {
    BasePopup::OnStartHiding();
    if (idle_.IsValid()) idle_.Kill();
    idle_ = {};
    Sequence({Fade(hidingAnimationTime, 0.f)});
}

void Chest::StartChestsAnimation() {
    // Showing the room again must replace the old loop, or two would run and the chests would move
    // twice as often. The first idle comes one full interval after this call.
    if (idle_.IsValid()) idle_.Kill();
    idle_ = Sequence({Delay(kIdleInterval, [this] { PlayIdle(); }), Loops()});
}

void Chest::PlayIdle() {
    std::array<ChestElement*, kMaxSlots> closed{};
    std::size_t count = 0;
    // Closed slots are packed at the front of the array. With five slots of which 1 and 3 are
    // open, it holds slots 0, 2 and 4 and count is 3.
    for (std::size_t i = 0; i < elementCount_; ++i)
        if (elements_[i]->currentStateName() == "Close") closed[count++] = elements_[i];
    // With every chest open there is nothing to pick, and Range would be asked for an empty span.
    if (count == 0) return;
    // Relies on Range leaving out its upper bound: for a count of 3 the index must be 0, 1 or 2,
    // as the next entry is null.
    ChestElement* pick = closed[static_cast<std::size_t>(idleRandom_.Range(0, static_cast<int>(count)))];
    Entities::Chest* model = pick->GetChestModel();
    if (model != nullptr && !model->IsPlaying(Entities::Chest::clipUnlock))
        model->Play(Entities::Chest::clipIdle);
}

void Chest::RenderPreview() {
    Entities::RendererPreview* target = preview;
    const Items::DriverSkin* skin =
        ChestManager::IsBaseBestRewardAvailable() ? &Managers::ItemsManager::GetNextDriverSkin() : nullptr;
    // The preview may run this after RenderPreview has returned, when it was inactive or the
    // application was not live yet, so both pointers are captured by value.
    preview->RenderWithDelegate([target, skin] {
        using Managers::RendererManager;
        return skin != nullptr ? RendererManager::RenderUnlock<Items::DriverSkin>(target->GetTexture(), *skin)
                               : RendererManager::RenderChestTop(target->GetTexture());
    });
}

void Chest::OnChestOpened() {
    // As long as a key is left the player goes on opening and no button is offered. After the last
    // key there are two ways on: more keys or cancel while closed chests remain, otherwise just
    // the close button.
    if (!object().activeInHierarchy() || ChestManager::HaveKeys()) return;
    if (ChestManager::HaveClosedChests()) {
        Entities::ChestButtonMoreKeys& more = *buttonMoreKeys;
        more.StopTweens();
        more.Activate();
        more.EnableInteractions();
        Controllers::PopIn(more, 1.f, 0.2f);
        // The button has popped in after 1.2 s, so the first pulse at 1.7 s finds it at rest. A
        // round lasts 1.7 + 0.4 + 0.4 = 2.5 s, and the pulse returns to scale 1 so that the repeat
        // is smooth.
        more.Sequence({more.Delay(1.7f), more.Scale(0.4f, 0.97f).SetEase(Ease::InOutSine),
                       more.Scale(0.4f, 1.f).SetEase(Ease::InOutSine), more.Loops()});
        Tavrin::Entities::Button& cancel = *buttonCancel;
        cancel.StopTweens();
        cancel.Activate();
        // The button is active from now on but pops in only at 2 s. Until then it must not take
        // clicks, and the sequence below turns them on as it appears.
        cancel.DisableInteractions();
        Controllers::PopIn(cancel, 2.f, 0.4f);
        cancel.Sequence({cancel.Delay(2.f, [&cancel] { cancel.EnableInteractions(); })});
    } else {
        buttonClose->StopTweens();
        buttonClose->Activate();
        buttonClose->EnableInteractions();
        Controllers::PopIn(*buttonClose, 1.5f, 0.4f);
    }
}

void Chest::OnKeysRestored() {
    if (!object().activeInHierarchy()) return;
    buttonClose->Deactivate();
    for (Tavrin::Entities::Button* button :
         {static_cast<Tavrin::Entities::Button*>(buttonMoreKeys), buttonCancel}) {
        // A button that is not showing is left alone: there is nothing to pop out.
        if (button == nullptr || !button->object().activeSelf()) continue;
        // Clicks are blocked for the 0.4 s of the pop-out. StopTweens ends the endless pulse and
        // also the cancel button's waiting callback, which would otherwise turn its clicks on
        // again.
        button->DisableInteractions();
        button->StopTweens();
        PopOut(*button, 0.4f);
    }
}

void Chest::CloseRoom() {
    if (!Tavrin::Controllers::BaseUIStateMachine::HasInstance()) return;
    auto& machine = Tavrin::Controllers::BaseUIStateMachine::GetInstance();
    // A second press must not close whatever popup lies under the room.
    const auto& stack = machine.popupsStack();
    // The room is recognised by the name "Chest" at the back of the stack, so renaming the popup
    // needs a change here. The empty test must come first, as back() needs an element.
    if (stack.empty() || stack.back()->GetName() != "Chest") return;
    machine.CloseCurrentPopup();
}

void Chest::OnCancelButtonPressed() {
    CloseRoom();
}

void Chest::OnCloseButtonPressed() {
    CloseRoom();
}

}  // namespace Tavrin::Application::Screens
