/*
 * Exercises a rocket from the shot to its return to the pool, along with its sender's cooldown and
 * the sounds of launch and blast. RocketTest supplies the pool, counts the launch and explosion
 * events and brings the game into the phase Game; the fixtures for target fates and for sound
 * build on it. A test makes its racers, enters the game and then fires. In the flight tests the
 * target is moved by hand between steps of the clock, so the end point shows how long the rocket
 * kept following it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"

#include "engine/core/time.h"
#include "framework/managers/pools_manager.h"
#include "framework/services/sound.h"
#include "game/racer_events.h"
#include "game/racers/character/character_fixture.h"
#include "game/racers/weapon/rocket.h"
#include "game/world/audio/sound_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/sound.h"
#include "support/audio_pools.h"

namespace {

using namespace Tavrin::Application::Entities;
using Tavrin::Application::Managers::SettingsManager;
using tavrin::test::CharacterTest;

struct TestRacer : Character {};

constexpr float kCooldown = 5.f;

// Racers in the phase Game with a rocket pool of bare rockets (a mesh node and no effects).
class RocketTest : public CharacterTest {
  public:
    void SetUp() override {
        CharacterTest::SetUp();
        Tavrin::Managers::PoolsManager::RegisterTemplate(
            {"Tavrin.Application.Entities.Rocket", [] {
                 engine::SceneObject* root = engine::SceneObject::Create("rocket");
                 root->SetActive(false);
                 engine::SceneObject::Create("rocket.mesh", root);
                 return &root->AddComponent<Rocket>();
             }});
        // Set here so that the expected reload times rest on kCooldown and not on the configured
        // value.
        SettingsManager::settings().rocketCooldown = kCooldown;
        launched_ = Tavrin::Application::RacerEvents::RocketLaunched.Add([this](Rocket*) { ++launched; });
        exploded_ = Tavrin::Application::RacerEvents::RocketExploded.Add([this](Rocket*) { ++exploded; });
    }
    void TearDown() override {
        Tavrin::Application::RacerEvents::RocketLaunched -= launched_;
        Tavrin::Application::RacerEvents::RocketExploded -= exploded_;
        // Undoes the time scale of 0.1 that the cooldown test leaves set.
        engine::Time::Reset();
        CharacterTest::TearDown();
    }

    TestRacer& Racer(const char* name, glm::vec3 at) {
        TestRacer& racer = Make<TestRacer>(name);
        racer.SetPosition(at);
        return racer;
    }
    // Called once the racers exist; it ends in the phase Game, where the cooldown counts.
    void InGame() {
        EnterPhase("Menu");
        Advance(0.05f);
        EnterPhase("Game");
    }
    // Counts rockets handed out and not yet returned, so an exploded one is included until its
    // linger time is over.
    static int RocketsOut() { return Tavrin::Managers::PoolsManager::GetPool<Rocket>().count(); }

    int launched = 0;
    int exploded = 0;

  private:
    Tavrin::Event<Rocket*>::Subscriber launched_, exploded_;
};

TEST_F(RocketTest, TheFlightEndsOnTheTargetWhereverItMovedAndTheRocketGoesBackAfterwards) {
    TestRacer& sender = Racer("sender", {0.f, 10.f, 0.f});
    TestRacer& target = Racer("target", {0.f, 12.f, 40.f});
    InGame();
    Rocket* rocket = sender.FireRocket(&target);
    ASSERT_NE(rocket, nullptr);
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(rocket->GetPosition(), glm::vec3(0.f, 9.f, 0.f)) << "launched one unit below its sender";
    EXPECT_FALSE(rocket->isFlying);
    EXPECT_EQ(rocket->rocketMesh->GetScale(), glm::vec3(0.f));

    // The shot leaves the mesh at scale zero and the flight begins with the first update, so the
    // flying state and the flight scale are checked after one short step.
    Advance(0.05f);
    EXPECT_TRUE(rocket->isFlying);
    EXPECT_EQ(rocket->rocketMesh->GetScale(), glm::vec3(Rocket::kFlightMeshScale));
    // The target slips sideways and on during the flight.
    for (int step = 0; step < 10; ++step) {
        // Ten steps of (1, 0, 2) carry the target from (0, 12, 40) to (10, 12, 60), where the
        // rocket must end although it was fired at the first place.
        target.SetPosition(target.GetPosition() + glm::vec3(1.f, 0.f, 2.f));
        Advance(0.1f);
    }
    Advance(0.05f);
    EXPECT_FALSE(rocket->isFlying);
    EXPECT_EQ(exploded, 1);
    EXPECT_EQ(rocket->GetPosition(), glm::vec3(10.f, 12.f, 60.f));
    EXPECT_FALSE(target.isAlive);
    EXPECT_EQ(target.deathReason, CharacterDeathReason::Weapon);
    EXPECT_TRUE(sender.isAlive);
    EXPECT_EQ(RocketsOut(), 1) << "the explosion lingers";
    Advance(Rocket::kLingerTime + 0.1f);
    EXPECT_EQ(RocketsOut(), 0);
    EXPECT_EQ(exploded, 1);
}

// What becomes of the target during the flight: where the rocket ends and what the target is left
// with. A target that lost meanwhile is still hit; one no longer in the race is never touched.
struct FateCase {
    const char* label;
    std::function<void(TestRacer&)> fate;
    bool reached;  // ends where the target is (else where it was last seen in the race)
    CharacterDeathReason reason;
    bool created;
};

class RocketTargetFateTest : public RocketTest, public ::testing::WithParamInterface<FateCase> {};

TEST_P(RocketTargetFateTest, TheRocketEndsWithoutTouchingATargetThatIsGone) {
    const FateCase& c = GetParam();
    TestRacer& sender = Racer("sender", {0.f, 10.f, 0.f});
    TestRacer& target = Racer("target", {0.f, 10.f, 30.f});
    InGame();
    Rocket* rocket = sender.FireRocket(&target);
    ASSERT_NE(rocket, nullptr);
    Advance(0.5f);
    target.SetPosition({0.f, 10.f, 35.f});
    // Lets the rocket see the target at z = 35 before the fate strikes; it must end there if the
    // target leaves the race.
    Advance(0.1f);
    c.fate(target);
    // Moved after the fate, so a rocket that still follows ends at z = 50 and one that let go ends
    // at 35.
    target.SetPosition({5.f, 10.f, 50.f});
    Advance(0.6f);
    ASSERT_FALSE(rocket->isFlying);
    EXPECT_EQ(exploded, 1);
    EXPECT_EQ(rocket->GetPosition(), c.reached ? target.GetPosition() : glm::vec3(0.f, 10.f, 35.f));
    EXPECT_EQ(target.deathReason, c.reason);
    EXPECT_EQ(target.isCreated(), c.created);
}

void DeathByFall(TestRacer& racer) {
    racer.DeathFromFall();
}
void BackToThePool(TestRacer& racer) {
    racer.Dispose();
}
// The same object is in use again, so neither its address nor isCreated shows that the rocket's
// target is gone; what has changed is its pool generation.
void HandedOutAgain(TestRacer& racer) {
    racer.Dispose();
    racer.AdvancePoolGeneration();
    racer.Create(true);
}

const FateCase kFates[] = {
    {"lost to a fall: reached, and the loss becomes the rocket's", DeathByFall, true,
     CharacterDeathReason::Weapon, true},
    {"back in its pool", BackToThePool, false, CharacterDeathReason::None, false},
    {"handed out again to another race", HandedOutAgain, false, CharacterDeathReason::None, true},
};

// GoogleTest restricts the characters of a case name, so "back in its pool" becomes
// back_in_its_pool. Labels must still differ after this, since the names have to be unique.
std::string FateName(const ::testing::TestParamInfo<FateCase>& fate) {
    std::string name = fate.param.label;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fates, RocketTargetFateTest, ::testing::ValuesIn(kFates), FateName);

TEST_F(RocketTest, WithoutATargetInTheRaceNothingIsFiredAndTheCooldownIsKept) {
    TestRacer& sender = Racer("sender", {0.f, 10.f, 0.f});
    TestRacer& lost = Racer("lost", {0.f, 10.f, 30.f});
    InGame();
    // The fall comes before the shot here; in the fate cases it comes during the flight, and the
    // target is still hit.
    lost.DeathFromFall();
    ASSERT_TRUE(sender.IsWeaponReadyToFire());
    EXPECT_EQ(sender.FireRocket(nullptr), nullptr);
    EXPECT_EQ(sender.FireRocket(&lost), nullptr);
    // No player, so no bot ahead of one.
    EXPECT_EQ(sender.FireRocketIntoNearestBot(), nullptr);
    EXPECT_TRUE(sender.IsWeaponReadyToFire());
    EXPECT_EQ(sender.TimeToWeaponReload(), 0.f);
    EXPECT_EQ(launched, 0);
}

TEST_F(RocketTest, TheCooldownCountsRealTimeInTheGameOnlyAndAResetMakesTheWeaponReady) {
    TestRacer& sender = Racer("sender", {0.f, 10.f, 0.f});
    TestRacer& target = Racer("target", {0.f, 10.f, 30.f});
    InGame();
    EXPECT_TRUE(sender.IsWeaponReadyToFire()) << "ready at the start of a race";
    ASSERT_NE(sender.FireRocket(&target), nullptr);
    EXPECT_FALSE(sender.IsWeaponReadyToFire());
    EXPECT_EQ(sender.TimeToWeaponReload(), kCooldown);

    // Frames of a quarter second of real time, each running the weapon's update.
    const auto frames = [&sender](int count) {
        for (int i = 0; i < count; ++i) {
            engine::Time::BeginFrame(0.25f);
            sender.UpdateWeapons();
        }
    };
    // Slow motion: a second of real time is a second of cooldown.
    engine::Time::SetTimeScale(0.1f);
    // Four frames make one real second; counted in game time they would be 0.1, leaving 4.9 and
    // not 4.
    frames(4);
    EXPECT_FLOAT_EQ(sender.TimeToWeaponReload(), kCooldown - 1.f);

    // Outside the phase Game it stands still.
    EnterPhase("Menu");
    frames(4);
    EXPECT_FLOAT_EQ(sender.TimeToWeaponReload(), kCooldown - 1.f);

    EnterPhase("Game");
    // Twenty frames are five seconds where four were left, so the surplus second shows that
    // currentCooldown stops at 5.
    frames(20);
    EXPECT_TRUE(sender.IsWeaponReadyToFire());
    EXPECT_EQ(sender.TimeToWeaponReload(), 0.f);
    EXPECT_FLOAT_EQ(sender.currentCooldown, kCooldown) << "counted up to the cooldown, no further";

    ASSERT_NE(sender.FireRocket(&target), nullptr);
    // Comes right after a new shot, so the reset meets a weapon that is still reloading.
    sender.OnReset();
    EXPECT_TRUE(sender.IsWeaponReadyToFire());
}

// The sound manager's rocket sounds, heard through the silent device's log of every start; a
// sound's place is its node's once the manager has placed it.
class RocketSoundTest : public RocketTest {
  public:
    // Keeps a pointer to the source and does not own it; at() reads the place at the time of the
    // call, not at the start of playback, so check it soon after the sound.
    struct Heard {
        std::string clip;
        const engine::audio::AudioSource* source;
        glm::vec3 at() const { return source->transform().position(); }
    };
    void SetUp() override {
        RocketTest::SetUp();
        tavrin::test::RegisterAudioPools();
        Tavrin::Sound::SetState(Tavrin::Sound::State::Enabled);
        auto& sound = SettingsManager::sound();
        for (auto [reference, clip] :
             {std::pair{&sound.rocketLaunched, "launch"}, {&sound.rocketExploded, "blast"}}) {
            reference->clip =
                engine::audio::AudioClip::Create(clip, 1, 1000, std::vector<std::int16_t>(4000, 500));
            reference->spatial = true;  // where it plays is heard
        }
        Tavrin::Application::Managers::SoundManager::EnsureInitialized();
        // Installed last, once the pools, the clips and the manager are in place; the name given
        // to each clip above is what heard records.
        engine::audio::SetPlaybackObserver([this](const engine::audio::PlaybackEvent& e) {
            if (e.change == engine::audio::PlaybackChange::Started)
                heard.push_back({e.clip.name(), &e.source});
        });
    }
    void TearDown() override {
        // The observer captures this fixture, so it is cleared before the rest is torn down.
        engine::audio::SetPlaybackObserver({});
        RocketTest::TearDown();
    }
    std::vector<Heard> heard;
};

TEST_F(RocketSoundTest, TheLaunchAndTheBlastSoundWhereTheRocketIsAtTheTime) {
    TestRacer& sender = Racer("sender", {3.f, 10.f, 0.f});
    TestRacer& target = Racer("target", {0.f, 12.f, 40.f});
    InGame();
    ASSERT_NE(sender.FireRocket(&target), nullptr);
    // No frame has passed since the shot, so the launch sound must start within FireRocket itself.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].clip, "launch");
    EXPECT_EQ(heard[0].at(), glm::vec3(3.f, 9.f, 0.f)) << "below the sender, where the rocket starts";
    // Moved in mid-flight, so a blast placed at the original target position of (0, 12, 40) would
    // fail the check below.
    target.SetPosition({-4.f, 12.f, 55.f});
    Advance(1.2f);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].clip, "blast");
    EXPECT_EQ(heard[1].at(), glm::vec3(-4.f, 12.f, 55.f)) << "on the target, where the flight ended";
}

}  // namespace
