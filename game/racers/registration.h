#pragma once

namespace Tavrin::Application::Entities {

// Registers the racer classes (player, bot) and the racer parts that templates may name. Once per
// process, after the world-object classes and before the first template is read.
void RegisterRacerTypes();

}  // namespace Tavrin::Application::Entities
