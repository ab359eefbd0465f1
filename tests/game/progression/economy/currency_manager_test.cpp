/*
 * Checks how coins become a balance, and when that balance reaches the disk and the counter. Coins
 * are counted through the CoinCollected event and cleared by PreReset, apart from the balance, and
 * the payout is worked out from that count. Balance changes are judged by the value the manager
 * holds and, after Restart() has dropped whatever was not flushed, by the value that survives. The
 * flight tests add a canvas, a widget and a pool, then step the tween clock by hand to check the
 * order of the currency events.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "framework/core/events.h"
#include "framework/entities/canvas.h"
#include "framework/managers/canvas_manager.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/storage_manager.h"
#include "game/events.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/economy/economy_fixture.h"
#include "game/progression/economy/particles_currency.h"
#include "game/world_events.h"

namespace {

using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Managers::StorageManager;
using GameEvents = Tavrin::Application::Events;
using CurrencyTest = tavrin::test::EconomyTest;

// The default of -1 tells a key that was never written from a stored balance of 0. It reads the
// open store, so it proves a write but not a flush; a Restart() is needed to show that.
int StoredBalance() {
    return StorageManager::GetInt(CurrencyManager::currencyStorageKey, -1);
}

void CollectCoins(int count) {
    for (int i = 0; i < count; ++i) Tavrin::Application::WorldEvents::CoinCollected.Call(nullptr);
}

// A product that lands on a half goes to the even neighbour: 3 x 1.5 = 4.5 pays 4, while 5 x 1.5 =
// 7.5 pays 8. The float error must not decide: 15 x 1.3f is a hair under 19.5, yet pays 20, and 15
// x 1.1f is a hair over 16.5, yet pays 16.
TEST_F(CurrencyTest, TheLevelPaysItsCoinsTimesTheMultiplierRoundedHalfToEven) {
    struct Case {
        int coins;
        float multiplier;
        int payout;
    } const cases[] = {
        {12, 1.25f, 15},
        {3, 1.5f, 4},
        {5, 1.5f, 8},
        {7, 1.f, 7},
        {10, 1.56f, 16},
        {0, 2.f, 0},
        // Tenths that a float holds a little above or below: the halves are halves all the same.
        {15, 1.1f, 16},
        {15, 1.3f, 20},
        {5, 1.7f, 8},
        {25, 1.1f, 28},
        {20, 1.5f * 1.1f, 33},
    };
    CurrencyManager::EnsureInitialized();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins x" << c.multiplier);
        // Without this reset the counts would run on from case to case: the second would see 12 +
        // 3 = 15 coins.
        Tavrin::Events::PreReset.Call();
        CollectCoins(c.coins);
        EXPECT_EQ(CurrencyManager::GetValueDuringLevel(), c.coins);
        EXPECT_EQ(CurrencyManager::GetLevelPayout(c.multiplier), c.payout);
    }
    EXPECT_EQ(CurrencyManager::Get(), 0) << "collecting does not touch the balance";
    Tavrin::Events::PreReset.Call();
    EXPECT_EQ(CurrencyManager::GetValueDuringLevel(), 0);
}

// Payout is called here without the fixture or a saved balance. A negative or NaN multiplier pays
// 0, and a product past the int range pays INT_MAX. INT_MAX x 1 must come back exact, although the
// nearest float to it is 2147483648, one more than an int holds.
TEST(CurrencyPayout, AMultiplierOutsideItsRangePaysNothingOrStopsAtTheTop) {
    struct Case {
        int coins;
        float multiplier;
        int payout;
    } const cases[] = {
        {10, -1.f, 0}, {10, std::nanf(""), 0}, {10, 0.f, 0}, {INT_MAX, 2.f, INT_MAX}, {INT_MAX, 1.f, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.coins << " coins x" << c.multiplier);
        EXPECT_EQ(CurrencyManager::Payout(c.coins, c.multiplier), c.payout);
    }
}

TEST_F(CurrencyTest, TheSavedBalanceIsReadAtInitializationSoAnEarlyPaymentAddsToIt) {
    StorageManager::SetInt(CurrencyManager::currencyStorageKey, 250);
    StorageManager::Save();
    Restart();
    CurrencyManager::Add(10);  // before the application has loaded
    EXPECT_EQ(CurrencyManager::Get(), 260);
    Tavrin::Events::ApplicationLoaded.Call();
    EXPECT_EQ(CurrencyManager::Get(), 260);
    Restart();
    EXPECT_EQ(CurrencyManager::Get(), 260) << "Add flushes";
}

// A balance at an end of the range stays there: a win on top of a full purse is no debt, a
// spend from the bottom no fortune, and the saved value is the one the counter shows.
TEST_F(CurrencyTest, TheBalanceStopsAtTheEndsOfTheRange) {
    struct Case {
        int saved;
        int change;  // added, or taken when negative
        int balance;
    } const cases[] = {
        {INT_MAX - 3, 8, INT_MAX},
        {INT_MAX, INT_MAX, INT_MAX},
        {INT_MIN + 2, -5, INT_MIN},
        {-10, 4, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.saved << " + " << c.change);
        StorageManager::SetInt(CurrencyManager::currencyStorageKey, c.saved);
        StorageManager::Save();
        Restart();
        if (c.change >= 0) {
            CurrencyManager::Add(c.change);
        } else {
            CurrencyManager::Remove(-c.change);
            // Add flushes by itself, while Remove leaves that to the caller, so the stored value
            // is compared only after this Save.
            CurrencyManager::Save();
        }
        EXPECT_EQ(CurrencyManager::Get(), c.balance);
        EXPECT_EQ(StoredBalance(), c.balance);
    }
}

TEST_F(CurrencyTest, RemoveIsSavedOnlyByTheNextSaveAndLevelFinishedSaves) {
    CurrencyManager::Add(100);
    tavrin::test::EventLog log;
    log.Watch(GameEvents::CurrencyChanged);
    CurrencyManager::Remove(30);
    EXPECT_EQ(CurrencyManager::Get(), 70);
    EXPECT_EQ(log.lines.size(), 1u);
    Restart();
    EXPECT_EQ(CurrencyManager::Get(), 100) << "a kill after Remove keeps the old balance";

    CurrencyManager::Remove(30);
    // No Save call here: the event alone makes 100 - 30 = 70 last through the relaunch.
    Tavrin::Events::LevelFinished.Call(1);
    Restart();
    EXPECT_EQ(CurrencyManager::Get(), 70);
}

// A canvas, a paying widget away from the origin, the counter's point, and a pool of flights.
class CoinFlightTest : public CurrencyTest {
  public:
    void SetUp() override {
        CurrencyTest::SetUp();
        engine::SceneObject* canvas = engine::SceneObject::Create("canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        // Canvas and panel are moved off the origin so that a mix-up of local and world space
        // gives wrong numbers: the widget's world position is (100 + 20, 40 + 10), not its local
        // (20, 10).
        canvas->transform().SetPosition({5.f, 0.f, 0.f});
        Tavrin::Managers::CanvasManager::SetCanvas(&canvas->AddComponent<Tavrin::Entities::Canvas>());
        engine::SceneObject* panel = engine::SceneObject::Create("panel");
        panel->transform().SetPosition({100.f, 40.f, 0.f});
        widget = &engine::SceneObject::Create("widget", panel)->AddComponent<Tavrin::Entities::Node>();
        widget->SetLocalPosition({20.f, 10.f, 0.f});
        counter = &engine::SceneObject::Create("counter", canvas)->AddComponent<Tavrin::Entities::Node>();
        counter->SetPosition({-200.f, 400.f, 0.f});
        CurrencyManager::SetCurrencyParticlesFinishPoint(counter);
        Tavrin::Managers::PoolsManager::RegisterTemplate(
            {"Tavrin.Application.Entities.ParticlesCurrency", &Fresh, nullptr});
        log.Watch(GameEvents::CurrencyAnimationStarted);
        log.Watch(GameEvents::CurrencyAnimationFinished);
        log.Watch(GameEvents::CurrencyChanged);
    }
    void TearDown() override {
        // Tweens stop before the base resets the managers, since a test that ends at a failed
        // ASSERT can leave a flight in the air.
        engine::tween::Reset();
        CurrencyTest::TearDown();
    }

    static Tavrin::Entities::Node* Fresh() {
        engine::SceneObject* object = engine::SceneObject::Create("ParticlesCurrency");
        auto& flight = object->AddComponent<Tavrin::Application::Entities::ParticlesCurrency>();
        object->SetActive(false);
        return &flight;
    }

    // Steps the tween clock in slices of 0.05 s, so 0.45 makes nine updates. The 1e-6 bound keeps
    // a rounding remainder from adding a tenth; a time that is no multiple of 0.05 runs on to the
    // next one.
    static void Advance(float seconds) {
        for (; seconds > 1e-6f; seconds -= 0.05f) engine::tween::Update(0.05f, 0.05f);
    }

    Tavrin::Entities::Node* widget = nullptr;
    Tavrin::Entities::Node* counter = nullptr;
    tavrin::test::EventLog log;
};

TEST_F(CoinFlightTest, TheBalanceIsSavedAtOnceAndTheCounterHearsOfItWhenTheCoinsArrive) {
    CurrencyManager::AddWithAnimation(40, *widget);
    EXPECT_EQ(log.lines, std::vector<std::string>{"CurrencyAnimationStarted"});
    EXPECT_EQ(StoredBalance(), 40);

    auto& pool = Tavrin::Managers::PoolsManager::GetPool<Tavrin::Application::Entities::ParticlesCurrency>();
    ASSERT_EQ(pool.GetActiveElements().size(), 1u);
    Tavrin::Entities::Node& flight = *pool.GetActiveElements().front();
    EXPECT_EQ(flight.GetParent(), Tavrin::Managers::CanvasManager::canvas());
    const glm::vec3 start = flight.GetPosition();
    EXPECT_FLOAT_EQ(start.x, 120.f) << "starts over the widget, in world space";
    EXPECT_FLOAT_EQ(start.y, 50.f);

    Advance(0.45f);
    EXPECT_EQ(log.lines.size(), 1u) << "still flying";
    // Two more slices make 0.55 s in all, so the arrival falls after 0.45 s and no later than 0.55
    // s.
    Advance(0.1f);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"CurrencyAnimationStarted", "CurrencyAnimationFinished",
                                                   "CurrencyChanged"}));
    EXPECT_FLOAT_EQ(flight.GetPositionX(), -200.f);
    EXPECT_FLOAT_EQ(flight.GetPositionY(), 400.f);
    Advance(1.1f);
    EXPECT_FALSE(flight.isCreated()) << "back in the pool a second after arriving";
    EXPECT_EQ(log.lines.size(), 3u) << "the finish action runs once";

    Restart();
    EXPECT_EQ(CurrencyManager::Get(), 40);
}

TEST_F(CoinFlightTest, WithoutAFlightTemplateTheCounterUpdatesAtOnce) {
    // Drops the template registered in SetUp, so no flight can be made and the finish events are
    // raised inside the call, with no tween step.
    Tavrin::Managers::PoolsManager::Reset();
    CurrencyManager::AddWithAnimation(5, *widget);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"CurrencyAnimationStarted", "CurrencyAnimationFinished",
                                                   "CurrencyChanged"}));
    EXPECT_EQ(CurrencyManager::Get(), 5);
}

}  // namespace
