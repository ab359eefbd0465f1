#pragma once

#include "engine/core/component.h"
#include "engine/data/field_table.h"

namespace Tavrin::Application::Entities {

// The scene's own fog, authored on a scene template: switched on with its distances when the
// scene is built, before start-up reaches the fog manager, which keeps them as the defaults every
// reset returns to. The fog colour is the location's.
class SceneFog : public engine::Component {
  public:
    struct Values {
        bool fog = true;
        float fogStartDistance = 0.f;  // world units from the camera
        float fogEndDistance = 300.f;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) { values_ = values; }
    const Values& values() const { return values_; }

    void Awake() override;

  private:
    Values values_;
};

}  // namespace Tavrin::Application::Entities
