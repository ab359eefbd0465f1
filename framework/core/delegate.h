#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "framework/core/handler.h"

namespace Tavrin {

// A multicast handler list: `+=` appends, `-=` removes the last equal handler, Invoke calls the
// handlers in the order they were added. An invocation walks the list as it was when it began, so
// handlers added or removed meanwhile take effect from the next one; the list is shared
// copy-on-write, so invoking allocates nothing. A change outside an invocation edits the list in
// place, so adding and removing the same handlers again reuses its storage.
template <class... Args>
class Delegate {
  public:
    using Subscriber = Handler<Args...>;

    Delegate& operator+=(const Subscriber& handler) {
        Writable().push_back(handler);
        return *this;
    }

    Delegate& operator-=(const Subscriber& handler) {
        if (!list_) return *this;
        for (std::size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i] == handler) {
                List& list = Writable();
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
        return *this;
    }

    // Calls every handler; an exception from one stops the rest and propagates.
    void Invoke(const Args&... args) const {
        if (!list_) return;
        const std::shared_ptr<const List> snapshot = list_;
        if (snapshot->empty()) return;
        for (const Subscriber& handler : *snapshot) handler(args...);
    }

    bool empty() const { return !list_ || list_->empty(); }
    std::size_t size() const { return list_ ? list_->size() : 0; }

  private:
    using List = std::vector<Subscriber>;
    // The list to change: this one unless an invocation holds it, else a copy.
    List& Writable() {
        if (!list_)
            list_ = std::make_shared<List>();
        else if (list_.use_count() > 1)
            list_ = std::make_shared<List>(*list_);
        return *list_;
    }
    std::shared_ptr<List> list_;
};

}  // namespace Tavrin
