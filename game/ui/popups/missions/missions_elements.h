#pragma once

namespace Tavrin::Application::Entities {

// The missions popup's classes for the templates.
void RegisterMissionsTypes();

}  // namespace Tavrin::Application::Entities
