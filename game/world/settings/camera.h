#pragma once

#include <glm/vec3.hpp>

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"

namespace Tavrin::Application::Settings {

// The race camera's poses per phase and vehicle ("CustomSettings/settings.camera.N").
class Camera : public DataAsset {
  public:
    // One pose of the inner camera node.
    struct Parameters {
        glm::vec3 position{0.f};     // local position
        glm::vec3 rotation{0.f};     // local Euler angles, degrees
        float transitionTime = 0.f;  // seconds to tween into the pose
        static const engine::data::FieldTable<Parameters>& Fields();
    };

    // States
    Parameters menu;
    Parameters gameGlider;
    Parameters gameParachute;
    Parameters gameDriver;
    Parameters jetpackPrepare;
    Parameters jetpackFly;
    Parameters loseGlider;
    Parameters loseDriver;
    Parameters finish;

    static const engine::data::FieldTable<Camera>& Fields();
};

}  // namespace Tavrin::Application::Settings
