/*
 * Enters the preview entity classes in the type table under their template names, and puts the
 * renderer manager with its nested classes into the start-up table. The two functions share no
 * state.
 */
#include "game/ui/previews/registration.h"

#include <string>

#include "framework/core/initialization_table.h"
#include "game/ui/previews/renderer_helper.h"
#include "game/ui/previews/renderer_manager.h"
#include "game/ui/previews/renderer_preview.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Entities {

void RegisterPreviewTypes() {
    using EntityTypes::Concrete;
    using Tavrin::Entities::Node;
    Concrete<RendererPreview, Node>("RendererPreview");
    Concrete<RendererHelper, Node>("RendererHelper");
    Concrete<RendererParent, Node>("RendererParent");
}

// Each nested name begins with a dot and is appended to the manager's own, giving for example
// "Tavrin.Application.Managers.RendererManager.RendererChest". Only the manager's entry carries a
// function to run.
void RegisterPreviewStartup() {
    using Directors::InitializationTable;
    constexpr const char* kManager = "Tavrin.Application.Managers.RendererManager";
    InitializationTable::Register({kManager, &Managers::RendererManager::EnsureInitialized});
    // The nested renderer classes are visited and counted; they have nothing to initialize.
    for (const char* nested :
         {".BaseRenderer", ".BaseRenderer.SettingsDelegate", ".RendererChest", ".RendererDriver",
          ".RendererGlider", ".RendererJetpack", ".RendererParachute", ".Renderer"})
        InitializationTable::Register({std::string(kManager) + nested});
}

}  // namespace Tavrin::Application::Entities
