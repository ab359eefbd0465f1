#pragma once

#include "engine/data/field_table.h"
#include "framework/entities/button.h"

namespace engine::ui {
class RawImage;
}

namespace Tavrin::Entities {

// A button whose raw image scrolls its texture upward, turned by a fixed angle: a stream of
// particles behind the button face.
class ParticlesButton : public Button {
  public:
    // Its own stored values; a template's button values are read as a Button's.
    struct Values {
        float speed = 0.f;
        float particleAngle = 0.f;
        static const engine::data::FieldTable<Values>& Fields();
    };
    using Button::ApplyValues;
    void ApplyValues(const Values& values);

    // The scrolling image; the first raw image on the button or below it unless set.
    engine::ui::RawImage* image = nullptr;
    // Texture units per second, on scaled time.
    float speed = 0.f;
    // Degrees about z.
    float particleAngle = 0.f;
    // The current vertical texture offset.
    float yUVCoordinate = 0.f;

    void Awake() override;
    void Update() override;
};

}  // namespace Tavrin::Entities
