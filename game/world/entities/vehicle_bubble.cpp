/*
 * Raises the picked event, starts shrinking the bubble to nothing and plays the pick-up particles
 * if it has some.
 */
#include "game/world/entities/vehicle_bubble.h"

#include "engine/fx/particle_system.h"
#include "game/events.h"

namespace Tavrin::Application::Entities {

void VehicleBubble::StartHideAnimation() {
    Events::VehicleBubblePicked.Call();
    Sequence({Scale(kHideTime, 0.f)});
    if (pickUpParticle) pickUpParticle->Play();
}

}  // namespace Tavrin::Application::Entities
