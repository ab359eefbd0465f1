/*
 * Runs a half-second flash each time the object is created: one sequence scales it up and disposes
 * of it at the end, while a second one on the sprite fades it out over the same time.
 */
#include "game/racers/character/parts/bounds_hit_effect.h"

#include "engine/core/scene_object.h"
#include "engine/tween/ease.h"
#include "framework/templates/children.h"

namespace Tavrin::Application::Entities {

const Templates::Children<BoundsHitEffect>& BoundsHitEffect::ChildTable() {
    using C = Templates::Children<BoundsHitEffect>;
    static const C table{C::OptionalBelow(std::string(kSpriteChild), &BoundsHitEffect::spriteObject_)};
    return table;
}

void BoundsHitEffect::OnCreate() {
    Element::OnCreate();
    if (sprite == nullptr) {
        ChildTable().Bind(*this);
        if (spriteObject_ != nullptr) {
            sprite = spriteObject_->GetComponent<Tavrin::Entities::Node>();
            if (sprite == nullptr) sprite = &spriteObject_->AddComponent<Tavrin::Entities::Node>();
        }
    }
    SetScale(0.f);
    Sequence(
        {Scale(animationTime, kGrowth).SetEase(engine::tween::Ease::OutSine), Finish([this] { Dispose(); })});
    // The zero-length fade to 1 comes first because a reused sprite still has the 0 its last run
    // ended on.
    if (sprite != nullptr)
        sprite->Sequence(
            {sprite->Fade(0.f, 1.f), sprite->Fade(animationTime, 0.f).SetEase(engine::tween::Ease::OutSine)});
}

}  // namespace Tavrin::Application::Entities
