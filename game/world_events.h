#pragma once

#include "framework/core/event.h"

namespace Tavrin::Application {

namespace Entities {
class AerostatSimple;
class Barrel;
class Coin;
class Mine;
}  // namespace Entities

// The events below in declaration order, one line each: X(name, argument types...).
#define TAVRIN_WORLD_EVENTS(X)                                                  \
    X(AerostatBlow, ::Tavrin::Application::Entities::AerostatSimple*)           \
    X(AerostatBlowFromPlayer, ::Tavrin::Application::Entities::AerostatSimple*) \
    X(BarrelBlow, ::Tavrin::Application::Entities::Barrel*)                     \
    X(BarrelBlowFromPlayer, ::Tavrin::Application::Entities::Barrel*)           \
    X(CoinCollected, ::Tavrin::Application::Entities::Coin*)                    \
    X(MineBlow, ::Tavrin::Application::Entities::Mine*)                         \
    X(MineBlowFromPlayer, ::Tavrin::Application::Entities::Mine*)

// The world objects' events: blown objects and picked coins; found by name too, through `Events`.
class WorldEvents {
  public:
#define TAVRIN_DECLARE_EVENT(eventName, ...) static Event<__VA_ARGS__> eventName;
    TAVRIN_WORLD_EVENTS(TAVRIN_DECLARE_EVENT)
#undef TAVRIN_DECLARE_EVENT
};

}  // namespace Tavrin::Application
