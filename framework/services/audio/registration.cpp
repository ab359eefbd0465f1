/*
 * Adds the audio layer's entries to two start-up tables. The component table receives the abstract
 * node class first, then the concrete classes, each registered with its parent, so SoundSpatial
 * counts as a Sound and through it as a node. The initialization table receives the audio manager
 * by name and function.
 */
#include "framework/services/audio/registration.h"

#include "framework/core/exception.h"
#include "framework/core/initialization_table.h"
#include "framework/services/audio/audio_manager.h"
#include "framework/services/audio/entities/music.h"
#include "framework/services/audio/entities/sound.h"
#include "framework/services/audio/entities/sound_spatial.h"
#include "framework/templates/component_types.h"

namespace Tavrin::Audio {

void RegisterAudioStartup() {
    using Templates::ComponentTypes;
    // The abstract base is registered only so the concrete classes count as entity classes.
    ComponentTypes::Entry base =
        ComponentTypes::AbstractEntryOf<Entities::Node, Tavrin::Entities::Node>("Tavrin.Audio.Entities.Node");
    base.shortName = base.fullName;  // "Node" already names the framework's entity
    // Replaces the add step with one that throws, so a template naming the abstract class fails
    // with the object's name in the message instead of yielding a component.
    base.add = [](engine::SceneObject& object) -> engine::Component& {
        throw Exception("Template object <b>" + object.name() +
                        "</b> names the abstract class Tavrin.Audio.Entities.Node; use Music, Sound or "
                        "SoundSpatial");
    };
    ComponentTypes::Register(std::move(base));
    ComponentTypes::Register<Entities::Music, Entities::Node>("Tavrin.Audio.Entities.Music");
    ComponentTypes::Register<Entities::Sound, Entities::Node>("Tavrin.Audio.Entities.Sound");
    ComponentTypes::Register<Entities::SoundSpatial, Entities::Sound>("Tavrin.Audio.Entities.SoundSpatial");

    using Directors::InitializationTable;
    // Hands over a function pointer; the manager is not initialized by this call.
    InitializationTable::Register(
        {"Tavrin.Managers.AudioManager", &Managers::AudioManager::EnsureInitialized});
}

}  // namespace Tavrin::Audio
