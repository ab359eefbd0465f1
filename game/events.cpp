/*
 * Expands the four event lists twice: once to define the static event objects, once to build a
 * single table of pointers to them that Register hands to the framework. Because both expansions
 * read the same lists, an event added to a list is defined and registered with no change here.
 */
#include "game/events.h"

#include "game/progression_events.h"
#include "game/racer_events.h"
#include "game/world_events.h"

namespace Tavrin::Application {

// The member's own name, stringised, becomes the event's name: ChestOpened expands to constinit
// Event<> Events::ChestOpened{"ChestOpened"}. constinit rejects any initialiser that would have to
// run at start-up, so static initialisers in other source files can already use an event.
#define TAVRIN_DEFINE_EVENT(owner, eventName, ...) constinit Event<__VA_ARGS__> owner::eventName{#eventName};
#define TAVRIN_DEFINE_GAME_EVENT(eventName, ...) TAVRIN_DEFINE_EVENT(Events, eventName, __VA_ARGS__)
#define TAVRIN_DEFINE_WORLD_EVENT(eventName, ...) TAVRIN_DEFINE_EVENT(WorldEvents, eventName, __VA_ARGS__)
#define TAVRIN_DEFINE_RACER_EVENT(eventName, ...) TAVRIN_DEFINE_EVENT(RacerEvents, eventName, __VA_ARGS__)
#define TAVRIN_DEFINE_PROGRESSION_EVENT(eventName, ...) \
    TAVRIN_DEFINE_EVENT(ProgressionEvents, eventName, __VA_ARGS__)
TAVRIN_GAME_EVENTS(TAVRIN_DEFINE_GAME_EVENT)
TAVRIN_WORLD_EVENTS(TAVRIN_DEFINE_WORLD_EVENT)
TAVRIN_RACER_EVENTS(TAVRIN_DEFINE_RACER_EVENT)
TAVRIN_PROGRESSION_EVENTS(TAVRIN_DEFINE_PROGRESSION_EVENT)
#undef TAVRIN_DEFINE_PROGRESSION_EVENT
#undef TAVRIN_DEFINE_RACER_EVENT
#undef TAVRIN_DEFINE_WORLD_EVENT
#undef TAVRIN_DEFINE_GAME_EVENT
#undef TAVRIN_DEFINE_EVENT

void Events::Register() {
#define TAVRIN_LIST_GAME_EVENT(eventName, ...) &Events::eventName,
#define TAVRIN_LIST_WORLD_EVENT(eventName, ...) &WorldEvents::eventName,
#define TAVRIN_LIST_RACER_EVENT(eventName, ...) &RacerEvents::eventName,
#define TAVRIN_LIST_PROGRESSION_EVENT(eventName, ...) &ProgressionEvents::eventName,
    // Each listed entry brings its own trailing comma, so the four lists join without separators,
    // in the order game, world, racer, progression.
    static IEvent* const game[] = {TAVRIN_GAME_EVENTS(TAVRIN_LIST_GAME_EVENT)
                                       TAVRIN_WORLD_EVENTS(TAVRIN_LIST_WORLD_EVENT)
                                           TAVRIN_RACER_EVENTS(TAVRIN_LIST_RACER_EVENT)
                                               TAVRIN_PROGRESSION_EVENTS(TAVRIN_LIST_PROGRESSION_EVENT)};
#undef TAVRIN_LIST_PROGRESSION_EVENT
#undef TAVRIN_LIST_RACER_EVENT
#undef TAVRIN_LIST_WORLD_EVENT
#undef TAVRIN_LIST_GAME_EVENT
    RegisterGameEvents(game);
}

void Events::RequestCustomReset(float delay) {
    CustomReset.Call(delay);
}

}  // namespace Tavrin::Application
