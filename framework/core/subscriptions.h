#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/core/event.h"
#include "framework/core/handler.h"
#include "framework/core/listener_order.h"

namespace Tavrin {

// A manager's event handlers, declared once as a list of (event, handler) lines. Subscribe()
// adds them in list order, Unsubscribe() removes exactly those (each the first match, as
// `Event -=` does), and the holder knows whether it is subscribed, so a reset never has to repeat
// the list by hand. Handlers are identified as the event identifies them: a free function, an
// (object, member) binding, or the closure token the line itself keeps.
//
//   Subscriptions& Handlers() {
//       static Subscriptions handlers("Tavrin.Application.Managers.FogManager",
//                                     {Subscriptions::On(Events::Reset, &OnReset),
//                                      Subscriptions::On(Application::RacerEvents::PlayerFinished,
//                                                        &OnFinished)});
//       return handlers;
//   }
//
// The holder does not unsubscribe when destroyed: static managers keep theirs for the process.
class Subscriptions {
  public:
    // One line of the list.
    class Line {
      public:
        std::string_view eventName() const { return link_->eventName(); }

      private:
        friend class Subscriptions;
        struct Link {
            virtual ~Link() = default;
            virtual const IEvent& target() const = 0;
            virtual void Attach(std::optional<std::int32_t> place) const = 0;
            virtual void Detach() const = 0;
            virtual std::string_view eventName() const = 0;
            virtual bool empty() const = 0;
        };
        explicit Line(std::shared_ptr<const Link> link) : link_(std::move(link)) {}
        std::shared_ptr<const Link> link_;
    };

    // A line: `handler` on `event`. The handler's arguments are the event's.
    template <class... Args>
    static Line On(Event<Args...>& event, std::type_identity_t<Handler<Args...>> handler) {
        return Line(std::make_shared<const EventLink<Args...>>(event, std::move(handler)));
    }

    // `owner` names the manager in diagnostics; a line without a handler fails here.
    Subscriptions(std::string_view owner, std::initializer_list<Line> lines);
    Subscriptions(const Subscriptions&) = delete;
    Subscriptions& operator=(const Subscriptions&) = delete;

    // Adds every line in list order, each at the owner's place where the app's listener order
    // places it; nothing when already subscribed.
    void Subscribe();
    // Removes every line, first to last; nothing when not subscribed.
    void Unsubscribe();
    bool subscribed() const { return subscribed_; }

    const std::string& owner() const { return owner_; }
    const std::vector<Line>& lines() const { return lines_; }

  private:
    template <class... Args>
    struct EventLink final : Line::Link {
        EventLink(Event<Args...>& event, Handler<Args...> handler)
            : event(event), handler(std::move(handler)) {}
        const IEvent& target() const override { return event; }
        void Attach(std::optional<std::int32_t> place) const override {
            if (place)
                event.Place(handler, *place);
            else
                event += handler;
        }
        void Detach() const override { event -= handler; }
        std::string_view eventName() const override { return event.name(); }
        bool empty() const override { return !handler; }

        Event<Args...>& event;
        Handler<Args...> handler;
    };

    std::string owner_;
    std::vector<Line> lines_;
    bool subscribed_ = false;
};

}  // namespace Tavrin
