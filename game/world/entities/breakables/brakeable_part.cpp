/*
 * Starts a broken-off piece's whole life from its creation, as one sequence that ends in disposal.
 */
#include "game/world/entities/breakables/brakeable_part.h"

namespace Tavrin::Application::Entities {

void BrakeablePart::OnCreate() {
    PhysicObject::OnCreate();
    // Leaves the tree before anything else, since the owner may be disposed right after creating
    // its pieces.
    SetParent(nullptr, true);
    Sequence({Delay(kMinWait, kMaxWait), Scale(kShrinkTime, 0.f), Finish([this] { Dispose(); })});
}

}  // namespace Tavrin::Application::Entities
