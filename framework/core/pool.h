#pragma once

#include <functional>
#include <vector>

namespace Tavrin {

namespace Entities {
class Node;
}

// Makes a fresh instance of a template: a new scene object, inactive and not created.
using PoolFactory = std::function<Entities::Node*()>;
// Sets an element up while it is still inactive, before its creation hooks run.
using PoolPreCreate = std::function<void(Entities::Node&)>;

// The instances of one template, handed out and taken back instead of made and destroyed. Slots
// 0 … index() of GetElements() hold the handed-out elements, the rest are dormant; an element's
// pool index is always its slot. Grows on demand, never shrinks. Elements live in the scene: the
// pool keeps pointers and never destroys them.
class Pool {
  public:
    // Makes the template's GetPoolStartElementsCount() instances at once.
    Pool(Entities::Node& reference, PoolFactory factory);
    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    virtual void CreateStartElements();
    // One more dormant instance at the end of the slots.
    void CreateElement();

    // Hands the next element out: preCreate (when given) while it is inactive, then Create(true),
    // marked pooled, listed as active, Subscribe().
    Entities::Node& Create(const PoolPreCreate& preCreate = {});
    // Hands the next element out without creating or subscribing it; the caller creates it later.
    Entities::Node& CreateWithoutEvents();
    // Takes the element of that slot back: detached to the scene root, Unsubscribe(), swapped with
    // the last handed-out element. The element's own Dispose calls this. A slot that is not handed
    // out is a caller's fault: it asserts in debug builds and is ignored otherwise, so the slots
    // stay intact.
    void Dispose(int slot);
    // Disposes every handed-out element; ones handed out without events and never created are
    // taken back too, so no slot stays lost.
    void Clear();

    // Every handed-out element in turn.
    virtual void Pause();
    virtual void Resume();

    // The element of slot index() / of a slot in 0 … capacity() - 1.
    Entities::Node& Element() const;
    Entities::Node& Element(int slot) const;
    const std::vector<Entities::Node*>& GetElements() const { return elements_; }
    // Handed-out elements in hand-out order.
    const std::vector<Entities::Node*>& GetActiveElements() const { return activeElements_; }
    Entities::Node& GetReference() const { return *reference_; }

    // Elements handed out and not yet taken back.
    int count() const { return count_; }
    // Slot of the last handed-out element; -1 when none.
    int index() const { return index_; }
    // Instances made so far.
    int capacity() const { return capacity_; }

  private:
    Entities::Node& Next();

    Entities::Node* reference_;
    PoolFactory factory_;
    int count_ = 0;
    int index_ = -1;
    int capacity_ = 0;
    std::vector<Entities::Node*> elements_;
    std::vector<Entities::Node*> activeElements_;
};

}  // namespace Tavrin
