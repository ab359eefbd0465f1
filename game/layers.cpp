#include "game/layers.h"

#include "engine/core/layers.h"

namespace Tavrin::Application {

void NameGameLayers() {
    engine::Layers::SetName(8, "Ground");
    engine::Layers::SetName(9, "Interactable");
    engine::Layers::SetName(10, "ModelsRenderer");
    engine::Layers::SetName(11, "ModelsRenderer.Disabled");
}

}  // namespace Tavrin::Application
