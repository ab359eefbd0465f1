/*
 * Keeps one array split at index_: slots up to it are handed out, later ones dormant. Next() moves
 * the boundary up, building an element when no dormant one is left; Dispose() swaps the released
 * element to the boundary and moves it down. activeElements_ keeps the hand-out order apart from
 * the slots, and Forget() repairs slots, lists and running clears when an element is destroyed.
 */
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
    // The serial is kept instead of a pointer, so Ended() never reaches into a world that is gone.
    world_ = world ? world->serial() : 0;
}

bool SceneWatch::Ended() const {
    return world_ != 0 && !engine::World::IsAlive(world_);
}

Pool::Pool(Node& reference, PoolFactory factory) : reference_(&reference), factory_(std::move(factory)) {
    // Inside a constructor the virtual call runs Pool's own version, not a subclass's override.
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
    // The slot follows capacity_, the id follows made_, which Forget() leaves alone: after three
    // made and one forgotten, the next element gets slot 2 and id 3.
    element->SetPoolIndex(capacity_);
    element->SetPoolElementId(made_++);
    element->SetMaker(ref());
    element->HideInHierarchy();
    element->Dispose(false);
    elements_.push_back(element);
    ++capacity_;
}

// The count includes handed-out elements: a pool of 5 with 3 out builds 3 more for Reserve(8).
void Pool::Reserve(int count) {
    if (count <= capacity_) return;
    elements_.reserve(static_cast<std::size_t>(count));
    activeElements_.reserve(static_cast<std::size_t>(count));
    while (capacity_ < count) CreateElement();
}

PoolHandle PoolHandle::Of(Node& element) {
    return {Entities::Ref<Node>(element), element.GetPoolGeneration()};
}

Node& Pool::Next() {
    // An element due for destruction at the frame's end is gone for the pool already.
    while (index_ + 1 < capacity_ && elements_[static_cast<std::size_t>(index_ + 1)]->object().isDestroyed())
        Forget(*elements_[static_cast<std::size_t>(index_ + 1)]);
    ++count_;
    ++index_;
    // With index_ raised from 1 to 2 and capacity_ at 2, no dormant slot is left, and
    // CreateElement() fills slot 2.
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
    // Listed before Subscribe(), because Dispose(slot) takes back only what activeElements_ holds.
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
    // Refuses -1 and dormant slots. The search below also refuses an element in range but not yet
    // listed, as during its preCreate.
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

    // With A B C handed out, releasing slot 0 leaves C B A, and index_ drops from 2 to 1, so A is
    // dormant. Releasing the last one swaps it with itself.
    Node* last = elements_[static_cast<std::size_t>(index_)];
    elements_[static_cast<std::size_t>(slot)] = last;
    elements_[static_cast<std::size_t>(index_)] = element;
    last->SetPoolIndex(slot);
    element->SetPoolIndex(index_);
    --count_;
    --index_;
}

void Pool::Forget(Node& element) {
    const auto found = std::find(elements_.begin(), elements_.end(), &element);
    if (found == elements_.end()) return;
    const int slot = static_cast<int>(found - elements_.begin());
    // A handed-out element takes the boundary down with it: from A B C out and D dormant,
    // forgetting B leaves A C out and D dormant, index_ 1.
    if (slot <= index_) {
        --count_;
        --index_;
    }
    std::erase(activeElements_, &element);
    // Struck out with null instead of erased, so the loops in Clear() keep valid iterators; they
    // skip nulls.
    for (ClearPass* pass = clearPasses_; pass; pass = pass->outer)
        std::replace(pass->list.begin(), pass->list.end(), &element, static_cast<Node*>(nullptr));
    elements_.erase(found);
    --capacity_;
    for (int later = slot; later < capacity_; ++later)
        elements_[static_cast<std::size_t>(later)]->SetPoolIndex(later);
}

void Pool::Clear() {
    // Over a copy: each release edits the list. The copy keeps its room for the next clear (a clear
    // inside a clear, from a release, copies afresh).
    std::vector<Node*> nested;
    ClearPass pass{clearPasses_ ? nested : clearScratch_, clearPasses_};
    clearPasses_ = &pass;
    // Runs when a Dispose() throws too, so clearPasses_ is not left pointing at a pass whose stack
    // frame has ended.
    struct Leave {
        Pool& pool;
        ~Leave() {
            pool.clearPasses_->list.clear();
            pool.clearPasses_ = pool.clearPasses_->outer;
        }
    } leave{*this};
    pass.list.assign(activeElements_.begin(), activeElements_.end());
    for (Node* element : pass.list)
        if (element) element->Dispose();
    // Handed out without events and never created: Dispose() skips them, Dispose(false) does not.
    pass.list.assign(activeElements_.begin(), activeElements_.end());
    for (Node* element : pass.list)
        if (element) element->Dispose(false);
    count_ = 0;
}

void Pool::Pause() {
    // Walks the live list, not a copy as Clear() does, so an element's Pause() must not hand out
    // or release elements of this pool.
    for (Node* element : activeElements_) element->Pause();
}

void Pool::Resume() {
    for (Node* element : activeElements_) element->Resume();
}

Node& Pool::Element() const {
    return Element(index_);
}

Node& Pool::Element(int slot) const {
    // The bound is capacity_, not index_, so dormant slots can be read too. Element() without a
    // slot needs something handed out, as index_ is otherwise -1.
    ENGINE_ASSERT(slot >= 0 && slot < capacity_, "pool slot out of range");
    return *elements_[static_cast<std::size_t>(slot)];
}

}  // namespace Tavrin
