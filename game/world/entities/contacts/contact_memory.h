#pragma once

#include "engine/physics/collider.h"
#include "framework/entities/ref.h"

namespace Tavrin::Application::Entities {

// A racer's memory of the collider it touched last: staying in contact with one collider reacts
// once, and touching another one in between makes the first react again. The collider is held by
// id, so one destroyed since cannot be mistaken for a new collider made where it was.
class ContactMemory {
  public:
    // Whether a contact with `collider` is handled; `frozen` (finished or dead) refuses every
    // contact. Remember it afterwards, handled or not: the handling may itself forget.
    bool Handles(const engine::physics::Collider* collider, bool frozen) const {
        return !frozen && collider != last_.Get();
    }
    void Remember(const engine::physics::Collider* collider) {
        last_ = Tavrin::Entities::Ref<const engine::physics::Collider>::To(collider);
    }
    // The next contact is handled whatever it touches (on reset).
    void Forget() { last_ = nullptr; }
    // Null also once the collider is gone.
    const engine::physics::Collider* last() const { return last_.Get(); }

  private:
    Tavrin::Entities::Ref<const engine::physics::Collider> last_;
};

}  // namespace Tavrin::Application::Entities
