#pragma once

namespace Tavrin::Application::Entities {

// Registers the world-object classes (and the interactable parts) that templates and stored blocks
// may name. Once per process, before the first template is read.
void RegisterWorldEntityTypes();

}  // namespace Tavrin::Application::Entities
