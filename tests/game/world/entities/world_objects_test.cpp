#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tweens.h"
#include "framework/entities/text.h"
#include "framework/settings/asset_folder.h"
#include "game/events.h"
#include "game/layers.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/racer_events.h"
#include "game/racers/character/character.h"
#include "game/racers/character/player.h"
#include "game/world/entities/boosts/boost_air.h"
#include "game/world/entities/boosts/boost_ground.h"
#include "game/world/entities/contact_racers.h"
#include "game/world/entities/decor/material_property_block_helper.h"
#include "game/world/entities/obstacles/drum.h"
#include "game/world/entities/pickups/coin.h"
#include "game/world/entities/pickups/key.h"
#include "game/world/entities/pickups/vehicle_bubble.h"
#include "game/world/entities/race_link.h"
#include "game/world/entities/triggers/change_mechanic_trigger.h"
#include "game/world/entities/triggers/change_position_x_trigger.h"
#include "game/world/entities/triggers/controll_disable_trigger.h"
#include "game/world/entities/triggers/trigger_slowmotion_enter.h"
#include "game/world/entities/triggers/trigger_slowmotion_exit.h"
#include "game/world/settings/registration.h"
#include "game/world_events.h"
#include "support/reset_game.h"

namespace {

namespace physics = engine::physics;
namespace Entities = Tavrin::Application::Entities;
using engine::SceneObject;
using Entities::Character;
using Entities::Player;
using Entities::RaceLink;
using Tavrin::Application::Events;
using Tavrin::Application::RacerEvents;
using Tavrin::Application::WorldEvents;

struct TestRacer : Character {};
struct TestPlayer : Player {};

// What the fake race link saw and answers.
struct Race {
    static inline glm::vec3 playerPosition{0.f};
    static inline bool playerHasVehicle = false;
    static inline bool hasPlayer = true;
    static inline float nextMultiplier = 0.f;
    static inline std::vector<std::pair<Character*, float>> multipliers;
    static inline std::vector<std::pair<float, float>> timeScales;
    static inline bool keyCollected = false;
    static inline int keysAdded = 0;

    static void Install() {
        playerPosition = glm::vec3(0.f);
        playerHasVehicle = false;
        hasPlayer = true;
        nextMultiplier = 0.9f;
        multipliers.clear();
        timeScales.clear();
        keyCollected = false;
        keysAdded = 0;
        Entities::SetRaceLink({
            .player = []() -> std::optional<RaceLink::PlayerView> {
                if (!hasPlayer) return std::nullopt;
                return RaceLink::PlayerView{playerPosition, playerHasVehicle};
            },
            .asPlayer = [](Character& racer) { return dynamic_cast<Player*>(&racer); },
            .setCharacterMultiplier = [](Character& racer, float m) { multipliers.emplace_back(&racer, m); },
            .nextDrumMultiplier = [] { return nextMultiplier += 0.1f; },
            .changeTimeScale = [](float time, float value) { timeScales.emplace_back(time, value); },
            .keyCounterParent = nullptr,
        });
        Entities::SetKeysLink({.isCurrentLevelKeyCollected = [] { return keyCollected; },
                               .addKeys = [](int count) { keysAdded += count; }});
    }
};

// A small world with the game's settings (coin magnet switchable), the Game phase and a fake race.
class WorldObjectsTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(true); }
    void TearDown() override {
        Entities::SetRaceLink({});
        Entities::SetKeysLink({});
        engine::tween::Reset();
        tavrin::test::ResetGame();
        folder_.reset();
    }

    void Open(bool coinsMagnet) {
        tavrin::test::ResetGame();
        engine::Time::Reset();
        engine::tween::Reset();
        physics::ResetLayerCollisions();
        physics::SetGravity({0.f, 0.f, 0.f});
        Tavrin::Application::NameGameLayers();
        Tavrin::Application::Settings::RegisterDataAssets();
        folder_.reset();
        folder_ = std::make_unique<TavrinTests::AssetFolder>(TavrinTests::Files{
            {"Settings/settings.yaml", "data: {index: v1}\n"},
            {"Settings/settings.application.json",
             std::string(R"({"type": "Tavrin.Application.Settings.Application", "isCoinsMagnetEnabled": )") +
                 (coinsMagnet ? "true" : "false") + "}"},
            {"Settings/settings.sound.json", R"({"type": "Tavrin.Application.Settings.Sound"})"}});
        Tavrin::Application::Controllers::GlobalStateMachine::CreateInstance();
        Tavrin::Application::Managers::StatesManager::ChangeGlobalState<
            Tavrin::Application::Controllers::GlobalStateMachine::Game>();
        Race::Install();
    }

    // A world object with a trigger box, built inactive as blocks build them, then created.
    template <class T>
    T& Object(const char* name, glm::vec3 at, glm::vec3 size = glm::vec3(1.f),
              SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->SetActive(false);
        o->SetLayer(Tavrin::Application::kInteractableLayer);
        o->transform().SetPosition(at);
        auto& box = o->AddComponent<physics::BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(true);
        T& x = o->AddComponent<T>();
        o->SetActive(true);
        x.Create(true);
        return x;
    }

    template <class R>
    R& Racer(const char* name, glm::vec3 at) {
        return tavrin::test::ContactRacer<R>(name, at);
    }
    static void Glide(Character& racer, glm::vec3 to, int steps = 40) {
        tavrin::test::Glide(racer, to, steps);
    }

    void Frame() {
        world.RunStarts();
        world.RunLateUpdate();
    }
    static void Advance(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += 0.05f) engine::tween::Update(0.05f, 0.05f);
    }

    engine::World world;

  private:
    std::unique_ptr<TavrinTests::AssetFolder> folder_;
};

// One late frame's pull: (kind, on a vehicle, coin magnet on, distance) -> the distance after the frame;
// below the collect distance the pickup is collected instead.
TEST_F(WorldObjectsTest, MagnetPullsByKindVehicleAndSwitch) {
    struct Case {
        const char* name;
        bool key;
        bool vehicle;
        bool magnet;
        float distance;
        float after;  // < 0: collected
    };
    const Case cases[] = {
        {"coin on foot, out of reach", false, false, true, 10.f, 10.f},
        {"coin on foot, in reach", false, false, true, 4.f, 4.f - 1.f / 4.f},
        {"coin on a glider", false, true, true, 10.f, 9.5f},
        {"coin on a glider, at the edge", false, true, true, 15.f, 15.f},
        {"coin, magnet off", false, true, false, 4.f, 4.f},
        {"coin within the collect distance", false, false, true, 0.9f, -1.f},
        {"key on foot", true, false, true, 2.f, 2.f - 0.8f / 2.f},
        {"key on a glider", true, true, true, 10.f, 9.6f},
        {"key out of reach on foot", true, false, true, 4.f, 4.f},
        {"key, coin magnet off", true, true, false, 8.f, 7.5f},
        {"key within the collect distance", true, false, false, 0.5f, -1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.magnet);
        Race::playerHasVehicle = c.vehicle;
        int coins = 0, keys = 0;
        auto coin = WorldEvents::CoinCollected.Add([&](auto*) { ++coins; });
        auto key = Events::KeyCollected.Add([&] { ++keys; });
        SceneObject* holder = SceneObject::Create("holder");
        Entities::Magnetable& pickup = c.key ? static_cast<Entities::Magnetable&>(Object<Entities::Key>(
                                                   "key", {0, 0, c.distance}, {1, 1, 1}, holder))
                                             : Object<Entities::Coin>("coin", {0, 0, c.distance});
        Frame();
        if (c.after < 0.f) {
            EXPECT_TRUE(pickup.isCollected);
            EXPECT_EQ(c.key ? keys : coins, 1);
        } else {
            EXPECT_FALSE(pickup.isCollected);
            EXPECT_NEAR(pickup.transform().position().z, c.after, 1e-4f);
        }
        WorldEvents::CoinCollected -= coin;
        Events::KeyCollected -= key;
        if (!c.key) SceneObject::DestroyImmediate(&pickup.object());
        SceneObject::DestroyImmediate(holder);
    }
}

TEST_F(WorldObjectsTest, NoPullOutsideTheGamePhaseOrWithoutAPlayer) {
    Entities::Coin& coin = Object<Entities::Coin>("coin", {0, 0, 3});
    Race::hasPlayer = false;
    Frame();
    EXPECT_FLOAT_EQ(coin.transform().position().z, 3.f);
    Race::hasPlayer = true;
    Tavrin::Application::Managers::StatesManager::ChangeGlobalState<
        Tavrin::Application::Controllers::GlobalStateMachine::Jetpack>();
    Frame();
    EXPECT_FLOAT_EQ(coin.transform().position().z, 3.f);
}

// A bot flying through a coin collects it once, however long it stays in or how often it comes
// back; with the magnet on it is gone at once, with it off it rises for 0.2 s first.
TEST_F(WorldObjectsTest, ACoinIsTakenOnceByAnyRacerAndLeavesAsTheMagnetSays) {
    for (bool magnet : {true, false}) {
        SCOPED_TRACE(magnet ? "magnet on" : "magnet off");
        Open(magnet);
        std::vector<Entities::Coin*> collected;
        auto counter = WorldEvents::CoinCollected.Add([&](Entities::Coin* c) { collected.push_back(c); });
        Entities::Coin& coin = Object<Entities::Coin>("coin", {0, 1, 5}, {2, 2, 0.5f});
        Advance(0.5f);  // it spins 100 degrees a second about its own y axis
        EXPECT_NEAR(coin.GetLocalRotationY(), 50.f, 0.5f);
        TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 0});
        physics::Step(0.02f);
        Glide(bot, {0, 1, 10});
        Glide(bot, {0, 1, 0});
        EXPECT_EQ(collected, std::vector<Entities::Coin*>{&coin});
        if (magnet) {
            EXPECT_FALSE(coin.isCreated());
        } else {
            EXPECT_TRUE(coin.isCreated());
            Advance(0.25f);
            EXPECT_FALSE(coin.isCreated());
            EXPECT_NEAR(coin.transform().position().y, 4.f, 1e-3f);
        }
        WorldEvents::CoinCollected -= counter;
    }
}

// The key: hidden with its parent when the level's key is already found (unless in develop mode,
// which is locked off here); otherwise collected once by the player, adding one key. A bot passing
// through leaves it where it is: keys are the player's.
TEST_F(WorldObjectsTest, TheKeyShowsUntilFoundAndCountsOnce) {
    Race::keyCollected = true;
    SceneObject* shown = SceneObject::Create("holder.found");
    SceneObject* beside = SceneObject::Create("beside", shown);
    Object<Entities::Key>("key", {0, 0, 50}, glm::vec3(1.f), shown);
    EXPECT_FALSE(shown->activeSelf());
    EXPECT_FALSE(beside->activeInHierarchy());

    Race::keyCollected = false;
    int keys = 0;
    auto counter = Events::KeyCollected.Add([&] { ++keys; });
    SceneObject* holder = SceneObject::Create("holder");
    Entities::Key& key = Object<Entities::Key>("key", {0, 1, 5}, {2, 2, 2}, holder);
    EXPECT_TRUE(holder->activeSelf());
    TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 0});
    physics::Step(0.02f);
    Glide(bot, {0, 1, 10});
    EXPECT_FALSE(key.isCollected);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(Race::keysAdded, 0);
    // Out of the magnet's reach, so only the contacts take it.
    Race::playerPosition = {0.f, 100.f, 0.f};
    TestPlayer& player = Racer<TestPlayer>("player", {0, 1, 0});
    physics::Step(0.02f);
    Glide(player, {0, 1, 10});
    Glide(player, {0, 1, 0});
    EXPECT_TRUE(key.isCollected);
    EXPECT_EQ(keys, 1);
    EXPECT_EQ(Race::keysAdded, 1);
    // Without a camera it stays where it is and shrinks away within a second.
    Advance(1.05f);
    EXPECT_FALSE(key.isCreated());
    Events::KeyCollected -= counter;
}

TEST_F(WorldObjectsTest, TheKeyFliesToTheCounterCornerOfTheScreen) {
    EXPECT_EQ(Entities::Key::CounterPoint(0.5f), glm::vec3(2.f - 11.5f, 23.f, 40.f));
    SceneObject* counter = SceneObject::Create("counter");
    counter->transform().SetPosition({100, 0, 0});
    static SceneObject* counterObject = nullptr;
    counterObject = counter;
    RaceLink link = Entities::GetRaceLink();
    link.keyCounterParent = [] { return &counterObject->transform(); };
    Entities::SetRaceLink(link);
    SceneObject* holder = SceneObject::Create("holder");
    Entities::Key& key = Object<Entities::Key>("key", {0, 0, 0}, glm::vec3(1.f), holder);
    key.Collect();
    EXPECT_EQ(key.object().parent(), counter);
    EXPECT_NEAR(key.transform().localPosition().x, -100.f, 1e-3f);  // the world place is kept
    Advance(0.5f);
    EXPECT_GT(key.GetScaleX(), 0.5f);  // in-quint: most of the shrink comes late
    Advance(0.55f);
    EXPECT_FALSE(key.isCreated());
}

// Boosts: the racer going through plays the clip of its kind; the ring also stops its pulse.
TEST_F(WorldObjectsTest, BoostsPlayTheirClipAndTheRingStopsPulsing) {
    Entities::BoostAir& ring = Object<Entities::BoostAir>("ring", {0, 1, 5}, {4, 4, 0.5f});
    ring.object().AddComponent<Entities::MaterialPropertyBlockHelper>();
    ring.object().SetActive(false);
    ring.object().SetActive(true);  // the pulse starts and takes the helper when enabled
    EXPECT_EQ(ring.GetAnimationName(), "Hoop.Boost.Activated");
    EXPECT_EQ(Object<Entities::BoostGround>("pad", {0, -20, 0}).GetAnimationName(), "Boost.Zone.Pulse");
    Advance(0.55f);
    EXPECT_GT(ring.mpBlock->finalColor().a, 0.f) << "the glow rises after half a second";
    EXPECT_TRUE(ring.GetTween(Entities::BoostAir::pulseTweenName).IsValid());

    TestRacer& racer = Racer<TestRacer>("racer", {0, 1, 0});
    physics::Step(0.02f);
    ring.OnInteractionWithCharacter(racer);
    EXPECT_FALSE(ring.GetTween(Entities::BoostAir::pulseTweenName).IsValid());
}

// Drums count up from the generator's multiplier, spread across the row, and show one decimal;
// the player's landing records the drum's multiplier, then tells of it, and darkens every other drum.
TEST_F(WorldObjectsTest, DrumsShowTheirMultiplierAndThePlayersDrumDarkensTheOthers) {
    Race::nextMultiplier = 0.9f;
    std::vector<Entities::Drum*> drums;
    for (int i = 0; i < 5; ++i) {
        SceneObject* label = SceneObject::Create("label");
        label->SetActive(false);
        auto& text = label->AddComponent<Tavrin::Entities::Text>();
        label->SetActive(true);
        SceneObject* o = SceneObject::Create("drum");
        o->SetActive(false);
        label->SetParent(o, false);
        o->SetLayer(Tavrin::Application::kInteractableLayer);
        o->transform().SetPosition({0, -20, 10.f * float(i)});
        o->AddComponent<physics::BoxCollider>().SetSize({3, 1, 3});
        o->AddComponent<Entities::MaterialPropertyBlockHelper>();
        auto& drum = o->AddComponent<Entities::Drum>();
        drum.text = &text;
        o->SetActive(true);
        drum.Create(true);
        drums.push_back(&drum);
        const float x = drum.GetLocalPositionX();
        EXPECT_GE(x, -10.f);
        EXPECT_LE(x, 9.f);
        EXPECT_EQ(x, std::floor(x));
    }
    EXPECT_EQ(drums[4]->text->parameter, "1.4");
    EXPECT_EQ(drums[0]->text->parameter, "1.0");

    TestPlayer& player = Racer<TestPlayer>("player", {0, 0, 0});
    int hits = 0;
    // The multiplier is the racer's before the event goes out, so its listeners read the drum's.
    auto counter = RacerEvents::PlayerCollidedWithDrum.Add([&](Player* p) {
        EXPECT_EQ(p, &player);
        ASSERT_EQ(Race::multipliers.size(), 1u);
        EXPECT_FLOAT_EQ(Race::multipliers[0].second, 1.2f);
        ++hits;
    });
    drums[2]->OnInteractionWithCharacter(player);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(drums[2]->isHited);
    ASSERT_EQ(Race::multipliers.size(), 1u);
    EXPECT_EQ(Race::multipliers[0].first, &player);
    EXPECT_FLOAT_EQ(Race::multipliers[0].second, 1.2f);
    Advance(0.55f);
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(drums[i]->mpBlockHelper->finalColor().a, i == 2 ? 0.f : 150.f / 255.f, 0.01f) << i;

    // A bot's drum counts for the bot alone and darkens nothing.
    TestRacer& bot = Racer<TestRacer>("bot", {0, 0, 0});
    drums[3]->DisableColorEffect();
    drums[0]->OnInteractionWithCharacter(bot);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(drums[0]->isHited);
    EXPECT_EQ(Race::multipliers.back(), std::make_pair(static_cast<Character*>(&bot), 1.0f));
    EXPECT_EQ(drums[3]->mpBlockHelper->finalColor().a, 0.f);
    RacerEvents::PlayerCollidedWithDrum -= counter;
}

// A drum listens for the player's drum while it exists: disposed or destroyed with its scene, it
// leaves the event, so a later landing reaches no dead drum.
TEST_F(WorldObjectsTest, ADrumLeavesTheHitEventWhenDisposedOrDestroyed) {
    const std::size_t before = RacerEvents::PlayerCollidedWithDrum.subscribers().size();
    Entities::Drum& disposed = Object<Entities::Drum>("disposed", {0, -5, 0});
    Entities::Drum& destroyed = Object<Entities::Drum>("destroyed", {0, -5, 10});
    EXPECT_EQ(RacerEvents::PlayerCollidedWithDrum.subscribers().size(), before + 2);
    disposed.Dispose();
    SceneObject::DestroyImmediate(&destroyed.object());
    EXPECT_EQ(RacerEvents::PlayerCollidedWithDrum.subscribers().size(), before);
}

// With no drum below the landing, nothing records a multiplier and no drum darkens.
TEST_F(WorldObjectsTest, ALandingBesideTheDrumsLeavesTheMultiplierAndTheDrumsAlone) {
    Entities::Drum& drum = Object<Entities::Drum>("drum", {0, -5, 0}, {3, 1, 3});
    drum.mpBlockHelper = &drum.object().AddComponent<Entities::MaterialPropertyBlockHelper>();
    drum.DisableColorEffect();
    TestPlayer& player = Racer<TestPlayer>("player", {50, 0, 0});
    physics::SyncTransforms();
    player.RayCastDrum();
    Advance(0.6f);
    EXPECT_TRUE(Race::multipliers.empty());
    EXPECT_EQ(drum.mpBlockHelper->finalColor().a, 0.f);
    // Above it, the landing cast finds it.
    player.transform().SetPosition({drum.GetPositionX(), 0, -2});
    physics::SyncTransforms();
    player.RayCastDrum();
    EXPECT_TRUE(drum.isHited);
    EXPECT_EQ(Race::multipliers.size(), 1u);
}

// Triggers react to the player only: the mechanic and sideways triggers switch their collider off
// and fire once, the slow-motion ones move the time scale every time.
TEST_F(WorldObjectsTest, EachTriggerFiresForThePlayerAsOftenAsItShould) {
    auto& mechanic = Object<Entities::ChangeMechanicTrigger>("mechanic", {0, 1, 5}, {4, 4, 1});
    SceneObject* bubbleObject = SceneObject::Create("bubble");
    auto& bubble = bubbleObject->AddComponent<Entities::VehicleBubble>();
    bubble.Create(true);
    mechanic.bubble = &bubble;
    auto& side = Object<Entities::ChangePositionXTrigger>("side", {0, 1, 10}, {4, 4, 1});
    EXPECT_FLOAT_EQ(side.neededX, 7.77f);
    auto& slow = Object<Entities::TriggerSlowmotionEnter>("slow", {0, 1, 15}, {4, 4, 1});
    slow.time = 0.5f;
    slow.value = 0.25f;
    auto& fast = Object<Entities::TriggerSlowmotionExit>("fast", {0, 1, 20}, {4, 4, 1});
    fast.time = 0.3f;
    int bubbles = 0;
    auto picked = Events::VehicleBubblePicked.Add([&] { ++bubbles; });

    TestPlayer& player = Racer<TestPlayer>("player", {0, 1, 0});
    physics::Step(0.02f);
    Glide(player, {0, 1, 25}, 100);
    Glide(player, {0, 1, 0}, 100);
    EXPECT_EQ(bubbles, 1);
    EXPECT_FALSE(mechanic.GetComponent<physics::BoxCollider>()->enabled());
    EXPECT_FALSE(side.GetComponent<physics::BoxCollider>()->enabled());
    EXPECT_TRUE(slow.GetComponent<physics::BoxCollider>()->enabled());
    // On the way back the exit is the collider the player touched last, so only the enter fires again.
    EXPECT_EQ(Race::timeScales,
              (std::vector<std::pair<float, float>>{{0.5f, 0.25f}, {0.3f, 1.f}, {0.5f, 0.25f}}));
    Advance(0.35f);
    EXPECT_NEAR(bubble.GetScaleX(), 0.f, 1e-4f);

    // A bot passes through all of them without a reaction.
    Race::timeScales.clear();
    TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 0});
    physics::Step(0.02f);
    Glide(bot, {0, 1, 25}, 100);
    EXPECT_TRUE(Race::timeScales.empty());
    Events::VehicleBubblePicked -= picked;
}

// The control-disable trigger takes the player's control in every physics step the contact lasts
// (from the step after the one it begins in), until the frame ends, and leaves it alone before and
// after; it stays switched on.
TEST_F(WorldObjectsTest, AControlDisableTriggerTakesThePlayersControlOnlyWhileInside) {
    auto& trigger = Object<Entities::ControllDisableTrigger>("control", {0, 1, 10}, {4, 4, 4});
    TestPlayer& player = Racer<TestPlayer>("player", {0, 1, 0});
    physics::Step(0.02f);
    // One physics step a frame, half a unit at a time; the racer's sphere reaches 0.4 past its centre.
    int insideSteps = 0;
    for (float z = 0.5f; z <= 20.f; z += 0.5f) {
        Glide(player, {0, 1, z}, 1);
        const auto within = [](float at) { return std::abs(at - 10.f) < 2.f + 0.4f - 1e-3f; };
        const bool inside = within(z) && within(z - 0.5f);
        const bool clearOfIt = std::abs(z - 10.f) > 2.f + 0.4f + 0.5f;
        insideSteps += inside;
        if (inside || clearOfIt) {
            EXPECT_EQ(player.IsControllAvailable(), clearOfIt) << "at z " << z;
        }
        player.LateUpdate();
        EXPECT_TRUE(player.IsControllAvailable()) << "the frame's end gives the control back, at z " << z;
    }
    EXPECT_GT(insideSteps, 5);
    EXPECT_TRUE(trigger.GetComponent<physics::BoxCollider>()->enabled());

    // A bot passes through with its control.
    TestRacer& bot = Racer<TestRacer>("bot", {0, 1, 0});
    physics::Step(0.02f);
    for (float z = 0.5f; z <= 12.f; z += 0.5f) {
        Glide(bot, {0, 1, z}, 1);
        EXPECT_TRUE(bot.IsControllAvailable()) << "at z " << z;
    }
}

}  // namespace
