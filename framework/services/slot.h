#pragma once

#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Tavrin {

template <class Signature>
class Slot;

// A facade's operation slot: an ordered list of platform operations of one signature that the
// bindings fill at start-up. Calling it calls every operation in order; a query answers the last
// one's result, and an unbound slot answers R{} (false, no text) and does nothing.
template <class R, class... Args>
class Slot<R(Args...)> {
  public:
    using Operation = std::function<R(Args...)>;

    // Adds the operation after those already there (a default keeps running first).
    void Append(Operation operation) { operations_.push_back(std::move(operation)); }
    // Makes the operation the only one.
    void Assign(Operation operation) {
        operations_.clear();
        operations_.push_back(std::move(operation));
    }
    bool bound() const { return !operations_.empty(); }
    std::size_t size() const { return operations_.size(); }

    R operator()(Args... args) const {
        if constexpr (std::is_void_v<R>) {
            for (const Operation& operation : operations_) operation(args...);
        } else {
            R result{};
            for (const Operation& operation : operations_) result = operation(args...);
            return result;
        }
    }

  private:
    std::vector<Operation> operations_;
};

}  // namespace Tavrin
