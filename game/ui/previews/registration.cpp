#include "game/ui/previews/registration.h"

#include "game/ui/previews/renderer_helper.h"
#include "game/ui/previews/renderer_manager.h"
#include "game/ui/previews/renderer_preview.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Entities {

void RegisterPreviewTypes() {
    using EntityTypes::Full;
    Templates::ComponentTypes::Register<RendererPreview>(Full("RendererPreview"), "Tavrin.Entities.Node");
    Templates::ComponentTypes::Register<RendererHelper>(Full("RendererHelper"), "Tavrin.Entities.Node");
    Templates::ComponentTypes::Register<RendererParent>(Full("RendererParent"), "Tavrin.Entities.Node");
    Managers::RendererManager::EnsureInitialized();
}

}  // namespace Tavrin::Application::Entities
