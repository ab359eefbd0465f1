#include "framework/core/subscriptions.h"

#include "framework/core/exception.h"

namespace Tavrin {

Subscriptions::Subscriptions(std::string_view owner, std::initializer_list<Line> lines)
    : owner_(owner), lines_(lines) {
    for (const Line& line : lines_) {
        if (line.link_->empty())
            throw Exception(owner_ + ": the handler of " + std::string(line.eventName()) + " is empty.");
    }
}

void Subscriptions::Subscribe() {
    if (subscribed_) return;
    // Every place is looked up before the first line attaches, so a line the order cannot place
    // leaves the holder as it was.
    for (const Line& line : lines_) ListenerOrder::PlaceOf(line.link_->target(), owner_);
    for (const Line& line : lines_) line.link_->Attach(ListenerOrder::PlaceOf(line.link_->target(), owner_));
    subscribed_ = true;
}

void Subscriptions::Unsubscribe() {
    if (!subscribed_) return;
    for (const Line& line : lines_) line.link_->Detach();
    subscribed_ = false;
}

}  // namespace Tavrin
