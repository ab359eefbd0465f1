#pragma once

namespace Tavrin::Application::Entities {

// The model previews' entity classes.
void RegisterPreviewTypes();
// The renderer manager and its nested classes in the start-up walk: the manager subscribes its
// frame and reset handlers at its first use or, at the latest, when the walk reaches it.
void RegisterPreviewStartup();

}  // namespace Tavrin::Application::Entities
