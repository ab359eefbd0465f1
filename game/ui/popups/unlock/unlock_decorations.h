#pragma once

namespace Tavrin::Entities {
class Node;
}

namespace Tavrin::Application::Popups {

// The two light rays behind an unlocked skin: they turn opposite ways at 50° a second and breathe
// between full and 0.7 fade, out of step with each other, for as long as they show.
void SpinAndBreathe(Tavrin::Entities::Node* first, Tavrin::Entities::Node* second);

}  // namespace Tavrin::Application::Popups
