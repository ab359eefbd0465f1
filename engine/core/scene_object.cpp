#include "engine/core/scene_object.h"

#include <algorithm>
#include <iterator>

#include "engine/core/assert.h"
#include "engine/core/world.h"

namespace engine {

SceneObject::SceneObject(World& world, ObjectId id, std::string name)
    : world_(&world), id_(id), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, SceneObject* parent) {
    return World::Current().CreateObject(std::move(name), parent);
}

void SceneObject::Destroy(SceneObject* object) {
    if (object) object->world_->Destroy(object);
}

void SceneObject::DestroyImmediate(SceneObject* object) {
    if (object) object->world_->DestroyImmediate(object);
}

namespace {
SceneObject* FindActive(SceneObject* o, std::string_view name) {
    if (!o->activeInHierarchy() || o->isDestroyed()) return nullptr;
    if (o->name() == name) return o;
    for (SceneObject* child : o->children())
        if (SceneObject* found = FindActive(child, name)) return found;
    return nullptr;
}
}  // namespace

SceneObject* SceneObject::Find(std::string_view name) {
    for (SceneObject* root : World::Current().roots())
        if (SceneObject* found = FindActive(root, name)) return found;
    return nullptr;
}

[[gnu::always_inline]] inline void SceneObject::SwitchComponents(bool nowActive) {
    using Life = Component::Life;
    // By index, the size read anew each time: a callback may add components.
    if (nowActive) {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            // Most components are awake, enabled and off: they only need switching on.
            if ((c.life_ & (Life::kDestroyed | Life::kAwoken | Life::kEnabled | Life::kLive)) !=
                (Life::kAwoken | Life::kEnabled)) {
                if (c.InLife(Life::kDestroyed)) continue;
                if (!c.InLife(Life::kAwoken)) {
                    c.SetLife(Life::kAwoken, true);
                    c.Awake();
                }
                if (!c.InLife(Life::kEnabled) || c.InLife(Life::kLive)) continue;
            }
            // An earlier component's callback may have switched the object off again.
            if (activeInHierarchy_) world_->Enable(c);
        }
    } else {
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            const std::uint8_t life = c.life_;
            if (life & Life::kDestroyed) continue;
            if (life & Life::kLive) world_->Disable(c);
            if (c.routines_ > 0) world_->StopRoutines(c);
        }
    }
}

void SceneObject::SwitchActive(bool nowActive) {
    activeInHierarchy_ = nowActive;
    ++hierarchyChanges_;
    SwitchComponents(nowActive);
    SwitchChildren();
}

void SceneObject::SwitchChildren() {
    // Each child as SwitchActive would, written out: most are leaves (a block's pieces), switched
    // here without a call each.
    for (std::size_t i = 0; i < children_.size(); ++i) {
        SceneObject& child = *children_[i];
        const bool childActive = activeInHierarchy_ && child.activeSelf_;
        if (childActive == child.activeInHierarchy_) continue;
        child.activeInHierarchy_ = childActive;
        ++hierarchyChanges_;
        child.SwitchComponents(childActive);
        // Read after the components: a callback may have given it children.
        if (!child.children_.empty()) child.SwitchChildren();
    }
}

void SceneObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (SceneObject* child : children_) child->SetLayerRecursively(layer);
}

SceneObject* SceneObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o == ancestor) return true;
    return false;
}

namespace {
// Takes child from a list of children, nearly always at one of its ends.
[[gnu::always_inline]] inline void TakeChild(std::vector<SceneObject*>& children, SceneObject* child) {
    if (children.empty()) return;
    // From the back: a pool hands out the object it took back last, the last child of its
    // container, whose list holds every object of the pool.
    if (children.back() == child) {
        children.pop_back();
        return;
    }
    // A block taken apart gives its pieces back first to last, each the first child left.
    if (children.front() == child) {
        children.erase(children.begin());
        return;
    }
    auto it = std::find(children.rbegin(), children.rend(), child);
    if (it != children.rend()) children.erase(std::next(it).base());
}
}  // namespace

void SceneObject::RemoveChild(SceneObject* child) {
    TakeChild(children_, child);
}

// Inline: pools and blocks re-parent every piece twice a lay, without keeping the world pose.
[[gnu::always_inline]] inline void SceneObject::Move(SceneObject* parent) {
    ++hierarchyChanges_;
    if (parent_)
        TakeChild(parent_->children_, this);
    else
        world_->RemoveRoot(this);
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        world_->AddRoot(this);
    // The world pose changed with the parent: no read may take the one worked out under the old.
    transform_.MarkDirty();
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    ENGINE_ASSERT(!parent || !parent->IsChildOf(this), "an object cannot become its own descendant");
    if (worldPositionStays)
        MoveKeepingWorldPose(parent);
    else
        Move(parent);
    PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::MoveKeepingWorldPose(SceneObject* parent) {
    const glm::vec3 position = transform_.position();
    const glm::quat rotation = transform_.rotation();
    glm::vec3 scale = transform_.lossyScale();
    Move(parent);
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
    glm::vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1.f);
    for (int i = 0; i < 3; ++i) scale[i] = parentScale[i] != 0.f ? scale[i] / parentScale[i] : scale[i];
    transform_.SetLocalScale(scale);
}

int SceneObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void SceneObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : world_->roots_;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    ++hierarchyChanges_;
    list.erase(it);
    if (index < 0 || index >= static_cast<int>(list.size()))
        list.push_back(this);
    else
        list.insert(list.begin() + index, this);
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* child : current->children_)
            if (child->name_ == part) {
                next = child;
                break;
            }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    contactCallbacks_ = static_cast<std::uint8_t>(contactCallbacks_ | c.contactCallbacks_);
    groups_ = static_cast<std::uint8_t>(groups_ | c.Groups());
    components_.push_back(std::move(component));
    ForgetLookups();
    if (activeInHierarchy_ && !pendingDestroy_) {
        c.SetLife(Component::Life::kAwoken, true);
        c.Awake();
        if ((c.life_ & (Component::Life::kEnabled | Component::Life::kLive | Component::Life::kDestroyed)) ==
            Component::Life::kEnabled)
            world_->Enable(c);
    }
    return c;
}

void SceneObject::DestroyComponent(Component* component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == component; });
    if (it == components_.end() || component->InLife(Component::Life::kDestroyed)) return;
    if (component->InLife(Component::Life::kLive)) world_->Disable(*component);
    component->SetLife(Component::Life::kDestroyed, true);
    ++hierarchyChanges_;
    ForgetLookups();
    if (component->InLife(Component::Life::kAwoken)) component->OnDestroy();
    world_->StopRoutines(*component);
    std::replace(world_->pendingStart_.begin(), world_->pendingStart_.end(), component,
                 static_cast<Component*>(nullptr));
    // Erase by search again: OnDestroy may have added components.
    it = std::find_if(components_.begin(), components_.end(),
                      [&](const auto& c) { return c.get() == component; });
    components_.erase(it);
    ForgetLookups();
}

}  // namespace engine
