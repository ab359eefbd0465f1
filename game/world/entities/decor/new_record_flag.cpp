#include "game/world/entities/decor/new_record_flag.h"

#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/core/scene_object.h"
#include "engine/fx/animation.h"
#include "engine/fx/animation_clip.h"

namespace Tavrin::Application::Entities {

void NewRecordFlag::OnCreate() {
    Entity::OnCreate();
    // Laid without a clip player: the flag keeps one of its own (made once, the object is reused)
    // with the stored raise clip.
    if (!animation) animation = GetComponent<engine::fx::Animation>();
    if (!animation) {
        animation = &object().AddComponent<engine::fx::Animation>();
        animation->playAutomatically = false;
    }
    if (!animation->GetClip(flagAnimationName) && engine::assets::AssetStore::HasMain()) {
        auto& store = engine::assets::AssetStore::Main();
        if (auto clip = store.TryLoad<engine::fx::AnimationClip>(flagAnimationPath))
            animation->AddClip(std::move(clip), std::string(flagAnimationName));
    }
    animation->Play(flagAnimationName);
}

}  // namespace Tavrin::Application::Entities
