#pragma once

namespace Tavrin::Application::Progression {

// The items, the item groups and the skin unlocking: data assets and start-up entries.
void RegisterItemsStartup();

}  // namespace Tavrin::Application::Progression
