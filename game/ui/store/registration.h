#pragma once

namespace Tavrin::Application::Items {

// The store's classes for the templates: its screens, tabs, pages, cells, dots and tab buttons.
void RegisterStoreTypes();

}  // namespace Tavrin::Application::Items
