#pragma once

#include <string>

#include <glm/vec3.hpp>

#include "engine/data/field_table.h"
#include "game/world/ambience/background.h"

namespace Tavrin::Entities {
class Node;
}

namespace Tavrin::Application::Entities {

// A background with decorative flying objects that race ahead of the camera.
class BackgroundCartoon : public Background {
  public:
    // The container's z runs this many times the camera's world z ahead of where it started.
    static constexpr float flyingObjectsMoveFactor = 2.f;

    struct Values {
        // Path of the container's object below the background (it carries a Node).
        std::string flyingObjectsContainer;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values) { containerPath_ = values.flyingObjectsContainer; }

    // The background's step, then in every phase: container local z = its start z + camera z × 2.
    void Update() override;

    Tavrin::Entities::Node* flyingObjectsContainer = nullptr;
    // The container's local position at creation.
    glm::vec3 containerStartPosition{0.f};

  protected:
    void OnCreate() override;

  private:
    std::string containerPath_;
};

}  // namespace Tavrin::Application::Entities
