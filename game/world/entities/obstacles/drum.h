#pragma once

#include "framework/core/connections.h"
#include "game/world/entities/contacts/interactable.h"

namespace engine::fx {
class Animation;
}
namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Entities {

class MaterialPropertyBlockHelper;
class Particles;

// The landing drum of the finish: it shows and hands out the landing multiplier, and darkens when
// the player lands on another one.
class Drum : public Interactable {
  public:
    // Lateral spread of the drums of a row: local x from kMinX to kMaxX, whole numbers.
    static constexpr int kMinX = -10;
    static constexpr int kMaxX = 9;
    static constexpr float kParticlesLifetime = 99999.f;  // they stay
    static constexpr float kDarkenTime = 0.5f;
    static constexpr int kDarkenAlpha = 150;  // of 255

    // The parts; the player's touch marks the drum hit and raises PlayerCollidedWithDrum; then, for
    // any racer, the particles, the clip and the racer's multiplier.
    void OnInteractionWithCharacter(Character& character) override;
    virtual void OnPlayerCollidedWithDrum(Player& player);
    virtual void EnableColorEffect();
    virtual void DisableColorEffect();

    Tavrin::Entities::Text* text = nullptr;
    Particles* particles = nullptr;
    engine::fx::Animation* interactionAnimation = nullptr;
    MaterialPropertyBlockHelper* mpBlockHelper = nullptr;
    float multiplier = 0.f;
    bool isHited = false;

  protected:
    // Takes the next multiplier of the race, shows it and moves to a random place in the row.
    void OnCreate() override;
    void OnDispose() override;
    // A drum destroyed with its scene, never disposed, must not stay behind in the event.
    void OnDestroy() override;

  private:
    void StopListening();
    void OnDrumHit(Player* player);
    void SetDarkness(float alpha);
    // The hits heard from creation to disposal.
    Connections hits_;
};

}  // namespace Tavrin::Application::Entities
