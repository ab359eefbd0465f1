#pragma once

#include <string>

#include "engine/core/component.h"

namespace engine::ui {
class Text;
}

namespace app {

// A strip over the top of the screen that tells the player progress is not being saved, and why:
// shown for a few seconds when the session starts unable to save and after every save that fails.
// It lets clicks through to the game below.
class SaveNotice : public engine::Component {
  public:
    static constexpr float kSeconds = 10.f;

    // The notice, hidden, on a canvas of its own.
    static SaveNotice& Create();
    SaveNotice(engine::SceneObject& strip, engine::ui::Text& caption);

    void Show(const std::string& reason);
    bool shown() const;
    // What it says, or said last, and the reason it was given.
    const std::string& text() const;
    const std::string& reason() const { return reason_; }

    void Update() override;

  private:
    engine::SceneObject& strip_;
    engine::ui::Text& caption_;
    std::string reason_;
    float left_ = 0.f;  // unscaled seconds until it hides
};

}  // namespace app
