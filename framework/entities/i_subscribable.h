#pragma once

namespace Tavrin::Entities {

// Something that joins and leaves the framework's events as a whole: pools and the template loader
// subscribe an entity once it is live and unsubscribe it when it goes back.
class ISubscribable {
  public:
    virtual ~ISubscribable() = default;

    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
};

}  // namespace Tavrin::Entities
