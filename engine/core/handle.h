#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The slots of one kind of handle owner: each live owner's address and the generation its slot is
// at. A slot's generation moves on when its owner goes, then the slot is reused.
class HandleSlots {
  public:
    struct Issued {
        std::uint32_t index;
        std::uint32_t generation;
    };

    Issued Take(void* owner);
    void Release(std::uint32_t index);
    // The owner of that slot and generation, or null once it is gone.
    void* Find(std::uint32_t index, std::uint32_t generation) const;

  private:
    std::vector<void*> owners_;
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> free_;
};

template <class T>
class HandleOwner;

// Names one T by slot and generation. Once the T's HandleOwner is gone the handle is stale and
// resolves to nothing, so a later T built at the same address (or in the same slot) is never taken
// for it.
template <class T>
class Handle {
  public:
    Handle() = default;

    // Not the null handle; says nothing about whether its owner still exists.
    bool IsValid() const { return generation_ != 0; }
    // Its owner still exists.
    bool IsAlive() const { return Resolve() != nullptr; }
    // The owner, or null for the null handle and an owner that is gone.
    T* Resolve() const {
        return generation_ == 0 ? nullptr
                                : static_cast<T*>(HandleOwner<T>::Slots().Find(index_, generation_));
    }

    friend bool operator==(Handle, Handle) = default;

  private:
    friend class HandleOwner<T>;
    Handle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 is the null handle
};

// One T's identity for as long as it lives: a member of the T, built with its address. Not
// copyable: a copy of the T is another owner and builds its own.
template <class T>
class HandleOwner {
  public:
    explicit HandleOwner(T* owner) {
        const HandleSlots::Issued issued = Slots().Take(owner);
        handle_ = Handle<T>(issued.index, issued.generation);
    }
    ~HandleOwner() { Slots().Release(handle_.index_); }
    HandleOwner(const HandleOwner&) = delete;
    HandleOwner& operator=(const HandleOwner&) = delete;

    Handle<T> handle() const { return handle_; }

  private:
    friend class Handle<T>;
    static HandleSlots& Slots() {
        // Never destroyed: owners in static storage may outlive any other static.
        static HandleSlots* slots = new HandleSlots;
        return *slots;
    }

    Handle<T> handle_;
};

}  // namespace engine
