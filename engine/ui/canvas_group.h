#pragma once

#include "engine/core/component.h"

namespace engine::ui {

// Alpha and interaction for a whole subtree; nested groups multiply alpha and AND the flags.
class CanvasGroup : public Component {
  public:
    // 0..1, multiplies every graphic below. Default 1.
    float alpha = 1.f;
    // Off: nothing below receives pointer events or blocks them.
    bool interactable = true;
    // Off: graphics below are transparent to the pointer.
    bool blocksRaycasts = true;
    // On: parent groups above this one are ignored.
    bool ignoreParentGroups = false;
};

}  // namespace engine::ui
