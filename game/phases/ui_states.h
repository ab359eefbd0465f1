#pragma once

#include "framework/core/ui_state.h"

// The UI machine's states that the game phases ask about, so the question is one of type. The
// UI machine's own states are these or derive from them, under the same class names.
namespace Tavrin::Application::UIStates {

class Finish : public UIState {};
class Jetpack : public UIState {};
class Menu : public UIState {};
class Store : public UIState {};

}  // namespace Tavrin::Application::UIStates
