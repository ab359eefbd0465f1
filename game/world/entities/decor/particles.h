#pragma once

#include <typeindex>

#include "game/world/entities/element.h"

namespace engine::fx {
class ParticleSystem;
}

namespace Tavrin::Application::Entities {

// A particle effect entity around the particle system on its own object.
class Particles : public Element {
  public:
    // Plays the system (and those below it), then disposes the element after `lifetime` seconds
    // of scaled time.
    virtual void Play(float lifetime);
    // Play(3); detached, the effect leaves its owner keeping its world place, so it outlives it.
    void Play(bool detach);
    static constexpr float kDetachedLifetime = 3.f;
    float lifetime() const { return lifetime_; }

    // An effect of kind T from its pool, created under `owner` at the owner's origin (at the
    // scene's root without one); null when no template of that kind was found (no pool).
    template <class T>
    static T* Take(Tavrin::Entities::Node* owner) {
        return static_cast<T*>(Take(typeid(T), owner));
    }
    static Particles* Take(std::type_index kind, Tavrin::Entities::Node* owner);
    // What a world object plays: its authored effect when it has one, else an effect of kind T
    // for it, the one still playing under it when there is one, so that repeated plays restart
    // it rather than pile up.
    template <class T>
    static Particles* For(Particles* authored, Tavrin::Entities::Node& owner) {
        return authored ? authored : For(typeid(T), owner);
    }
    static Particles* For(std::type_index kind, Tavrin::Entities::Node& owner);

    // A pooled effect still under its owner goes back to its pool when the owner is disposed.
    bool GoesWithOwner() const override { return isPooled(); }
    std::uint8_t Groups() const override { return Element::Groups() | kMayGoWithOwner; }

  protected:
    void OnCreate() override;

  private:
    engine::fx::ParticleSystem* particleSystem_ = nullptr;
    float lifetime_ = 0.f;
};

}  // namespace Tavrin::Application::Entities
