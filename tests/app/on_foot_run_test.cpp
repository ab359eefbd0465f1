#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/platform.h"
#include "game/racers/character/parts/driver.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "support/game_run.h"
#include "support/scripted_run.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Application::Managers::CharactersManager;
using tavrin::test::ScriptedRun;

// A click as a window sends one: the press and the release within a few milliseconds, so both
// reach the game in the same frame, in the middle of the screen.
void Click(engine::HeadlessPlatform& platform) {
    const glm::vec2 middle(270.f, 480.f);
    platform.PushPointer({engine::PointerEvent::Type::Down, middle});
    platform.PushPointer({engine::PointerEvent::Type::Up, middle});
}

int Jumps() {
    const auto* player = CharactersManager::GetPlayer();
    return player && player->GetDriver() ? player->GetDriver()->jumps : -1;
}

// On a level run on foot a click is a jump and a second click in the air a double jump, even when
// the press and its release come in the same frame.
TEST(OnFootRun, AClickIsAJumpAndASecondOneInTheAirADoubleJump) {
    const fs::path data = fs::temp_directory_path() / ("tavrin-on-foot-run-" + std::to_string(::getpid()));
    fs::remove_all(data);
    auto values = tavrin::test::QuietMenu();
    values.emplace_back("values.level", 3);  // the first level run on foot
    tavrin::test::WriteSave(data, values);

    std::vector<int> jumps;
    float heightBefore = 0.f, heightRising = 0.f, heightAfterDouble = 0.f;
    const auto note = [&jumps](engine::HeadlessPlatform&) { jumps.push_back(Jumps()); };
    std::vector<ScriptedRun::Step> steps{
        {40, Click},  // starts the race
        {150,
         [&](engine::HeadlessPlatform& platform) {
             note(platform);
             heightBefore = CharactersManager::GetPlayerHeight();
             Click(platform);
         }},
        {12,
         [&](engine::HeadlessPlatform& platform) {
             note(platform);
             heightRising = CharactersManager::GetPlayerHeight();
             Click(platform);
         }},
        {12,
         [&](engine::HeadlessPlatform& platform) {
             note(platform);
             heightAfterDouble = CharactersManager::GetPlayerHeight();
             platform.Push({engine::PlatformEvent::Type::Quit});
         }},
    };
    ScriptedRun run;
    EXPECT_EQ(run.Play(data, std::move(steps)), 0);
    ASSERT_TRUE(run.scriptDone());
    EXPECT_EQ(jumps, (std::vector<int>{0, 1, 2})) << "the first click starts the race; the next two jump";
    EXPECT_LT(heightBefore, 1.f) << "running on the ground";
    EXPECT_GT(heightRising, heightBefore + 1.f) << "the jump lifts the runner";
    EXPECT_GT(heightAfterDouble, heightRising) << "the double jump lifts it again";
    fs::remove_all(data);
}

}  // namespace
