#pragma once

#include "engine/core/handle.h"

namespace engine::tween {

class TargetOwner;

// Names the owner of sequences (an entity, a panel) for KillTarget; a stale one is refused.
using Target = Handle<TargetOwner>;

// One owner identity for as long as it lives. A copy is another owner and gets its own identity;
// assignment keeps the identity it has.
class TargetOwner {
  public:
    TargetOwner() = default;
    TargetOwner(const TargetOwner&) : TargetOwner() {}
    TargetOwner& operator=(const TargetOwner&) { return *this; }

    Target target() const { return owner_.handle(); }

  private:
    HandleOwner<TargetOwner> owner_{this};
};

}  // namespace engine::tween
