#pragma once

#include "framework/core/event.h"

namespace Tavrin::Application {

namespace Entities {
class Player;
class Rocket;
}  // namespace Entities

// The events below in declaration order, one line each: X(name, argument types...).
#define TAVRIN_RACER_EVENTS(X)                                          \
    X(PlayerFlyStarted, ::Tavrin::Application::Entities::Player*)       \
    X(PlayerFlyFinished, ::Tavrin::Application::Entities::Player*)      \
    X(PlayerRunStarted, ::Tavrin::Application::Entities::Player*)       \
    X(PlayerRunFinished, ::Tavrin::Application::Entities::Player*)      \
    X(PlayerCollision, ::Tavrin::Application::Entities::Player*)        \
    X(PlayerLanded, ::Tavrin::Application::Entities::Player*)           \
    X(PlayerCollidedWithDrum, ::Tavrin::Application::Entities::Player*) \
    X(PlayerBoosted, ::Tavrin::Application::Entities::Player*)          \
    X(PlayerFinished, ::Tavrin::Application::Entities::Player*)         \
    X(RocketLaunched, ::Tavrin::Application::Entities::Rocket*)         \
    X(RocketExploded, ::Tavrin::Application::Entities::Rocket*)

// The player's and the rockets' events; found by name too, through `Events`.
class RacerEvents {
  public:
#define TAVRIN_DECLARE_EVENT(eventName, ...) static Event<__VA_ARGS__> eventName;
    TAVRIN_RACER_EVENTS(TAVRIN_DECLARE_EVENT)
#undef TAVRIN_DECLARE_EVENT
};

}  // namespace Tavrin::Application
