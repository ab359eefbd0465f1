#include <gtest/gtest.h>

#include "framework/entities/text.h"
#include "game/world/entities/decor/material_property_block_helper.h"
#include "game/world/entities/obstacles/drum.h"
#include "game/world/entities/world_objects_fixture.h"

namespace {

using namespace tavrin::test::world_objects;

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

}  // namespace
