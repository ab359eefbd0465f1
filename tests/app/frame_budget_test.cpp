#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frame_budget.h"
#include "engine/core/main_loop.h"
#include "engine/core/platform.h"
#include "engine/core/world.h"
#include "support/logged_lines.h"

namespace {

// A window whose clock moves only when the test says.
class SteppedWindow : public engine::HeadlessPlatform {
  public:
    double Seconds() const override { return seconds; }
    bool hasWindow() const override { return true; }
    double seconds = 0.0;
};

// The frame that finishes the start lays the first track and draws everything a first time: it is
// start-up's last frame, not a hitch in play; a long frame after it is.
TEST(FrameBudget, AFrameThatBeganBeforeTheStartIsLoadingAndOneAfterItIsNot) {
    engine::World world;
    SteppedWindow window;
    engine::LoopSettings settings;
    settings.deterministic = true;
    engine::MainLoop loop(world, window, settings);
    bool started = false;
    tavrin::test::LoggedLines logged(spdlog::level::debug);
    const auto previous = spdlog::default_logger()->level();
    spdlog::default_logger()->set_level(spdlog::level::debug);
    {
        app::FrameBudget budget(loop, [&] { return started; });
        struct Frame {
            double seconds;
            bool startsTheGame;
        };
        // frames 1-2 load, frame 3 starts the game and is long, frame 5 is long in play
        const std::vector<Frame> frames = {
            {0.016, false}, {0.08, false}, {0.09, true}, {0.016, false}, {0.07, false}};
        for (const Frame& frame : frames) {
            window.seconds += frame.seconds;
            if (frame.startsTheGame) started = true;
            loop.RunFrame();
        }
    }
    spdlog::default_logger()->set_level(previous);
    const std::vector<std::string> over = logged.With(" of it in the kernel), over the budget");
    ASSERT_EQ(over.size(), 3u) << testing::PrintToString(logged.lines());
    EXPECT_NE(over[0].find("frame 2 took 80.0 ms"), std::string::npos) << over[0];
    EXPECT_NE(over[0].find("(loading)"), std::string::npos) << over[0];
    EXPECT_NE(over[1].find("frame 3 took 90.0 ms"), std::string::npos) << over[1];
    EXPECT_NE(over[1].find("(loading)"), std::string::npos) << over[1];
    EXPECT_NE(over[2].find("frame 5 took 70.0 ms"), std::string::npos) << over[2];
    EXPECT_EQ(over[2].find("(loading)"), std::string::npos) << over[2];
}

}  // namespace
