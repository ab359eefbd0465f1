#pragma once

namespace engine::physics {
class Collider;
}

namespace Tavrin::Application::Entities {

// A racer's memory of the collider it touched last: staying in contact with one collider reacts
// once, and touching another one in between makes the first react again.
class ContactMemory {
  public:
    // Whether a contact with `collider` is handled; `frozen` (finished or dead) refuses every
    // contact. The collider is remembered as the last one either way.
    bool Accept(const engine::physics::Collider* collider, bool frozen) {
        const bool accepted = !frozen && collider != last_;
        last_ = collider;
        return accepted;
    }
    // The next contact is handled whatever it touches (on reset).
    void Forget() { last_ = nullptr; }
    const engine::physics::Collider* last() const { return last_; }

  private:
    const engine::physics::Collider* last_ = nullptr;
};

}  // namespace Tavrin::Application::Entities
