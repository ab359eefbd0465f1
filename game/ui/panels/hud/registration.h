#pragma once

namespace Tavrin::Application::Panels {

// The race HUD's classes for templates: the progress, position and power panels, the labels'
// panel and the pooled label.
void RegisterHudTypes();

}  // namespace Tavrin::Application::Panels
