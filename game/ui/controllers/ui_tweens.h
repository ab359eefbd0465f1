#pragma once

#include <string_view>

#include "engine/core/scene_object.h"
#include "framework/entities/node.h"

namespace Tavrin::Application::Controllers {

// Invisible and scaled to nothing now; at `at` seconds it jumps to fade and scale 0.8 and reaches
// 1 over `time` with an elastic settle.
void PopIn(Tavrin::Entities::Node& node, float at, float time);

}  // namespace Tavrin::Application::Controllers
