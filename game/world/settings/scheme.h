#pragma once

#include <glm/vec4.hpp>

#include "engine/data/field_table.h"
#include "framework/core/data_asset.h"

namespace Tavrin::Application::Settings {

// A location's colours: ambient light from sky, horizon and ground, and the fog.
class Scheme : public DataAsset {
  public:
    // Lightning
    glm::vec4 ambientSkyColor{0.f};
    glm::vec4 ambientEquatorColor{0.f};
    glm::vec4 ambientGroundColor{0.f};
    // Fog
    glm::vec4 fogColor{0.f};
    static const engine::data::FieldTable<Scheme>& Fields();
};

}  // namespace Tavrin::Application::Settings
