/*
 * Checks which sounds a racer plays: the set chosen by its vehicle, the glider's own clips that
 * take precedence over the set, and the loops that follow control, speed and the jetpack flight.
 * Clips are named after the set and field they belong to, so a test can tell from a playing node's
 * clip name where the sound came from. The fixture fills the four sets in the settings before a
 * racer is made. Tests then mount a vehicle, call the sound methods by hand, and read the loop
 * handles on the racer or the active one-shots in the pool.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "framework/services/audio/entities/node.h"
#include "framework/services/sound.h"
#include "game/racers/character/bot.h"
#include "game/racers/character/character_fixture.h"
#include "game/racers/character/parts/glider.h"
#include "game/racers/character/parts/jet_pack.h"
#include "game/racers/character/player.h"
#include "game/world/settings/sound.h"
#include "support/audio_pools.h"

namespace {

using namespace Tavrin::Application::Entities;
using Tavrin::Audio::NodeHandle;
using Tavrin::Audio::Reference;
using Set = Tavrin::Application::Settings::Sound::CharacterSounds;

// The parentheses matter: they make 500 samples of value 500, where braces would make just two
// samples.
Reference Ref(const std::string& clip) {
    Reference reference;
    reference.clip = engine::audio::AudioClip::Create(clip, 1, 1000, std::vector<std::int16_t>(500, 500));
    return reference;
}

// A set whose clips are named "<set>.<field>".
Set Named(const std::string& set) {
    Set sounds;
    // Pairs a member pointer with its name, so the clip text and the field can't drift apart. A
    // field missing from this table would keep a default reference, not a named clip.
    const std::pair<Reference Set::*, const char*> fields[] = {{&Set::boosted, "boosted"},
                                                               {&Set::losed, "losed"},
                                                               {&Set::runStarted, "runStarted"},
                                                               {&Set::runFinished, "runFinished"},
                                                               {&Set::flyStarted, "flyStarted"},
                                                               {&Set::flyFinished, "flyFinished"},
                                                               {&Set::runTexture, "runTexture"},
                                                               {&Set::flyActiveTexture, "flyActiveTexture"},
                                                               {&Set::flyNormalTexture, "flyNormalTexture"},
                                                               {&Set::bigSpeedTexture, "bigSpeedTexture"}};
    for (const auto& [field, name] : fields) sounds.*field = Ref(set + "." + name);
    return sounds;
}

// Gives "none" for an empty handle, so a stopped loop and a wrong clip can be checked with the
// same string comparison.
std::string ClipOf(const NodeHandle& node) {
    return node ? node.get()->source().clip()->name() : std::string("none");
}

// The clips the 2D sound nodes play now, and whether each hangs below `racer`.
std::vector<std::string> OneShots(const Character& racer) {
    std::vector<std::string> names;
    for (auto* node :
         Tavrin::Managers::PoolsManager::GetPool<Tavrin::Audio::Entities::Sound>().GetActiveElements()) {
        // An unchecked cast: it relies on this pool holding audio nodes.
        auto& played = static_cast<Tavrin::Audio::Entities::Node&>(*node);
        // Loops come from the same pool and are skipped, as the racer keeps handles to them and
        // the tests check those directly.
        if (played.source().loop()) continue;
        names.push_back(played.source().clip()->name() + (played.GetParent() == &racer ? "" : " (loose)"));
    }
    return names;
}

// Racers whose four sets carry clips named after the set; the glider and jetpack parts carry none
// until a test gives them some.
class CharacterSoundsTest : public tavrin::test::CharacterTest {
  public:
    // The pools are registered before the manager is initialised, and the sets are filled before
    // any racer exists, since mounting takes its sounds from these settings. The player has one
    // set per way of moving, the bot a single one.
    void SetUp() override {
        CharacterTest::SetUp();
        tavrin::test::RegisterAudioPools();
        Tavrin::Managers::PoolsManager::EnsureInitialized();
        Tavrin::Sound::SetState(Tavrin::Sound::State::Enabled);
        auto& sound = Tavrin::Application::Managers::SettingsManager::sound();
        sound.playerOnGliderSounds = Named("glider");
        sound.playerOnDriverSounds = Named("driver");
        sound.playerOnParachuteSounds = Named("parachute");
        sound.botOnGliderSounds = Named("bot");
    }
    // Valid only while the racer sits on a glider: with another kind of vehicle the cast throws
    // std::bad_cast.
    static GliderSounds& GliderOf(Character& racer) {
        return dynamic_cast<Glider&>(*racer.vehicle.Get()).sounds;
    }
};

// Player and bot go through the same three mounts. The player's set changes with each of them,
// while the bot's must stay the same, whatever it rides.
TEST_F(CharacterSoundsTest, ThePlayersSetFollowsItsVehicleAndABotAlwaysHasTheBotSet) {
    Player& player = Make<Player>("player");
    Bot& bot = Make<Bot>("bot");
    struct Case {
        void (*mount)(Character&);
        const char* player;
    };
    const Case cases[] = {
        {[](Character& r) { r.SitOnGlider(); }, "glider"},
        {[](Character& r) { r.ExitFromVehicle(); }, "driver"},
        {[](Character& r) { r.PickParachute(); }, "parachute"},
    };
    for (const Case& c : cases) {
        c.mount(player);
        c.mount(bot);
        EXPECT_EQ(player.currentSoundSettings.boosted.clip->name(), std::string(c.player) + ".boosted");
        EXPECT_EQ(bot.currentSoundSettings.boosted.clip->name(), "bot.boosted") << c.player;
        EXPECT_EQ(ClipOf(player.bigSpeedTexture), std::string(c.player) + ".bigSpeedTexture")
            << "the speed loop restarts with the set";
        Advance(1.1f);
    }
}

TEST_F(CharacterSoundsTest, AGlidersClipsOverrideTheSetAndAReferenceWithoutOneFallsBack) {
    for (const bool isBot : {false, true}) {
        // The cast gives both branches a common type; Bot and Player alone have none that the
        // conditional operator could choose.
        Character& racer = isBot ? static_cast<Character&>(Make<Bot>("bot")) : Make<Player>("player");
        racer.SitOnGlider();
        const std::string set = isBot ? "bot" : "glider";
        GliderSounds& glider = GliderOf(racer);
        glider.runTexture = Ref("own.run");
        glider.controllStarted = Ref("own.controllStarted");
        // What decides is the clip, not the reference: this one is empty, the next has a volume
        // but still no clip, and both must fall back to the set.
        glider.flyActiveTexture = Reference{};  // a reference without a clip
        glider.controllFinished.volume = 0.3f;  // still no clip

        EXPECT_EQ(racer.GetRunTextureReference().clip->name(), "own.run") << set;
        EXPECT_EQ(racer.GetFlyActiveTextureReference().clip->name(), set + ".flyActiveTexture");
        EXPECT_EQ(racer.GetFlyNormalTextureReference().clip->name(), set + ".flyNormalTexture");
        racer.PlayFlyStartSound();
        racer.PlayFlyStopSound();
        // The start sound comes from the glider and the stop sound from the set, so the choice is
        // made per field and not for the glider as a whole. Neither name ends in "(loose)", so
        // both nodes hang below the racer.
        EXPECT_EQ(OneShots(racer), (std::vector<std::string>{"own.controllStarted", set + ".flyFinished"}));
        Tavrin::Sound::Stop();

        // The overrides belong to the glider: on a parachute the set speaks again.
        racer.PickParachute();
        EXPECT_EQ(racer.GetRunTextureReference().clip->name(),
                  std::string(isBot ? "bot" : "parachute") + ".runTexture");
        Advance(1.1f);
    }
}

TEST_F(CharacterSoundsTest, AMissingReferencePlaysNothing) {
    auto& sound = Tavrin::Application::Managers::SettingsManager::sound();
    // Emptied before the bot is made, because the bot takes its set over while it is being
    // created.
    sound.botOnGliderSounds.runTexture = Reference{};
    sound.botOnGliderSounds.boosted = Reference{};
    Bot& bot = Make<Bot>("bot");
    bot.PlayRunTexture();
    bot.PlayBoostSound();
    EXPECT_FALSE(bot.runTexture);
    EXPECT_TRUE(OneShots(bot).empty());
}

// Steps through control on and off and checks both loops after each update. Losing control swaps
// the engine loop for the gliding loop and regaining it swaps back, so the two are never heard
// together.
TEST_F(CharacterSoundsTest, TheEngineLoopFollowsControlAndTheGlidingLoopStartsOnlyAfterIt) {
    Player& player = Make<Player>("player");
    player.SitOnGlider();
    struct Step {
        bool controlled;
        const char* active;
        const char* normal;
    };
    const Step steps[] = {
        {false, "none", "none"},  // no gliding loop before the first controlled stretch
        {true, "glider.flyActiveTexture", "none"},
        {true, "glider.flyActiveTexture", "none"},
        {false, "none", "glider.flyNormalTexture"},
        {true, "glider.flyActiveTexture", "none"},
    };
    // The handle from the step before. It is compared in the third step, the second controlled one
    // in a row, where an equal handle means the loop ran on. In the last step it is empty, because
    // the loop had ended in between.
    NodeHandle previousActive;
    for (const Step& s : steps) {
        player.isControlled = s.controlled;
        player.UpdateSounds();
        EXPECT_EQ(ClipOf(player.flyActiveTexture), s.active) << "controlled " << s.controlled;
        EXPECT_EQ(ClipOf(player.flyNormalTexture), s.normal) << "controlled " << s.controlled;
        if (s.controlled && previousActive) {
            EXPECT_EQ(player.flyActiveTexture, previousActive) << "not restarted";
        }
        previousActive = player.flyActiveTexture;
        if (player.flyActiveTexture) {
            EXPECT_EQ(player.flyActiveTexture.get()->GetParent(), &player);
        }
    }
}

// The jetpack's loop belongs to the flight: the flight starts it, though nobody holds the screen,
// and it ends with the flight's sound time together with the speed loop.
TEST_F(CharacterSoundsTest, TheJetpackFlightPlaysItsLoopUntilItsSoundTimeIsOver) {
    Player& player = Make<Player>("player");
    player.SitOnGlider();
    Advance(0.1f);
    // The clip is given to the mounted jetpack itself, since none of the sets has one for it.
    dynamic_cast<JetPack&>(*player.jetPack.Get()).flyTexture = Ref("jetpack.fly");
    player.isControlled = true;
    player.UpdateSounds();
    player.Finish();
    // Several updates, because a loop started wrongly might show up only after the first.
    for (int frame = 0; frame < 3; ++frame) player.UpdateSounds();  // the power bar's frames
    EXPECT_FALSE(player.jetpackFlyTexture) << "no jetpack loop before the flight";

    player.SetFinishPower(1.f);
    // Setting the power starts the flight and takes control away, so the loop checked next can't
    // come from a held press.
    ASSERT_EQ(typeid(*player.GetCurrentState()), typeid(Player::Jetpack));
    EXPECT_FALSE(player.isControlled);
    for (int frame = 0; frame < 3; ++frame) player.UpdateSounds();
    ASSERT_EQ(ClipOf(player.jetpackFlyTexture), "jetpack.fly");
    EXPECT_EQ(player.jetpackFlyTexture.get()->GetParent(), &player);
    EXPECT_FALSE(player.flyActiveTexture);

    // Stops 0.1 seconds short of the sound time, then goes 0.1 past it. Both loops must have ended
    // by then without another call of UpdateSounds.
    Advance(Player::Jetpack::kFlySoundTime - 0.1f);
    player.UpdateSounds();
    EXPECT_TRUE(player.jetpackFlyTexture);
    Advance(0.2f);
    EXPECT_FALSE(player.jetpackFlyTexture);
    EXPECT_FALSE(player.bigSpeedTexture);
}

TEST_F(CharacterSoundsTest, TheSpeedLoopIsSilentAtNormalSpeedAndFullAtTwiceIt) {
    struct Case {
        float speed;
        float volume;
    };
    // Up to 1.2 the loop is silent, and from 2 on it has the full 0.8. Between them 1.6 is half
    // way, which gives half the volume, 0.4; speed 3 shows that it doesn't rise further.
    const Case cases[] = {{0.5f, 0.f}, {1.f, 0.f}, {1.2f, 0.f}, {1.6f, 0.4f}, {2.f, 0.8f}, {3.f, 0.8f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Player::BigSpeedVolume(0.8f, c.speed), c.volume, 1e-5f) << "speed " << c.speed;

    Player& player = Make<Player>("player");
    player.SitOnGlider();
    ASSERT_TRUE(player.bigSpeedTexture);
    EXPECT_FLOAT_EQ(player.bigSpeedTexture.get()->source().volume(), 0.f) << "it starts silent";
    // The loop starts at volume 0 and gets its real one here, from the racer's current speed.
    player.UpdateSounds();
    EXPECT_FLOAT_EQ(player.bigSpeedTexture.get()->source().volume(),
                    Player::BigSpeedVolume(1.f, player.GetCurrentAllSpeedModification()));
}

TEST_F(CharacterSoundsTest, OneShotsPlayOnTheRacerAndAResetLeavesNoLoopRunning) {
    Player& player = Make<Player>("player");
    player.SitOnGlider();
    player.PlayBoostSound();
    player.PlayLoseSound();
    EXPECT_EQ(OneShots(player), (std::vector<std::string>{"glider.boosted", "glider.losed"}));

    // Starts one loop by a direct call and one through control, so the reset has to stop both
    // kinds.
    player.PlayRunTexture();
    player.isControlled = true;
    player.UpdateSounds();
    ASSERT_TRUE(player.runTexture);
    ASSERT_TRUE(player.flyActiveTexture);
    player.ResetSounds();
    EXPECT_FALSE(player.isEngineActivated);
    EXPECT_FALSE(player.runTexture);
    EXPECT_FALSE(player.flyActiveTexture);

    // A finished racer starts no run or gliding loop.
    player.isFinished = true;
    player.PlayRunTexture();
    player.PlayFlyNormalTexture();
    EXPECT_FALSE(player.runTexture);
    EXPECT_FALSE(player.flyNormalTexture);
}

}  // namespace
