#pragma once

#include <string_view>
#include <vector>

#include "framework/templates/object_template.h"

namespace Tavrin {
class Subscriptions;
}

namespace Tavrin::Managers {

// Builds the scene at start-up, once the first scene has loaded: the main camera with the UI
// camera stacked on it, the canvas, one instance of every "Prefabs/Misc" template, and every
// presentation under the canvas in orderInParent order (later ones draw on top). When the
// application has loaded it adds one instance of every "Prefabs/Auto" template.
class ScenesManager {
  public:
    static constexpr std::string_view mainCameraPath = "Cameras/camera.main";
    static constexpr std::string_view uiCameraPath = "Cameras/camera.ui";
    static constexpr std::string_view miscPath = "Misc";
    static constexpr std::string_view autoPath = "Auto";

    // Builds the scene; once. Fails (stopping start-up) without a camera or canvas template.
    static void EnsureInitialized();
    // Runs EnsureInitialized once the first scene has loaded.
    static void RegisterLoadPhase();

    // The presentation templates in creation order: by orderInParent, equal values keeping the
    // templates' order.
    static std::vector<std::shared_ptr<const Templates::Template>> PresentationTemplatesInOrder();

  private:
    static void OnApplicationLoaded();
    static Subscriptions& Handlers();
};

}  // namespace Tavrin::Managers
