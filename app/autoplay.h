#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "app/race_phase.h"
#include "engine/core/child_path_cache.h"
#include "engine/core/named_object_cache.h"

namespace engine {
class MainLoop;
}
namespace Tavrin::Entities {
class Button;
}

namespace app {

// The headless player: a scripted finger on the input surface. In the menu it presses to start
// the race; in the race it holds while the racer is low and lets go when it is high enough, with
// a height target drawn per race; at the finish it taps the power bar when the needle gives the
// power it drew; once the level has ended it taps the finish panel's collect (or its "no thanks")
// where the button sits on the screen. The same seed gives the same touches.
class Autoplay {
  public:
    Autoplay(engine::MainLoop& loop, glm::vec2 screenSize, std::uint64_t seed);

  private:
    void Step();
    void Press(bool down);
    void NewRace();
    // A press and, at the next frame, its release at a screen point; the held finger lets go first.
    void Tap(glm::vec2 position);
    void AimAtPowerBar();
    // Taps the first tappable of these buttons once it has been tappable a moment; false when
    // none of them can take a tap.
    bool TapButton(std::span<engine::ChildPathCache> paths);

    glm::vec2 finger_;
    std::mt19937_64 random_;
    bool holding_ = false;
    float targetHeight_ = 6.f;
    PhaseClock clock_;
    bool powerDrawn_ = false;
    float targetPower_ = 1.f;
    std::optional<float> lastNeedleAngle_;
    // The power bar, normal then tutorial, looked for every jetpack frame.
    std::array<engine::NamedObjectCache, 2> powerBars_{engine::NamedObjectCache("power"),
                                                       engine::NamedObjectCache("power.start")};
    // The buttons of kFinishButtons and kMenuErrandButtons, looked for every frame of their phases.
    std::vector<engine::ChildPathCache> finishButtons_, menuErrandButtons_;
    std::optional<glm::vec2> tapUpAt_;
    bool tapping_ = false;
    glm::vec2 tapAt_{0.f};
    const Tavrin::Entities::Button* tapCandidate_ = nullptr;
    double tappableSince_ = 0.0;
    // When the menu last had an errand going (a tap, or a popup up); none yet in this menu.
    std::optional<double> errandSince_;
    // Taps on the upgrade cards in this menu.
    int upgradeTaps_ = 0;
};

}  // namespace app
