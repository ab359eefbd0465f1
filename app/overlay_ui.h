#pragma once

#include <string>

#include <glm/vec4.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/text.h"

namespace app {

// The app's own messages to the player draw on canvases of their own, above the game's interface
// and below the stand-in ads.
inline constexpr int kSaveNoticeOrder = 9000;
inline constexpr int kStartupFailureOrder = 9500;

// A root object with a screen canvas at that sorting order.
engine::SceneObject& OverlayCanvas(const std::string& name, int sortingOrder);
// A child that stretches over its parent, inset by `margin` canvas units on every side.
engine::SceneObject& Filling(engine::SceneObject& parent, const std::string& name, float margin = 0.f);
// A plain colour over the object's rect; it lets clicks through unless `catchesPointer`.
void Backdrop(engine::SceneObject& object, const glm::vec4& colour, bool catchesPointer = false);
// White wrapped text centred in the object's rect.
engine::ui::Text& Caption(engine::SceneObject& object, float fontSize);

}  // namespace app
