#include "framework/services/audio/registration.h"

#include "framework/core/data_asset.h"
#include "framework/core/exception.h"
#include "framework/core/initialization_table.h"
#include "framework/inspector/audio_event_asset_subscriber.h"
#include "framework/inspector/sound_event_asset.h"
#include "framework/inspector/vibration_event_asset.h"
#include "framework/inspector/vibration_event_asset_subscriber.h"
#include "framework/managers/audio_manager.h"
#include "framework/services/audio/entities/music.h"
#include "framework/services/audio/entities/sound.h"
#include "framework/services/audio/entities/sound_spatial.h"
#include "framework/templates/component_types.h"

namespace Tavrin::Audio {

void RegisterAudioStartup() {
    using Templates::ComponentTypes;
    // The abstract base is registered only so the concrete classes count as entity classes.
    ComponentTypes::Entry base;
    base.fullName = "Tavrin.Audio.Entities.Node";
    base.shortName = base.fullName;  // "Node" already names the framework's entity
    base.type = typeid(Entities::Node);
    base.baseFullName = "Tavrin.Entities.Node";
    base.add = [](engine::SceneObject& object) -> engine::Component& {
        throw Exception("Template object <b>" + object.name() +
                        "</b> names the abstract class Tavrin.Audio.Entities.Node; use Music, Sound or "
                        "SoundSpatial");
    };
    ComponentTypes::Register(std::move(base));
    ComponentTypes::Register<Entities::Music>("Tavrin.Audio.Entities.Music", "Tavrin.Audio.Entities.Node");
    ComponentTypes::Register<Entities::Sound>("Tavrin.Audio.Entities.Sound", "Tavrin.Audio.Entities.Node");
    ComponentTypes::Register<Entities::SoundSpatial>("Tavrin.Audio.Entities.SoundSpatial",
                                                     "Tavrin.Audio.Entities.Sound");

    DataAssets::Register<Inspector::SoundEventAsset>("Tavrin.Inspector.SoundEventAsset");
    DataAssets::Register<Inspector::VibrationEventAsset>("Tavrin.Inspector.VibrationEventAsset");

    using Directors::InitializationTable;
    InitializationTable::Register(
        {"Tavrin.Managers.AudioManager", &Managers::AudioManager::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Inspector.AudioEventAssetSubscriber",
                                   &Inspector::AudioEventAssetSubscriber::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Inspector.VibrationEventAssetSubscriber",
                                   &Inspector::VibrationEventAssetSubscriber::EnsureInitialized});
}

}  // namespace Tavrin::Audio
