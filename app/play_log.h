#pragma once

#include <string>

#include "framework/core/handler.h"

namespace Tavrin::Application::Entities {
class Player;
}

namespace app {

// What happens in a played game, in plain words at debug level, so that whoever reads the log
// follows the game as the player meets it: the screens and popups, the race and its place, the
// player's flight, the power bar, the jetpack's landing, the leaving of the finish, and where the
// buttons a player can press are on the screen, each time they change.
class PlayLog {
  public:
    // Unscaled seconds between two looks at the buttons on the screen.
    static constexpr float kLookSeconds = 0.25f;

    PlayLog();
    PlayLog(const PlayLog&) = delete;
    PlayLog& operator=(const PlayLog&) = delete;
    ~PlayLog();

  private:
    void OnStarted();
    void OnInterfaceChanged(std::string_view screen, std::string_view popup);
    void OnUpdate();
    void ListButtons();

    bool listening_ = false;  // to the UI machine
    float untilNextLook_ = 0.f;
    std::string lastButtons_;
};

}  // namespace app
