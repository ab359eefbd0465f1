#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "framework/core/type_name.h"
#include "framework/managers/pools_manager.h"
#include "framework/services/audio/entities/music.h"
#include "framework/services/audio/entities/sound.h"
#include "framework/services/audio/entities/sound_spatial.h"

namespace tavrin::test {

// A pool template of an audio node class built in code: one inactive object with the node.
template <class T>
Tavrin::Managers::PoolTemplate AudioNodeTemplate() {
    return {std::string(Tavrin::TypeName<T>()), [] {
                engine::SceneObject* object =
                    engine::SceneObject::Create(std::string(Tavrin::BareTypeName<T>()));
                T& node = object->AddComponent<T>();
                object->SetActive(false);
                return static_cast<Tavrin::Entities::Node*>(&node);
            }};
}

// Silent audio and the templates of the music, sound and spatial sound pools, so Music.Play and
// Sound.Play find their nodes. Before PoolsManager::EnsureInitialized.
inline void RegisterAudioPools() {
    namespace Nodes = Tavrin::Audio::Entities;
    engine::audio::Open(engine::audio::DeviceMode::Silent);
    Tavrin::Managers::PoolsManager::RegisterTemplate(AudioNodeTemplate<Nodes::Music>());
    Tavrin::Managers::PoolsManager::RegisterTemplate(AudioNodeTemplate<Nodes::Sound>());
    Tavrin::Managers::PoolsManager::RegisterTemplate(AudioNodeTemplate<Nodes::SoundSpatial>());
}

}  // namespace tavrin::test
