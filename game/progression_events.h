#pragma once

#include "framework/core/event.h"

namespace Tavrin::Application {

namespace Managers {
class BaseMission;
class BaseUpgrade;
}  // namespace Managers
namespace Items {
class SimpleItem;
}  // namespace Items

// The events below in declaration order, one line each: X(name, argument types...).
#define TAVRIN_PROGRESSION_EVENTS(X)                                            \
    X(ActiveMissionStateChanged, ::Tavrin::Application::Managers::BaseMission*) \
    X(UpgradeUpgraded, ::Tavrin::Application::Managers::BaseUpgrade*)           \
    X(StoreDeactivatedItemClick, ::Tavrin::Application::Items::SimpleItem*)

// The missions', upgrades' and store's events that carry their item; found by name too, through
// `Events`.
class ProgressionEvents {
  public:
#define TAVRIN_DECLARE_EVENT(eventName, ...) static Event<__VA_ARGS__> eventName;
    TAVRIN_PROGRESSION_EVENTS(TAVRIN_DECLARE_EVENT)
#undef TAVRIN_DECLARE_EVENT
};

}  // namespace Tavrin::Application
