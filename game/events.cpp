#include "game/events.h"

namespace Tavrin::Application {

#define TAVRIN_DEFINE_EVENT(eventName, ...) constinit Event<__VA_ARGS__> Events::eventName{#eventName};
TAVRIN_GAME_EVENTS(TAVRIN_DEFINE_EVENT)
#undef TAVRIN_DEFINE_EVENT

void Events::Register() {
#define TAVRIN_LIST_EVENT(eventName, ...) &Events::eventName,
    static IEvent* const game[] = {TAVRIN_GAME_EVENTS(TAVRIN_LIST_EVENT)};
#undef TAVRIN_LIST_EVENT
    RegisterGameEvents(game);
}

void Events::RequestCustomReset(float delay) {
    CustomReset.Call(delay);
}

}  // namespace Tavrin::Application
