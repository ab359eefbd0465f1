#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "game/racers/character/bot.h"
#include "game/racers/character/movement_fixture.h"
#include "game/racers/character/movement_state.h"
#include "game/world/generation/blocks_controller.h"
#include "game/world/generation/generation_fixture.h"
#include "game/world/managers/generation_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/settings/level.h"

namespace {

using namespace tavrin::test;
using Tavrin::Application::Managers::DataManager;
using Tavrin::Application::Managers::GenerationManager;
using Tavrin::Application::Managers::LevelsManager;

// The game's record types, known before the asset store opens.
struct GameRecords {
    GameRecords() { Tavrin::Application::Settings::RegisterDataAssets(); }
};

// The shipped "hills" block laid by the race's generation: its active zone's ceiling is y 30.
class MovementOnTrack : public GameRecords, public GenerationTest, public MovementFixture {
  protected:
    void SetUp() override {
        GenerationTest::SetUp();
        // The tuning records name sounds.
        engine::audio::RegisterAssetLoaders(scene.store);
        ApplyMovementSettings(settings());
    }
    void TearDown() override {
        GenerationManager::Reset();  // returns the laid blocks to their pools
        GenerationTest::TearDown();
    }
    static void LayHills() {
        DataManager::SetBlocksData({Load("Track/hills")}, {});
        GenerationManager::GetBlocksController().Generate();
    }
    // The hills laid, for a level of that distance.
    static void LevelOverHills(float distance) {
        LayHills();
        auto level = std::make_shared<Tavrin::Application::Settings::Level>();
        level->SetDistance(distance);
        LevelsManager::SetCurrentLevel(level);
    }
};

TEST_F(MovementOnTrack, AboveTheCeilingTheClimbIsClampedAndTheHitFiresOncePerContact) {
    TestRacer& racer = Racer({0.f, 35.f, 10.f});
    struct Step {
        const char* name;
        float y, velocityY;
        float expected;
        int hits;
    };
    auto run = [&racer](const Step& s) {
        SCOPED_TRACE(s.name);
        racer.transform().SetPosition({0.f, s.y, 10.f});
        racer.movement().currentVelocityY = s.velocityY;
        racer.UpdateHeightLimit();
        EXPECT_FLOAT_EQ(racer.movement().currentVelocityY, s.expected);
        EXPECT_EQ(racer.boundsHits, s.hits);
    };

    run({"no block: no ceiling", 35.f, 5.f, 5.f, 0});
    LayHills();
    const Step steps[] = {
        {"climbing through it", 35.f, 5.f, 0.f, 1},
        {"still above, climbing again", 35.f, 5.f, 0.f, 1},
        {"falling fast above it: the fall limit", 35.f, -20.f, -15.f, 1},
        {"below: left the contact", 25.f, 3.f, 3.f, 1},
        {"a contact that begins falling", 35.f, -2.f, -2.f, 1},
        {"climbing within that contact", 35.f, 4.f, 0.f, 1},
        {"below again", 29.f, 4.f, 4.f, 1},
        {"a new climbing contact", 31.f, 4.f, 0.f, 2},
    };
    for (const Step& s : steps) run(s);
}

// The physics step's closing tests on a 50-unit level over the hills (floor 0, so below -5 is a
// fall): reaching the end wins over falling out in the same step.
TEST_F(MovementOnTrack, FinishWinsOverAFallInTheSameStep) {
    LevelOverHills(50.f);
    struct Case {
        const char* name;
        glm::vec3 position;
        bool finished, alive;
        Tavrin::Application::Entities::CharacterDeathReason reason;
    };
    using Reason = Tavrin::Application::Entities::CharacterDeathReason;
    const Case cases[] = {
        {"past the end and below the floor", {0.f, -10.f, 60.f}, true, true, Reason::None},
        {"below the floor", {0.f, -10.f, 20.f}, false, false, Reason::Fall},
        {"neither", {0.f, 10.f, 20.f}, false, true, Reason::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRacer& racer = Racer(c.position);
        racer.Create(false);  // live, without the reset that builds its vehicle from templates
        Enter<Character::Fall>(racer);

        racer.FixedUpdate();

        EXPECT_EQ(racer.isFinished, c.finished);
        EXPECT_EQ(racer.GetCharacterStateMachine().IsState<Character::Finished>(), c.finished);
        EXPECT_EQ(racer.isAlive, c.alive);
        EXPECT_EQ(racer.deathReason, c.reason);
        engine::SceneObject::DestroyImmediate(&racer.object());
    }
}

// A bot never falls out of the track: below the floor (a gap, a block behind cleared) it is lifted
// back onto it and glides on level, however far below it was; a finished bot is left to land.
TEST_F(MovementOnTrack, ARacingBotGlidesOnAtTheFloorInsteadOfFallingOut) {
    using Tavrin::Application::Entities::Bot;
    LevelOverHills(500.f);
    struct Case {
        const char* name;
        float y;
        bool finished;
        float after;  // y after the step
    };
    const Case cases[] = {
        {"just under the floor", -1.f, false, 0.52f},
        {"past the fall line", -12.f, false, 0.52f},
        {"over the floor", 6.f, false, 6.f},
        {"finished", -1.f, true, -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bot& bot = Racer<Bot>({0.f, c.y, 20.f});
        bot.Create(false);  // live, without the reset that builds its vehicle from templates
        Enter<Character::Fall>(bot);
        bot.isFinished = c.finished;
        bot.movement().currentVelocityY = -8.f;
        bot.movement().currentVelocityZ = 20.f;  // gliding on, so the ground ray is short

        bot.FixedUpdate();

        EXPECT_TRUE(bot.isAlive);
        EXPECT_EQ(bot.deathReason, Tavrin::Application::Entities::CharacterDeathReason::None);
        EXPECT_NEAR(bot.GetPositionY(), c.after, 1e-4f);
        if (c.after != c.y) {
            EXPECT_GT(bot.movement().currentVelocityY, -1e-3f) << "gliding level, not diving";
        }
        engine::SceneObject::DestroyImmediate(&bot.object());
    }
}

}  // namespace
