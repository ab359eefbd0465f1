#pragma once

namespace Tavrin::Application::Entities {

// Registers the race camera's class for templates and points it at the player's racer. Once per
// process, before the camera template is read.
void RegisterCameraTypes();

}  // namespace Tavrin::Application::Entities
