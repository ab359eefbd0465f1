#pragma once

namespace Tavrin::Application::Entities {

// The model previews' entity classes, and the renderer manager's frame and reset handlers.
void RegisterPreviewTypes();

}  // namespace Tavrin::Application::Entities
