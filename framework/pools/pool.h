#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "framework/entities/i_pool.h"
#include "framework/entities/ref.h"

namespace Tavrin {

namespace Entities {
class Node;
}

// Makes a fresh instance of a template: a new scene object, inactive and not created.
using PoolFactory = std::function<Entities::Node*()>;
// Sets an element up while it is still inactive, before its creation hooks run. A reference, not
// a copy: a context and a plain function, so handing an element out never allocates whatever the
// action captures. The callable must outlive the call, as a lambda passed in place does; never keep
// one made from a temporary.
class PoolPreCreate {
  public:
    using Function = void (*)(void* context, Entities::Node& element);

    PoolPreCreate() = default;
    PoolPreCreate(void* context, Function function) : context_(context), function_(function) {}
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, PoolPreCreate> &&
             std::is_object_v<std::remove_reference_t<F>> && std::is_invocable_v<F&, Entities::Node&>)
        PoolPreCreate(F&& callable)  // NOLINT: passed in place, like a function
        : context_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
          function_([](void* context, Entities::Node& element) {
              (*static_cast<std::remove_reference_t<F>*>(context))(element);
          }) {}

    explicit operator bool() const { return function_ != nullptr; }
    void operator()(Entities::Node& element) const { function_(context_, element); }

  private:
    void* context_ = nullptr;
    Function function_ = nullptr;
};

// Tells whether the scene that was current at Watch() has ended since. Pools kept for the process
// hold objects of one scene; once it has ended their keepers must forget them rather than hand the
// freed objects out in the next scene.
class SceneWatch {
  public:
    // Watches the current world; with none there is nothing to end.
    void Watch();
    bool Ended() const;

  private:
    std::uint64_t world_ = 0;  // the watched world's serial; 0: none
};

// One hand-out of a pool element: the element and the generation the pool gave it then. Once the
// pool hands the element out again it serves someone else, and the handle is no longer current;
// nor once the element is destroyed (its object, or the entity removed from it), which the handle
// sees without reaching into it.
struct PoolHandle {
    Entities::Ref<Entities::Node> element;
    std::uint32_t generation = 0;

    // The element's current hand-out.
    static PoolHandle Of(Entities::Node& element);
    bool IsCurrent() const { return element.IsValid(); }
};

// The instances of one template, handed out and taken back instead of made and destroyed. Slots
// 0 … index() of GetElements() hold the handed-out elements, the rest are dormant; an element's
// pool index is always its slot. Grows on demand, never shrinks. Elements live in the scene: the
// pool keeps pointers and never destroys them; one destroyed by someone else tells the pool
// (Forget), which drops it and makes another when it runs short.
class Pool : public Entities::IPool {
  public:
    // Makes the template's GetPoolStartElementsCount() instances at once.
    Pool(Entities::Node& reference, PoolFactory factory);
    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    virtual void CreateStartElements();
    // One more dormant instance at the end of the slots.
    void CreateElement();
    // Dormant instances until the pool holds `count`, with room to list them all handed out, so
    // up to `count` at once never build one mid-race.
    void Reserve(int count);

    // Hands the next element out, in a new generation: preCreate (when given) while it is inactive,
    // then Create(true), marked pooled, listed as active, Subscribe().
    Entities::Node& Create(PoolPreCreate preCreate = {});
    // Hands the next element out, in a new generation, without creating or subscribing it; the
    // caller creates it later.
    Entities::Node& CreateWithoutEvents();
    // Takes the element of that slot back: detached to the scene root, Unsubscribe(), swapped with
    // the last handed-out element. The element's own Dispose calls this. A slot that is not handed
    // out is a caller's fault: it asserts in debug builds and is ignored otherwise, so the slots
    // stay intact.
    void Dispose(int slot) override;
    // Drops a destroyed element from the slots (the later ones move up one) and the lists, and out
    // of a Clear in progress.
    void Forget(Entities::Node& element) override;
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
    // The list a Clear walks, so an element destroyed meanwhile is struck from it; clears inside
    // a clear stack up.
    struct ClearPass {
        std::vector<Entities::Node*>& list;
        ClearPass* outer;
    };

    Entities::Node& Next();

    Entities::Node* reference_;
    PoolFactory factory_;
    int count_ = 0;
    int index_ = -1;
    int capacity_ = 0;
    // Instances made so far, destroyed ones included: the next element's id.
    int made_ = 0;
    std::vector<Entities::Node*> elements_;
    std::vector<Entities::Node*> activeElements_;
    std::vector<Entities::Node*> clearScratch_;
    ClearPass* clearPasses_ = nullptr;
};

}  // namespace Tavrin
