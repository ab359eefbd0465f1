#pragma once

namespace Tavrin::Application::Entities {

// The menu panels' classes for the templates.
void RegisterMenuTypes();

}  // namespace Tavrin::Application::Entities
