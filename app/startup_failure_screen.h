#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/pointer.h"

namespace engine {
class Platform;
}
namespace engine::ui {
class Text;
}

namespace app {

// Why the start-up failed, over the whole screen, for a player who started the game from a desktop
// and never sees its terminal. A click anywhere or any key closes it.
class StartupFailureScreen : public engine::Component, public engine::ui::PointerHandler {
  public:
    // The screen in the current world; onClose runs once, when the player closes it.
    static StartupFailureScreen& Create(const std::string& cause, std::function<void()> onClose);
    StartupFailureScreen(engine::ui::Text& cause, std::function<void()> onClose);

    const std::string& cause() const;

    void Update() override;
    void OnPointerClick(const engine::ui::PointerEventData&) override { Close(); }

  private:
    void Close();

    engine::ui::Text& cause_;
    std::function<void()> onClose_;
};

// Shows the screen on a world and a loop of their own over the platform and the running renderer
// (the game's objects stay as they were, drawn behind it), until the player closes it, the window
// is closed, a quit signal comes or ten minutes have passed. Returns the frames it ran.
std::int64_t ShowStartupFailure(engine::Platform& platform, const std::string& cause);

}  // namespace app
