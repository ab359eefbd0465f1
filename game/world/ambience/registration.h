#pragma once

namespace Tavrin::Application::Ambience {

// Registers the classes of the world's look that templates may name: the backgrounds, the sun and
// the scene fog. Once per process, after the world entities, before the first template is read.
void RegisterAmbienceTypes();

}  // namespace Tavrin::Application::Ambience
