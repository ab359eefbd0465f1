#pragma once

namespace Tavrin::Application {

// The world's data-asset records, world-object and ambience classes, and its managers' start-up
// entries. Before the racers' classes, which derive from world objects.
void RegisterWorldStartup();

}  // namespace Tavrin::Application
