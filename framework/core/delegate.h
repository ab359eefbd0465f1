#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "framework/core/handler.h"

namespace Tavrin {

// A multicast handler list: `+=` appends, `-=` removes the last equal handler, Invoke calls the
// handlers in the order they were added. An invocation walks the list as it was when it began, so
// handlers added or removed meanwhile take effect from the next one; the list is shared
// copy-on-write, so invoking allocates nothing and only changing it does.
template <class... Args>
class Delegate {
  public:
    using Subscriber = Handler<Args...>;

    Delegate& operator+=(const Subscriber& handler) {
        auto next = list_ ? std::make_shared<List>(*list_) : std::make_shared<List>();
        next->push_back(handler);
        list_ = std::move(next);
        return *this;
    }

    Delegate& operator-=(const Subscriber& handler) {
        if (!list_) return *this;
        for (std::size_t i = list_->size(); i-- > 0;) {
            if ((*list_)[i] == handler) {
                auto next = std::make_shared<List>(*list_);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                list_ = next->empty() ? nullptr : std::move(next);
                break;
            }
        }
        return *this;
    }

    // Calls every handler; an exception from one stops the rest and propagates.
    void Invoke(const Args&... args) const {
        if (!list_) return;
        const std::shared_ptr<const List> snapshot = list_;
        for (const Subscriber& handler : *snapshot) handler(args...);
    }

    bool empty() const { return !list_; }
    std::size_t size() const { return list_ ? list_->size() : 0; }

  private:
    using List = std::vector<Subscriber>;
    std::shared_ptr<const List> list_;
};

}  // namespace Tavrin
