#pragma once

#include <cstdint>

namespace engine::tween {

// Names the owner of sequences (an entity, a panel) for KillTarget. An owner holds a TargetOwner,
// which hands the handle out; once the owner is gone its handle is stale and refused, so a later
// owner built at the same address is never taken for it.
class Target {
  public:
    Target() = default;

    // Not the null handle; says nothing about whether its owner still exists.
    bool IsValid() const { return generation_ != 0; }
    // Its owner still exists.
    bool IsAlive() const;

    friend bool operator==(Target, Target) = default;

  private:
    friend class TargetOwner;
    Target(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // 0 is the null handle
};

// One owner identity for as long as it lives. A copy is another owner and gets its own identity;
// assignment keeps the identity it has.
class TargetOwner {
  public:
    TargetOwner();
    ~TargetOwner();
    TargetOwner(const TargetOwner&) : TargetOwner() {}
    TargetOwner& operator=(const TargetOwner&) { return *this; }

    Target target() const { return target_; }

  private:
    Target target_;
};

}  // namespace engine::tween
