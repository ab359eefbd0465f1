/*
 * Covers the rider of the model previews, which stands at ease until a chest skin is unlocked,
 * then plays a show-off and goes on to a dance. The number of the dance is held in a float of the
 * animator, and the dance state is named after it. Previews are built either from the shipped
 * prefab or from JSON written in the test. The tests then raise the event or call the preview
 * directly, advance the animator by hand and read back its state and that float.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/fx/animator.h"
#include "engine/render/mesh_renderer.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/templates/object_template.h"
#include "game/events.h"
#include "game/racers/character/parts/preview_driver.h"
#include "game/racers/character/shipped_rider_fixture.h"

namespace {

using engine::SceneObject;
using Tavrin::Application::Entities::PreviewDriver;
using Tavrin::Managers::PrefabsManager;
using GameEvents = Tavrin::Application::Events;

constexpr std::string_view kShipped = "Entities/Character/PreviewDriver";

// The shipped previews' rider, made the way the model previews make it.
class PreviewDriverTest : public tavrin::test::ShippedRiderTest {
  protected:
    void TearDown() override {
        ShippedRiderTest::TearDown();
        // Released last, after the base class has done its own teardown, so the parsed templates
        // outlive that step.
        held.clear();
    }

    static PreviewDriver& Shipped() { return PrefabsManager::Instantiate<PreviewDriver>(kShipped); }
    static PreviewDriver& FromText(const std::string& text) {
        // Instantiate gets a plain reference, so this list is what keeps the template alive after
        // the function returns.
        held.push_back(Tavrin::Templates::Template::Parse(text, "test.prefab"));
        return PrefabsManager::Instantiate<PreviewDriver>(*held.back());
    }
    static float Dance(const PreviewDriver& preview) {
        return preview.animator->GetFloat(PreviewDriver::danceTypeAnimatorValue);
    }
    static void Play(PreviewDriver& preview, float seconds) {
        // Steps at 30 frames a second. The small margin absorbs rounding in t: half a second is
        // meant to be 15 steps, and a sum that lands just below 0.5 would otherwise add a
        // sixteenth.
        for (float t = 0.f; t < seconds - 1e-4f; t += 1.f / 30.f) preview.animator->Advance(1.f / 30.f);
    }

    static inline std::vector<std::shared_ptr<Tavrin::Templates::Template>> held;
};

TEST_F(PreviewDriverTest, AChestSkinShowsOffThenDancesOneOfTheTemplatesDances) {
    PreviewDriver& preview = Shipped();
    ASSERT_NE(preview.animator, nullptr);
    EXPECT_EQ(preview.dancesCount, 4);
    Play(preview, 0.5f);
    EXPECT_EQ(preview.animator->currentState(), "Idle") << "at ease until asked";

    GameEvents::SkinFromChestUnlocked.Call();
    EXPECT_EQ(preview.animator->currentState(), PreviewDriver::driverPreviewAnimationName);
    const float dance = Dance(preview);
    EXPECT_GE(dance, 1.f);
    EXPECT_LE(dance, 4.f);
    // Equal to its own floor, so a whole number, as the state names need: 3 leads to "Dance3".
    EXPECT_EQ(dance, std::floor(dance));
    Play(preview, 2.f);
    EXPECT_EQ(preview.animator->currentState(), "Dance" + std::to_string(int(dance)))
        << "the dance the value names follows the show-off";
    Play(preview, 3.f);
    EXPECT_EQ(preview.animator->currentState(), "Dance" + std::to_string(int(dance))) << "and goes on";

    preview.PlayPreviewAnimation();
    // Overwrites the dance while the show-off is still playing. The value is read when the
    // show-off ends, so zero then leads back to Idle.
    preview.animator->SetFloat(PreviewDriver::danceTypeAnimatorValue, 0.f);
    Play(preview, 2.f);
    EXPECT_EQ(preview.animator->currentState(), "Idle") << "a show-off with no dance ends at ease";
}

TEST_F(PreviewDriverTest, TheDanceIsEachOfOneToTheCountAndNothingElse) {
    struct Case {
        const char* values;
        std::set<int> dances;
    };
    // Empty values leave the default count of four. A count of zero still gives dance 1, never 0,
    // which would mean no dance at all.
    const Case cases[] = {
        {"{}", {1, 2, 3, 4}},
        {R"({"dancesCount": 2})", {1, 2}},
        {R"({"dancesCount": 0})", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.values);
        PreviewDriver& preview = FromText(
            std::string(R"({"name": "preview", "components": [{"type": "PreviewDriver", "values": )") +
            c.values +
            R"(}], "children": [{"name": "rig", "components": [{"type": "engine.fx.Animator", "values":
                {"runtimeAnimatorControllerPath": "Animations/Rider/RiderPreview"}}]}]})");
        std::set<int> seen;
        // Sixty draws make a missed dance very unlikely. With four equally likely dances, a given
        // one would stay unseen with a chance of 0.75 to the power 60, about 3 in 100 million.
        for (int i = 0; i < 60; ++i) {
            preview.SkinCollected();
            seen.insert(int(Dance(preview)));
        }
        EXPECT_EQ(seen, c.dances);
        PrefabsManager::DestroyElement(preview);
    }
}

TEST_F(PreviewDriverTest, OnlyTheAnimatedFigureShows) {
    PreviewDriver& preview = FromText(R"({"name": "preview", "components": [{"type": "PreviewDriver"}],
        "children": [{"name": "static", "components": [{"type": "engine.render.MeshRenderer"}]},
                     {"name": "rig", "components": [{"type": "engine.fx.Animator"}],
                      "children": [{"name": "rider.mesh",
                                    "components": [{"type": "engine.render.SkinnedMeshRenderer"}]}]}]})");
    // The static figure is expected to be switched off, so the search is told to include inactive
    // objects.
    EXPECT_FALSE(
        preview.object().GetComponentInChildren<engine::render::MeshRenderer>(true)->object().activeSelf());
    EXPECT_TRUE(preview.animator->object().activeInHierarchy());
    EXPECT_TRUE(SceneObject::Find("rider.mesh")->activeInHierarchy());
}

TEST_F(PreviewDriverTest, APreviewDancesOnlyForChestsOpenedWhileItListens) {
    // Raised before this test makes a preview, to show that a later one does not catch up on past
    // chests.
    GameEvents::SkinFromChestUnlocked.Call();
    PreviewDriver& late = Shipped();
    EXPECT_EQ(Dance(late), 0.f) << "made after the chest: no dance";
    Play(late, 0.5f);
    EXPECT_EQ(late.animator->currentState(), "Idle");

    PreviewDriver& unsubscribed = Shipped();
    unsubscribed.Unsubscribe();
    PreviewDriver& destroyed = Shipped();
    // Freed outright, never unsubscribed: the next chest must not reach it.
    SceneObject::DestroyImmediate(&destroyed.object());
    // One event checks all three: the late preview starts to dance, the unsubscribed one keeps its
    // zero and the destroyed one must not be touched.
    GameEvents::SkinFromChestUnlocked.Call();
    EXPECT_EQ(Dance(unsubscribed), 0.f);
    EXPECT_GE(Dance(late), 1.f) << "the next chest makes it dance";
    EXPECT_EQ(late.animator->currentState(), PreviewDriver::driverPreviewAnimationName);
}

}  // namespace
