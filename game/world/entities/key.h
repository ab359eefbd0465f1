#pragma once

#include "game/world/entities/magnetable.h"

namespace Tavrin::Application::Entities {

// A key: it flies to the counter when collected.
class Key : public Magnetable {
  public:
    virtual void FlyToCounter() {}
    virtual bool IsAvailable() const { return true; }

  protected:
    Key() = default;
};

}  // namespace Tavrin::Application::Entities
