#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/event.h"
#include "framework/core/event_list.h"
#include "framework/core/item_data.h"

namespace Tavrin {

// The framework's named events, and the one name map over them and the game's events (data
// assets subscribe by name). The events are constant-initialized statics, so they exist before
// any other code can subscribe.
class Events {
  public:
    // Name of the scene object that receives the native side's messages.
    static constexpr std::string_view instanceName = "events";

#define TAVRIN_DECLARE_EVENT(eventName, ...) static Event<__VA_ARGS__> eventName;
    TAVRIN_FRAMEWORK_EVENTS(TAVRIN_DECLARE_EVENT)
#undef TAVRIN_DECLARE_EVENT

    // The event of that name; fails when there is none.
    static IEvent& Get(std::string_view name);
    static bool Contains(std::string_view name);
    // Every named event in map order: the game's (once registered), then the framework's.
    static std::span<IEvent* const> All();

    // PreReset, Reset and PostReset, in one go.
    static void RequestReset();

    // Start-up raises ApplicationLoaded once, at the end of the director's walk, and marks here that
    // it has; the mark goes when the application finishes or the director is reset. A handler that
    // joins while it stands is never called by start-up.
    static bool StartUpHasLoaded() {
        return startUpHasLoaded_;
    }
    static void MarkStartUpLoaded(bool loaded) {
        startUpHasLoaded_ = loaded;
    }

  protected:
    // The game's registry hands over its events, in declaration order, once at start-up; they
    // enter the name map ahead of the framework's. Fails on a name that is already taken.
    static void RegisterGameEvents(std::span<IEvent* const> events);

  private:
    static inline constinit bool startUpHasLoaded_ = false;
};

}  // namespace Tavrin
