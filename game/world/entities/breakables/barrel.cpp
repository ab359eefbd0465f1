#include "game/world/entities/breakables/barrel.h"

#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "framework/entities/ref.h"
#include "game/world/entities/breakables/aerostat_with_barrel.h"
#include "game/world/entities/decor/particles.h"
#include "game/world/entities/decor/particles_kinds.h"
#include "game/world/entities/race_link.h"
#include "game/world_events.h"

namespace Tavrin::Application::Entities {

void Barrel::OnCreate() {
    Blowable::OnCreate();
    isBlown_ = false;
}

void Barrel::OnInteractionWithCharacter(Character& character) {
    if (isBlown_) return;
    // Looked up before breaking: the broken barrel leaves the tree it hung in.
    engine::SceneObject* parent = object().parent();
    AerostatWithBarrel* balloon = parent ? parent->GetComponentInParent<AerostatWithBarrel>() : nullptr;
    const auto held = Tavrin::Entities::Ref<AerostatWithBarrel>::To(balloon);
    Explode(character);
    if (AerostatWithBarrel* live = held.Get()) live->OnInteractionWithCharacter(character);
}

void Barrel::OnBlow(Character& character) {
    WorldEvents::BarrelBlow.Call(this);
    if (Race::AsPlayer(character)) WorldEvents::BarrelBlowFromPlayer.Call(this);
    // Blocks store no effect of their own: the kind's pooled one plays where it blew up.
    if (Particles* effect = Particles::For<ParticlesBarrelExplosion>(explosion, *this)) effect->Play(true);
}

void Barrel::Explode(Character& character) {
    if (isBlown_) return;
    isBlown_ = true;
    OnBlow(character);
    Brake();
}

void Barrel::Detach(Character& character) {
    SetParent(nullptr, true);
    if (rigidbody) rigidbody->SetKinematic(false);
    // Racers are pooled and never freed during a race; the delay dies with the barrel's tweens
    // when its block is cleared, so the racer is still there when it runs.
    Character* racer = &character;
    Sequence({Delay(kDetachedBlowDelay, [this, racer] { Explode(*racer); })});
}

}  // namespace Tavrin::Application::Entities
