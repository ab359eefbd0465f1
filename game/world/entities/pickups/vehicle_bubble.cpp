#include "game/world/entities/pickups/vehicle_bubble.h"

#include "engine/fx/particle_system.h"
#include "game/events.h"
#include "game/world/entities/decor/particles_kinds.h"

namespace Tavrin::Application::Entities {

void VehicleBubble::StartHideAnimation() {
    Events::VehicleBubblePicked.Call();
    Sequence({Scale(kHideTime, 0.f)});
    if (pickUpParticle)
        pickUpParticle->Play();
    else if (Particles* burst = Particles::Take<ParticlesVehicleBubble>(this))
        burst->Play(true);  // the bubble shrinks away, the burst stays where it was
}

}  // namespace Tavrin::Application::Entities
