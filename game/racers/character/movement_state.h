#pragma once

#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/collision.h"
#include "game/racers/character/character.h"
#include "game/racers/character/speed_modification.h"

namespace Tavrin::Application::Entities {

// What a racer's physics step carries from one step to the next. Only the racer, its states and
// its movement behaviours read and write it; the rest of the game asks the racer's queries.
struct Character::MovementState {
    const Settings::CharacterSettings* currentSettings = nullptr;
    SpeedModification baseSpeedMod, boostSpeedMod, rideSpeedMod, fallSpeedModGame, fallSpeedModFinish,
        controlSpeedMod, stuckSpeedMod;
    std::vector<SpeedModification*> directionSpeedModifications;  // ride, fallGame, fallFinish, control
    std::vector<SpeedModification*> zSpeedModifications;          // boost, base, stuck
    float currentVelocityZ = 0.f;
    float currentVelocityY = 0.f;
    float previousVelocityY = 0.f;
    float targetHeight = 0.f;
    float currentSpeed = 0.f;
    float previousRotationX = 0.f;
    float targetRotationX = 0.f;
    float targetPositionX = 0.f;
    glm::vec3 previousPosition{0.f};
    engine::physics::RaycastHit groundHit;
    engine::physics::RaycastHit drumHit;
    bool isGrounded = false;
    bool isGroundedPrevious = false;
    bool nearGameBounds = false;
    bool isDoubleJumpAvailable = true;
};

}  // namespace Tavrin::Application::Entities
