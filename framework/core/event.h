#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/handler.h"

namespace Tavrin {

// What every event offers whatever its arguments: its name and a handler that ignores them.
class IEvent {
  public:
    virtual ~IEvent() = default;

    virtual std::string_view name() const = 0;
    virtual std::size_t subscriberCount() const = 0;
    // Appends a handler that calls `action` and ignores the event's arguments. Calling the returned
    // function removes it again; a caller that drops it keeps the handler for the process.
    virtual std::function<void()> Subscribe(std::function<void()> action) = 0;
};

// A named event with an ordered list of handlers; Tavrin::Event<> has no arguments.
//
// Call walks the list by index. The index and the count of the walk belong to the event, which
// gives the rules the game relies on:
//   - a handler added during a call is first called by the next call;
//   - removing a handler at or before the running one steps the index back, so none is skipped;
//     removing a later one means it is not called;
//   - a nested call of the same event restarts the walk, and the outer call ends after the handler
//     that raised the nested one;
//   - an exception from a handler ends the call and propagates.
template <class... Args>
class Event : public IEvent {
  public:
    using Subscriber = Handler<Args...>;

    constexpr explicit Event(std::string_view name) : name_(name) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    std::string_view name() const override { return name_; }
    std::size_t subscriberCount() const override { return subscribers_.size(); }
    std::span<const Subscriber> subscribers() const { return subscribers_; }
    // Index of the handler being called; left at its last value after a call.
    std::int32_t invokePointer() const { return invokePointer_; }
    // Number of handlers the running call visits.
    std::int32_t invokeCount() const { return invokeCount_; }

    // The place of a handler added with += or Add.
    static constexpr std::int32_t kUnplaced = -1;

    // Appends a handler; one already in the list is added again and then called twice.
    Event& operator+=(const Subscriber& handler) {
        DoubleSubscriptionCheck(handler);
        subscribers_.push_back(handler);
        places_.push_back(kUnplaced);
        return *this;
    }

    // Adds a handler at its place among the placed ones: ahead of the first that has a later place,
    // else at the end. Unplaced handlers keep where they stand, so only the placed ones are ordered
    // whatever the order they come in. One placed during a call joins when the outermost call
    // ends, so no running walk meets it.
    Event& Place(const Subscriber& handler, std::int32_t place) {
        if (callDepth_ > 0) {
            pending_.push_back({handler, place});
            return *this;
        }
        Insert(handler, place);
        return *this;
    }
    // The place of each handler in subscribers(), kUnplaced for those appended.
    std::span<const std::int32_t> places() const { return places_; }

    // Appends a closure; the returned handler is the token that removes it again.
    template <class F>
    [[nodiscard]] Subscriber Add(F&& callable) {
        Subscriber handler = Subscriber::FromCallable(std::forward<F>(callable));
        *this += handler;
        return handler;
    }

    // Removes the first equal handler, if any, without disturbing a call in progress.
    Event& operator-=(const Subscriber& handler) {
        for (std::size_t i = 0; i < subscribers_.size(); ++i) {
            if (!(subscribers_[i] == handler)) continue;
            const auto index = static_cast<std::int32_t>(i);
            // A handler added during the running call stands past the walk's end; removing it must
            // not shorten the walk, or the call would skip one of the handlers it still owes.
            if (index < invokeCount_) --invokeCount_;
            if (invokePointer_ >= index) --invokePointer_;
            // The closure may be the one running: it lives until the outermost call returns.
            if (callDepth_ > 0 && subscribers_[i].closure_)
                retired_.push_back(std::move(subscribers_[i].closure_));
            subscribers_.erase(subscribers_.begin() + static_cast<std::ptrdiff_t>(i));
            places_.erase(places_.begin() + static_cast<std::ptrdiff_t>(i));
            return *this;
        }
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (!(it->handler == handler)) continue;
            pending_.erase(it);
            break;
        }
        return *this;
    }

    virtual void Call(const Args&... args) {
        SaveLogs(args...);
        PrintLogs(args...);
        invokePointer_ = 0;
        invokeCount_ = static_cast<std::int32_t>(subscribers_.size());
        if (invokeCount_ == 0) return;
        const CallScope scope(*this);
        do {
            // The handler may grow the list (moving it) or remove itself: all is read before the
            // call, and a removed closure is retired rather than destroyed.
            const Subscriber& current = subscribers_[static_cast<std::size_t>(invokePointer_)];
            current.invoke_(current.target_, current.function_, args...);
            ++invokePointer_;
        } while (invokePointer_ < invokeCount_);
    }

    std::function<void()> Subscribe(std::function<void()> action) override {
        const Subscriber handler =
            Subscriber::FromCallable([action = std::move(action)](const Args&...) { action(); });
        subscribers_.push_back(handler);
        places_.push_back(kUnplaced);
        return [this, handler] { *this -= handler; };
    }

  protected:
    // Hooks for diagnostics builds; they do nothing here.
    virtual void PrintLogs(const Args&...) {}
    virtual void SaveLogs(const Args&...) {}
    virtual void DoubleSubscriptionCheck(const Subscriber&) {}

  private:
    // Counts running calls; closures removed meanwhile are released when the outermost ends.
    class CallScope {
      public:
        explicit CallScope(Event& event) : event_(event) { ++event_.callDepth_; }
        ~CallScope() {
            if (--event_.callDepth_ != 0) return;
            event_.JoinPending();
            if (event_.retired_.empty()) return;
            // Moved out first: a closure's destructor may touch this event again.
            const auto retired = std::move(event_.retired_);
            event_.retired_.clear();
        }
        CallScope(const CallScope&) = delete;
        CallScope& operator=(const CallScope&) = delete;

      private:
        Event& event_;
    };

    void Insert(const Subscriber& handler, std::int32_t place) {
        DoubleSubscriptionCheck(handler);
        // Unplaced handlers (kUnplaced is below every place) are passed over, so they stay ahead.
        std::size_t at = 0;
        while (at < places_.size() && places_[at] <= place) ++at;
        subscribers_.insert(subscribers_.begin() + static_cast<std::ptrdiff_t>(at), handler);
        places_.insert(places_.begin() + static_cast<std::ptrdiff_t>(at), place);
    }

    void JoinPending() {
        if (pending_.empty()) return;
        const auto pending = std::move(pending_);
        pending_.clear();
        for (const PendingPlace& p : pending) Insert(p.handler, p.place);
    }

    struct PendingPlace {
        Subscriber handler;
        std::int32_t place;
    };

    std::string_view name_;
    std::vector<Subscriber> subscribers_;
    std::vector<std::int32_t> places_;   // beside subscribers_, one each
    std::vector<PendingPlace> pending_;  // placed during a call
    std::int32_t invokePointer_ = 0;
    std::int32_t invokeCount_ = 0;
    std::int32_t callDepth_ = 0;
    std::vector<std::shared_ptr<void>> retired_;
};

}  // namespace Tavrin
