#pragma once

namespace Tavrin::Application::Entities {

// The kit's widgets and the panels built on them, for object templates.
void RegisterKitTypes();

}  // namespace Tavrin::Application::Entities
