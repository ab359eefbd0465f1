/*
 * Runs bots built by the character fixture through the menu and race phases and checks their
 * fly/fall loop, the ways they finish or lose, and the looks they are given. Most tests take a bot
 * from RacingBot(), move time on with Advance() or call a hit directly, then read the state name,
 * the flags and the two loop sequences. Time stands still between Advance() calls, so whatever is
 * checked straight after a call is that call's immediate effect. Level index and events are global
 * and shared by the racers of a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/core/events.h"
#include "game/events.h"
#include "game/racers/character/bot.h"
#include "game/racers/character/character_fixture.h"
#include "game/racers/character/player.h"
#include "game/world/managers/levels_manager.h"

namespace {

using namespace Tavrin::Application::Entities;
using Tavrin::Application::Managers::CharactersManager;
using tavrin::test::CharacterTest;

class BotTest : public CharacterTest {
  public:
    Bot& RacingBot() {
        // The bot is made and subscribed before the phases change, so it sees both changes. Racers
        // that a test makes before calling this go through the same phases. The fixture destroys
        // the bot, so the reference is good until the test ends.
        Bot& bot = Make<Bot>("bot");
        EnterPhase("Menu");
        Advance(0.05f);
        EnterPhase("Game");
        return bot;
    }
};

// The loop's steps each wait 0.5 to 1.5 s, so within 1.5 s a step is due, and every 3 s holds at
// least one fly and one fall.
TEST_F(BotTest, TheFlyFallLoopAlternatesUntilTheFinish) {
    Bot& bot = RacingBot();
    ASSERT_EQ(StateOf(bot), "Fall");
    std::vector<std::string> seen;
    // 120 steps of 0.05 s make six seconds. With waits of at most 1.5 s that holds about four
    // steps of the loop, and no state is missed between samples because each lasts at least 0.5 s.
    for (int i = 0; i < 120; ++i) {
        Advance(0.05f);
        // Stores a state only when it differs from the last one stored, so the size of the list
        // counts changes rather than samples.
        if (seen.empty() || seen.back() != StateOf(bot)) seen.push_back(StateOf(bot));
    }
    ASSERT_GE(seen.size(), 3u) << "six seconds of the loop";
    for (std::size_t i = 1; i < seen.size(); ++i) {
        EXPECT_NE(seen[i], seen[i - 1]);
        EXPECT_TRUE(seen[i] == "Fly" || seen[i] == "Fall") << seen[i];
    }

    bot.Finish();
    EXPECT_FALSE(bot.fallSequence.IsActive() || bot.flySequence.IsActive());
    // Twice the longest wait, so a loop step that was still pending would have fired and changed
    // the state.
    Advance(3.f);
    EXPECT_EQ(StateOf(bot), "Finished");
    // The name alone cannot tell the bot's own Finished class from another state that returns the
    // same text; typeid of the dereferenced pointer gives the dynamic type.
    EXPECT_EQ(typeid(*bot.GetCurrentState()), typeid(Bot::Finished));
}

TEST_F(BotTest, APendingLoopStepAfterTheFinishDoesNothing) {
    Bot& bot = RacingBot();
    bot.isFinished = true;  // the finish flag without the state's own stop of the loop
    Advance(3.f);
    EXPECT_EQ(StateOf(bot), "Fall");
}

TEST_F(BotTest, APlayersTouchKnocksTheBotOutAndOtherRacersDoNot) {
    std::vector<std::string> log;
    const auto collision = Tavrin::Handler<>::FromCallable([&log] { log.push_back("collision"); });
    const auto weapon = Tavrin::Handler<>::FromCallable([&log] { log.push_back("weapon"); });
    Tavrin::Application::Events::BotDiedFromCollision += collision;
    Tavrin::Application::Events::BotDiedFromWeapon += weapon;
    Player& player = Make<Player>("player");
    Bot& other = Make<Bot>("other");
    Bot& bot = RacingBot();
    bot.OnInteractionWithCharacter(other);
    EXPECT_TRUE(bot.isAlive);
    bot.OnInteractionWithCharacter(player);
    EXPECT_FALSE(bot.isAlive);
    EXPECT_EQ(bot.deathReason, CharacterDeathReason::Collision);
    EXPECT_FALSE(bot.collider->enabled());
    EXPECT_FALSE(bot.fallSequence.IsActive() || bot.flySequence.IsActive());
    // This hit on the other bot is the source of the "weapon" entry in the log. The later rocket
    // on the knocked-out bot rewrites its reason but raises no event, so the log keeps two
    // entries.
    other.RocketHit();
    bot.DeathFromFall();
    EXPECT_EQ(bot.deathReason, CharacterDeathReason::Collision) << "a knocked-out bot's fall changes nothing";
    bot.RocketHit();
    EXPECT_EQ(bot.deathReason, CharacterDeathReason::Weapon) << "a rocket rewrites the loss";
    EXPECT_EQ(StateOf(bot), "Losed");
    EXPECT_EQ(log, (std::vector<std::string>{"collision", "weapon"})) << "no second event for the bot";
    // The handlers capture the local log by reference, so they have to leave the global events
    // before it goes out of scope.
    Tavrin::Application::Events::BotDiedFromCollision -= collision;
    Tavrin::Application::Events::BotDiedFromWeapon -= weapon;
}

// Bots never lose by falling out of the track: their fly/fall loop goes on.
TEST_F(BotTest, ABotNeverLosesByFalling) {
    Bot& bot = RacingBot();
    bot.DeathFromFall();
    EXPECT_TRUE(bot.isAlive);
    EXPECT_EQ(bot.deathReason, CharacterDeathReason::None);
    // Either sequence may be the one running, depending on where the loop stands, so one of them
    // being active is enough.
    EXPECT_TRUE(bot.fallSequence.IsActive() || bot.flySequence.IsActive());
}

TEST_F(BotTest, SkinIndexPutsItsMaterialOnEveryMeshBelowTheBot) {
    Bot& bot = Make<Bot>("bot");
    // One renderer sits under an inactive object, one on the driver and one on the glider. They
    // are added after the bot was created, so the search for renderers has to happen when the skin
    // is set and has to include inactive children.
    engine::SceneObject* hidden = engine::SceneObject::Create("hidden", &bot.object());
    hidden->SetActive(false);
    auto& skinned = hidden->AddComponent<engine::render::SkinnedMeshRenderer>();
    auto& mesh = bot.driver->object().AddComponent<engine::render::MeshRenderer>();
    auto& onGlider = bot.vehicle->object().AddComponent<engine::render::MeshRenderer>();
    bot.SetSkinIndex(3);
    EXPECT_EQ(bot.skinIndex, 3);
    const auto& material = Tavrin::Managers::MaterialsManager::GetMaterialByName("Bot.3");
    for (const engine::render::Renderer* renderer :
         std::initializer_list<const engine::render::Renderer*>{&skinned, &mesh, &onGlider})
        EXPECT_EQ(renderer->sharedMaterial(), material);
    EXPECT_THROW(bot.SetSkinIndex(9), std::exception) << "no material Bot.9";
}

// The fixture's glider group holds glider.default (item 0) and glider.bot.
TEST_F(BotTest, BotsGlideOnTheFirstGliderSkinEarlyAndOnAnyFromTheFourthLevel) {
    using Tavrin::Application::Managers::LevelsManager;
    struct Case {
        int levelIndex;
        bool anyGlider;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        SCOPED_TRACE(c.levelIndex);
        // The saved index becomes the current one at the next level's reset.
        LevelsManager::SetCurrentLevelIndex(c.levelIndex);
        // Must come before the bots are made, because each picks its glider while it is being
        // created.
        Tavrin::Events::PreReset.Call();
        ASSERT_EQ(LevelsManager::currentLevelIndex(), c.levelIndex);
        std::set<std::string> seen;
        // With an even choice between two gliders, 40 bots miss one of them with a chance of 2 /
        // 2^40, about 2 in a million million, so the comparison with the full set is stable.
        for (int i = 0; i < 40; ++i) {
            Bot& bot = Make<Bot>("bot");
            ASSERT_NE(bot.vehicle, nullptr);
            seen.insert(std::string(bot.vehicle->GetName()));
        }
        const std::set<std::string> first{"glider.default"};
        const std::set<std::string> both{"glider.default", "glider.bot"};
        EXPECT_EQ(seen, c.anyGlider ? both : first);
    }
    EXPECT_EQ(Make<Bot>("bot").GetControllType(),
              Tavrin::Application::Settings::CharacterControlType::Hold2Fly);
}

}  // namespace
