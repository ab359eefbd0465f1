#include "framework/pools/pool.h"

#include <algorithm>
#include <utility>

#include "engine/core/assert.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/core/exception.h"
#include "framework/entities/node.h"

namespace Tavrin {

using Entities::Node;

void SceneWatch::Watch() {
    const engine::World* world = engine::World::CurrentOrNull();
    world_ = world ? world->serial() : 0;
}

bool SceneWatch::Ended() const {
    return world_ != 0 && !engine::World::IsAlive(world_);
}

Pool::Pool(Node& reference, PoolFactory factory) : reference_(&reference), factory_(std::move(factory)) {
    CreateStartElements();
}

void Pool::CreateStartElements() {
    const int start = reference_->GetPoolStartElementsCount();
    elements_.reserve(static_cast<std::size_t>(std::max(start, 0)));
    activeElements_.reserve(static_cast<std::size_t>(std::max(start, 0)));
    for (int i = 0; i < start; ++i) CreateElement();
}

void Pool::CreateElement() {
    Node* element = factory_ ? factory_() : nullptr;
    if (!element)
        throw Exception("Pool of <b>" + std::string(reference_->GetName()) + "</b> made no element");
    element->SetPoolIndex(capacity_);
    element->SetPoolElementId(capacity_);
    element->HideInHierarchy();
    element->Dispose(false);
    elements_.push_back(element);
    ++capacity_;
}

void Pool::Reserve(int count) {
    if (count <= capacity_) return;
    elements_.reserve(static_cast<std::size_t>(count));
    activeElements_.reserve(static_cast<std::size_t>(count));
    while (capacity_ < count) CreateElement();
}

PoolHandle PoolHandle::Of(Node& element) {
    return {&element, element.GetPoolGeneration()};
}

bool PoolHandle::IsCurrent() const {
    return element && element->GetPoolGeneration() == generation;
}

Node& Pool::Next() {
    ++count_;
    ++index_;
    if (index_ == capacity_) CreateElement();
    Node& element = *elements_[static_cast<std::size_t>(index_)];
    element.AdvancePoolGeneration();
    return element;
}

Node& Pool::Create(PoolPreCreate preCreate) {
    Node& element = Next();
    if (preCreate) preCreate(element);
    element.Create(true);
    element.SetPool(ref());
    activeElements_.push_back(&element);
    element.Subscribe();
    return element;
}

Node& Pool::CreateWithoutEvents() {
    Node& element = Next();
    element.SetPool(ref());
    activeElements_.push_back(&element);
    return element;
}

void Pool::Dispose(int slot) {
    const bool inRange = slot >= 0 && slot <= index_;
    Node* element = inRange ? elements_[static_cast<std::size_t>(slot)] : nullptr;
    const auto active =
        element ? std::find(activeElements_.begin(), activeElements_.end(), element) : activeElements_.end();
    if (active == activeElements_.end()) {
        // Releasing twice, or an element that was never handed out, would swap a dormant element
        // into the handed-out range and lose track of a live one.
#ifndef NDEBUG
        ENGINE_ASSERT(false, "released a pool element that is not handed out");
#endif
        return;
    }
    element->SetParent(nullptr, false);
    element->Unsubscribe();
    activeElements_.erase(active);

    Node* last = elements_[static_cast<std::size_t>(index_)];
    elements_[static_cast<std::size_t>(slot)] = last;
    elements_[static_cast<std::size_t>(index_)] = element;
    last->SetPoolIndex(slot);
    element->SetPoolIndex(index_);
    --count_;
    --index_;
}

void Pool::Clear() {
    // Over a copy: each release edits the list. The copy keeps its room for the next clear (a clear
    // inside a clear, from a release, copies afresh).
    std::vector<Node*> nested;
    std::vector<Node*>& handedOut = clearing_ ? nested : clearScratch_;
    const bool wasClearing = clearing_;
    clearing_ = true;
    handedOut.assign(activeElements_.begin(), activeElements_.end());
    for (Node* element : handedOut) element->Dispose();
    // Handed out without events and never created: Dispose() skips them, Dispose(false) does not.
    handedOut.assign(activeElements_.begin(), activeElements_.end());
    for (Node* element : handedOut) element->Dispose(false);
    handedOut.clear();
    clearing_ = wasClearing;
    count_ = 0;
}

void Pool::Pause() {
    for (Node* element : activeElements_) element->Pause();
}

void Pool::Resume() {
    for (Node* element : activeElements_) element->Resume();
}

Node& Pool::Element() const {
    return Element(index_);
}

Node& Pool::Element(int slot) const {
    ENGINE_ASSERT(slot >= 0 && slot < capacity_, "pool slot out of range");
    return *elements_[static_cast<std::size_t>(slot)];
}

}  // namespace Tavrin
