#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "framework/core/delegate.h"
#include "framework/core/event.h"
#include "framework/core/handler.h"

namespace Tavrin {

// An owner's event connections for one of its lifetimes (subscribed, enabled, ...): Connect joins
// the event at once and remembers the pair, Release leaves every event joined since, and the
// holder releases what is left when it goes, so the list is written once, where it is joined.
//
//   void ChestKeysHolder::Subscribe() {
//       Node::Subscribe();
//       Connect(Events::ChestOpened, Bind<&ChestKeysHolder::OnChestOpened>(this));
//   }
//
// Only (object, member) bindings are held: they need no storage of their own.
class Connections {
  public:
    Connections() = default;
    ~Connections() { Release(); }
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;

    // `event += handler`, undone by Release. Connecting the same pair twice joins twice, as the
    // event does, and Release takes both away.
    template <auto Method, class... Args>
    void Connect(Event<Args...>& event, BoundMethod<Method> bound) {
        Join(event, Handler<Args...>(bound));
    }
    // `delegate += handler`, for the delegates other objects own (a button's press, a state's
    // enter). Such a source may go before the holder: see Forget.
    template <auto Method, class... Args>
    void Connect(Delegate<Args...>& delegate, BoundMethod<Method> bound) {
        Join(delegate, Handler<Args...>(bound));
    }

    // Leaves every event joined since the last release, first to last.
    void Release() {
        // Most pooled entities' subscriptions join nothing once the application has loaded.
        if (inlineCount_ == 0 && overflow_.empty()) return;
        // Taken out first: leaving an event may run code that connects again.
        std::array<Link, kInline> first;
        const std::size_t firstCount = inlineCount_;
        std::copy_n(inline_.begin(), firstCount, first.begin());
        std::vector<Link> more;
        more.swap(overflow_);
        inlineCount_ = 0;
        for (std::size_t i = 0; i < firstCount; ++i) first[i].detach(first[i]);
        for (const Link& link : more) link.detach(link);
        // Keep the grown list for the next lifetime unless that one already started one.
        more.clear();
        if (overflow_.empty()) overflow_.swap(more);
    }

    // Drops every connection without leaving its source: for sources that are gone already (a
    // machine destroyed before the entity that listened to it).
    void Forget() {
        inlineCount_ = 0;
        overflow_.clear();
    }

    std::size_t size() const { return inlineCount_ + overflow_.size(); }
    bool empty() const { return size() == 0; }

  private:
    struct Link {
        void* event;  // the event or delegate
        void* target;
        void (*invoke)();
        void (*detach)(const Link& link);
    };

    template <class Source, class... Args>
    void Join(Source& source, const Handler<Args...>& handler) {
        source += handler;
        // The handler's own fields are kept, not rebuilt at release: the compiler may fold look-alike
        // members into one, and only the address the source holds is sure to match.
        const Link link{&source, handler.target_, reinterpret_cast<void (*)()>(handler.invoke_),
                        &Detach<Source, Args...>};
        if (inlineCount_ < kInline)
            inline_[inlineCount_++] = link;
        else
            overflow_.push_back(link);
    }

    template <class Source, class... Args>
    static void Detach(const Link& link) {
        Handler<Args...> handler;
        handler.invoke_ = reinterpret_cast<typename Handler<Args...>::Invoke>(link.invoke);
        handler.target_ = link.target;
        *static_cast<Source*>(link.event) -= handler;
    }

    // Most owners join a handful of events: those need no allocation, so a pooled entity's first
    // hand-out in a warm race allocates nothing either.
    static constexpr std::size_t kInline = 4;
    std::array<Link, kInline> inline_{};
    std::size_t inlineCount_ = 0;
    std::vector<Link> overflow_;
};

}  // namespace Tavrin
