/*
 * Runs a 3D chest that disappears by scaling its model to zero and plays its animation clips by
 * name. The template's values set the two placements and load the clips; the first FindReferences
 * then resolves the model and the player and hands over those clips. Values therefore have to be
 * applied before Awake, a state or a Play triggers that lookup.
 */
#include "game/ui/screens/chest/chest_model.h"

#include "engine/assets/asset_store.h"
#include "engine/fx/animation.h"
#include "framework/core/exception.h"

namespace Tavrin::Application::Entities {
namespace {

using Entry = StateEntry<Chest::ChestState>;
constexpr Entry kStates[] = {Entry::Of<Chest::Hidden>(), Entry::Of<Chest::Normal>()};

}  // namespace

const engine::data::FieldTable<Chest::Values>& Chest::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"clips", &Values::clips},
                                                        {"locationTop", &Values::locationTop},
                                                        {"locationItem", &Values::locationItem}};
    return table;
}

void Chest::ApplyValues(const Values& values) {
    locationTop = values.locationTop;
    locationItem = values.locationItem;
    clips_.clear();
    // Loaded with the template, so a missing clip fails where the chest is built, naming it.
    for (const std::string& path : values.clips)
        clips_.push_back(engine::assets::AssetStore::Main().Load<engine::fx::AnimationClip>(path));
}

Chest::Chest() = default;
Chest::~Chest() = default;

Chest::Machine& Chest::states() {
    if (!states_)
        states_ =
            std::make_unique<Machine>(this, StateTables<ChestState>{}, StateTables<ChestState>{kStates});
    return *states_;
}

std::string_view Chest::currentStateName() const {
    if (!states_ || states_->currentState() == nullptr) return {};
    return states_->currentStateName();
}

void Chest::FindReferences() {
    // The model pointer doubles as the done flag: once it is set, clips applied later no longer
    // reach the player.
    if (model != nullptr) return;
    engine::SceneObject* child = object().FindChild("model");
    model = child != nullptr ? child->GetComponent<Tavrin::Entities::Node>() : nullptr;
    if (model == nullptr) throw Exception("chest \"" + object().name() + "\" has no child entity \"model\"");
    animation = object().GetComponent<engine::fx::Animation>();
    if (animation == nullptr) throw Exception("chest \"" + object().name() + "\" has no animation");
    for (const auto& clip : clips_)
        if (animation->GetClip(clip->name()) == nullptr) animation->AddClip(clip, clip->name());
}

void Chest::Awake() {
    Node::Awake();
    FindReferences();
}

void Chest::Play(std::string_view clip) {
    FindReferences();
    animation->Play(clip);
}

void Chest::Stop() {
    FindReferences();
    animation->Stop();
}

// Being const, this does not look the player up; before the first lookup the answer is simply
// false.
bool Chest::IsPlaying(std::string_view clip) const {
    return animation != nullptr && animation->IsPlaying(clip);
}

void Chest::Hidden::OnEnter(State* previousState) {
    ChestState::OnEnter(previousState);
    // Looked up here too, so that the state can be entered before Awake; OnExit then relies on the
    // model being there.
    host->FindReferences();
    host->model->SetScale(0.f);
}

void Chest::Hidden::OnExit(State* nextState) {
    ChestState::OnExit(nextState);
    host->model->SetScale(1.f);
}

void Chest::Normal::OnEnter(State* previousState) {
    ChestState::OnEnter(previousState);
    // With no previous state the chest just stands there; the appear clip belongs to a change,
    // such as leaving Hidden, which has already put the scale back to 1.
    if (previousState != nullptr) host->Play(clipAppear);
}

}  // namespace Tavrin::Application::Entities
