/*
 * Copies a button's stored scroll values into its live fields, then each frame turns the raw image
 * and advances its UV window by the elapsed time.
 */
#include "framework/entities/particles_button.h"

#include "engine/core/time.h"
#include "engine/ui/raw_image.h"

namespace Tavrin::Entities {

const engine::data::FieldTable<ParticlesButton::Values>& ParticlesButton::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"speed", &Values::speed},
                                                        {"particleAngle", &Values::particleAngle}};
    return table;
}

void ParticlesButton::ApplyValues(const Values& values) {
    speed = values.speed;
    particleAngle = values.particleAngle;
}

void ParticlesButton::Awake() {
    Button::Awake();
    // An image set before Awake is kept.
    if (!image) image = object().GetComponentInChildren<engine::ui::RawImage>(true);
}

void ParticlesButton::Update() {
    Button::Update();
    if (!image) return;
    image->transform().SetLocalEulerAngles({0.f, 0.f, particleAngle});
    // Scaled by frame time: speed 0.5 over a 0.02 s frame adds 0.01.
    yUVCoordinate += speed * engine::Time::deltaTime();
    image->uvRect = {0.f, yUVCoordinate, 1.f, 1.f};
}

}  // namespace Tavrin::Entities
