#include "game/racers/character/parts/bounds_hit_effect.h"

#include "engine/core/scene_object.h"
#include "engine/tween/ease.h"
#include "framework/templates/children.h"

namespace Tavrin::Application::Entities {

void BoundsHitEffect::OnCreate() {
    Element::OnCreate();
    if (sprite == nullptr) {
        if (engine::SceneObject* child = Templates::FindDescendant(object(), kSpriteChild)) {
            sprite = child->GetComponent<Tavrin::Entities::Node>();
            if (sprite == nullptr) sprite = &child->AddComponent<Tavrin::Entities::Node>();
        }
    }
    SetScale(0.f);
    Sequence(
        {Scale(animationTime, kGrowth).SetEase(engine::tween::Ease::OutSine), Finish([this] { Dispose(); })});
    if (sprite != nullptr)
        sprite->Sequence(
            {sprite->Fade(0.f, 1.f), sprite->Fade(animationTime, 0.f).SetEase(engine::tween::Ease::OutSine)});
}

}  // namespace Tavrin::Application::Entities
