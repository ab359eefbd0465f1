/*
 * Turns the break of either kind of pane into that kind's own event, raised once per break.
 */
#include "game/world/entities/breakables/window.h"

#include "game/events.h"
#include "game/world/entities/breakables/rope_window.h"

namespace Tavrin::Application::Entities {

void Window::OnBroked() {
    Events::WindowBroked.Call();
}

void RopeWindow::OnBroked() {
    Events::RopeWindowBroked.Call();
}

}  // namespace Tavrin::Application::Entities
