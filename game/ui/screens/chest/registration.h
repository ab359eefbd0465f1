#pragma once

namespace Tavrin::Application::Entities {

// The chest room's popup, its slots and widgets, and the 3D chest they show.
void RegisterChestTypes();

}  // namespace Tavrin::Application::Entities
