/*
 * Keeps the controllers of live objects in one process-wide state and finds them by object id.
 * Groups are made for a bare object with a mask or for a whole object tree, and entity pools get
 * an index on top that reaches the same groups by element id. Every lookup goes through Get(),
 * which first drops tables belonging to an ended scene. The groups map owns the groups; the
 * references and pointers handed out are borrowed and last only while their entry does.
 */
#include "serializer/managers/component_controllers_manager.h"

#include <spdlog/spdlog.h>

#include "framework/core/static_manager.h"
#include "framework/entities/node.h"
#include "framework/managers/pools_manager.h"

namespace Tavrin::Managers {
namespace {

using Group = ComponentControllersManager::ComponentsControllerGroup;

struct State {
    // By object id, not address: a destroyed object's group stays while the scene lasts (whoever
    // took its controllers may still ask them whether the object is gone), and a new object at the
    // same address is never taken for it.
    std::unordered_map<std::uint64_t, std::unique_ptr<Group>> groups;
    std::unordered_map<const Pool*, std::unique_ptr<EntityGroups>> entityGroups;
    // The pools the entity tables were made for: a reset pool's address may serve a new one.
    std::uint32_t poolsGeneration = 0;
    // The scene the tables' objects live in: once it ends, they are gone with it.
    SceneWatch scene;
};

// Held outside State, so clearing the state can't set the count back and make an old table look
// current.
std::uint32_t& Generation() {
    static std::uint32_t generation = 0;
    return generation;
}

// Resets and ended scenes both count: either way the tables found before are gone.
void CountGeneration(State&) {
    ++Generation();
}
using Manager = StaticManager<State, ManagerHandlers::None>;
constexpr Manager::Definition kManager{.name = "Tavrin.Managers.ComponentControllersManager",
                                       .reset = &CountGeneration};

State& Get() {
    ComponentControllersManager::EnsureInitialized();
    return Manager::state();
}

std::unordered_map<std::uint64_t, std::unique_ptr<Group>>& Map() {
    return Get().groups;
}

// Packs the index into the upper 32 bits and the generation into the lower: index 5, generation 2
// gives 21474836482. Widening comes before the shift, or the index would be lost.
std::uint64_t KeyOf(const engine::SceneObject& object) {
    return (std::uint64_t{object.id().index} << 32) | object.id().generation;
}

// Parents come before their children: a root A with children B and D, where B holds C, gives A, B,
// C, D. Records are matched to controllers by this order.
void PreOrder(engine::SceneObject& object, std::vector<engine::SceneObject*>& out) {
    out.push_back(&object);
    for (engine::SceneObject* child : object.children()) PreOrder(*child, out);
}

}  // namespace

// The ended check comes before Start, so the old scene's tables are gone before a new scene is
// watched.
void ComponentControllersManager::EnsureInitialized() {
    if (Manager::started() && Manager::state().scene.Ended()) Manager::Reset();
    Manager::Start(kManager, [](State& state) { state.scene.Watch(); });
}

// A bare object's group has a main controller but an empty list, so it accepts only empty data
// here.
void Group::SetValues(const std::vector<Serialization::MaskElementData>& data, engine::Transform& root) {
    if (controllers_.size() != data.size()) {
        spdlog::error("Not suitable data to set for ComponentsControllerGroup {}",
                      main_->gameObject().name());
        return;
    }
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The root is set before the values are applied, so each controller already has it when
        // its record arrives.
        controllers_[i]->root = &root;
        controllers_[i]->SetValues(data[i]);
    }
}

Serialization::ComponentsController& ComponentControllersManager::GetNewMaskElementController(
    engine::SceneObject& object, std::string_view mask) {
    auto group = std::make_unique<Group>();
    group->ownMain_ =
        std::make_unique<Serialization::ComponentsController>(Serialization::ComponentsMask(mask), object);
    group->main_ = group->ownMain_.get();
    Serialization::ComponentsController& main = *group->main_;
    // Moving the group leaves the heap-held controller where it is, so main stays valid. A group
    // already under this id is replaced and destroyed.
    Map()[KeyOf(object)] = std::move(group);
    return main;
}

Group& ComponentControllersManager::GetComponentsControllerGroup(engine::SceneObject& object) {
    auto& map = Map();
    if (auto it = map.find(KeyOf(object)); it != map.end()) return *it->second;
    return AddController(object);
}

// The tree is walked once: children attached later get no controller unless this runs again, which
// replaces the group and ends references to the old one.
Group& ComponentControllersManager::AddController(engine::SceneObject& object) {
    auto group = std::make_unique<Group>();
    std::vector<engine::SceneObject*> objects;
    PreOrder(object, objects);
    for (engine::SceneObject* o : objects)
        group->controllers_.push_back(std::make_unique<Serialization::ComponentsController>(*o));
    // Pre-order puts the object itself first, so the list is never empty and its front is the
    // root's controller.
    group->main_ = group->controllers_.front().get();
    Group& result = *group;
    Map()[KeyOf(object)] = std::move(group);
    return result;
}

// Unlike the group lookup, this builds nothing: an unregistered object throws.
Serialization::ComponentsController& ComponentControllersManager::GetMainController(
    engine::SceneObject& object) {
    auto& map = Map();
    auto it = map.find(KeyOf(object));
    if (it == map.end())
        throw std::out_of_range("No components controller is registered for " + object.name());
    return *it->second->main_;
}

EntityGroups& ComponentControllersManager::GetEntityGroups(const Pool& pool) {
    State& state = Get();
    // Compared before the lookup: if the tables date from generation 3 and the pools are at 4, all
    // are dropped, so a new pool at a reused address starts empty.
    if (state.poolsGeneration != PoolsManager::generation()) {
        state.entityGroups.clear();
        state.poolsGeneration = PoolsManager::generation();
    }
    std::unique_ptr<EntityGroups>& groups = state.entityGroups[&pool];
    if (!groups) groups = std::make_unique<EntityGroups>();
    return *groups;
}

Group& EntityGroups::Of(Entities::Node& element) {
    // A negative id means no slot to index, and cast to size_t it would become a huge one, so the
    // group is found by object instead.
    if (element.GetPoolElementId() < 0)
        return ComponentControllersManager::GetComponentsControllerGroup(element.object());
    const auto id = static_cast<std::size_t>(element.GetPoolElementId());
    // Grows on demand: id 7 with three slots resizes to eight, leaving the new ones null until
    // their element is first asked for.
    if (id >= byElement_.size()) byElement_.resize(id + 1, nullptr);
    if (!byElement_[id])
        byElement_[id] = &ComponentControllersManager::GetComponentsControllerGroup(element.object());
    return *byElement_[id];
}

void ComponentControllersManager::Reset() {
    Manager::Reset();
}

std::uint32_t ComponentControllersManager::generation() {
    return Generation();
}

}  // namespace Tavrin::Managers
