/*
 * Logs a state's entry and exit under its own name, ignoring the neighbouring state passed in.
 */
#include "framework/core/global_state.h"

#include <spdlog/spdlog.h>

namespace Tavrin {

void GlobalState::LogEnter(State* /*previousState*/) {
    spdlog::info("<b>GLOBAL ENTER</b>: {}", GetName());
}

void GlobalState::LogExit(State* /*nextState*/) {
    spdlog::info("<b>GLOBAL EXIT</b>: {}", GetName());
}

}  // namespace Tavrin
