/*
 * Checks how a location's background is built, replaced and moved. A reset makes the scene manager
 * build the background of the chosen level under the camera, and the tests find it again through
 * the instances of PrefabsManager. Frame then moves the camera and runs one world update, while
 * Enter switches the phase that decides whether the background lags. A second fixture supplies
 * broken templates to show that the reset still runs to its end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "game/world/ambience/ambience_fixture.h"
#include "game/world/ambience/background.h"
#include "game/world/ambience/background_cartoon.h"
#include "support/allocation_counter.h"

namespace {

using Tavrin::Application::Entities::Background;
using Tavrin::Application::Entities::BackgroundCartoon;
using Tavrin::Application::Managers::StatesManager;
using Tavrin::Managers::PrefabsManager;

// Compares each component with a tolerance of 1e-4, since products such as 0.7 times the camera's
// z are not exact in floats.
MATCHER_P(Near, expected, "") {
    return glm::all(glm::epsilonEqual(arg, expected, 1e-4f));
}

// The scene manager and the element cleanup around the location's background.
class BackgroundTest : public tavrin::test::AmbienceTest {
  protected:
    // The managers start after Open and before the first Reset, so that they are listening when
    // the reset is requested.
    void SetUp() override {
        AmbienceTest::SetUp();
        Open();
        StartLevels();
        Tavrin::Application::Managers::ElementsManager::EnsureInitialized();
        Tavrin::Application::Managers::SceneManager::EnsureInitialized();
    }
    // The level is set before the request because the reset reads it. The camera stands away from
    // the origin, so a background placed at the world origin can be told from one placed at the
    // camera.
    void Reset(int level) {
        PlayLevel(level);
        MoveCamera(-30.f);
        Tavrin::Events::RequestReset();
    }
    // The cast also accepts BackgroundCartoon, which derives from Background, so both kinds are
    // counted.
    static std::vector<Background*> Backgrounds() {
        std::vector<Background*> out;
        for (Tavrin::Entities::Node* node : PrefabsManager::instances())
            if (auto* b = dynamic_cast<Background*>(node)) out.push_back(b);
        return out;
    }
    Background& Only() {
        // Uses EXPECT below because the ASSERT macros return without a value and cannot be used in
        // a function that returns a reference.
        const std::vector<Background*> all = Backgrounds();
        EXPECT_EQ(all.size(), 1u);
        return *all.front();
    }
    // One frame of the world at the camera's new place.
    void Frame(float cameraZ) {
        // The camera moves first so that the update sees its new place, and starts run before the
        // update so that components made by the last reset are ready for it.
        MoveCamera(cameraZ);
        world.RunStarts();
        world.RunUpdate();
    }
    template <class Phase>
    static void Enter() {
        StatesManager::ChangeGlobalState<Phase>();
    }
};

TEST_F(BackgroundTest, EachResetBuildsTheLocationsBackgroundAndTheNextRemovesIt) {
    Reset(1);
    Background& first = Only();
    EXPECT_EQ(first.object().name(), "bg.a");
    EXPECT_EQ(dynamic_cast<BackgroundCartoon*>(&first), nullptr);
    EXPECT_EQ(first.object().parent(), &camera->object()) << "it travels with the camera";
    EXPECT_THAT(first.GetPosition(), Near(glm::vec3(0.f))) << "placed at the world origin";

    Reset(2);
    EXPECT_EQ(Only().object().name(), "bg.b") << "the first one went with the cleanup";
    EXPECT_NE(dynamic_cast<BackgroundCartoon*>(&Only()), nullptr);
    Reset(2);
    EXPECT_EQ(Only().object().name(), "bg.b");
    // Pending destructions are carried out first, so that the child count covers living objects
    // alone.
    world.FlushDestroyed();
    EXPECT_EQ(camera->object().childCount(), 1) << "nothing left over under the camera";
}

TEST_F(BackgroundTest, OnlyTheRaceGivesTheParallaxLag) {
    Reset(1);
    Background& background = Only();
    // Read rather than written as a number, since it depends on where the camera stood at the
    // reset.
    const glm::vec3 start = background.GetLocalPosition();
    Frame(100.f);
    EXPECT_THAT(background.GetLocalPosition(), Near(start)) << "Menu: fixed to the camera";
    Enter<Machine::Game>();
    Frame(100.f);
    // The background covers 0.7 of the camera's way, so its local z is 0.7 × 100 − 100 = −30.
    EXPECT_THAT(background.GetLocalPosition(), Near(glm::vec3(0, 0, -30)));
    EXPECT_THAT(background.GetPosition(), Near(glm::vec3(0, 0, 70))) << "0.7 of the camera's way";
    Frame(200.f);
    EXPECT_THAT(background.GetPosition(), Near(glm::vec3(0, 0, 140)));
    Enter<Machine::Jetpack>();
    Frame(400.f);
    // The offset stays as the last race frame left it, 0.7 × 200 − 200 = −60. With the lag still
    // running, a camera at 400 would give −120.
    EXPECT_THAT(background.GetLocalPosition(), Near(glm::vec3(0, 0, -60))) << "Jetpack: fixed again";
    Enter<Machine::Finish>();
    Frame(500.f);
    EXPECT_THAT(background.GetLocalPosition(), Near(glm::vec3(0, 0, -60)));
}

// The container's local z is its start plus twice the camera's z: 100 + 2 × 10 = 120, then 200 at
// 50 and 260 at 80. The lag of the background itself still belongs to the race alone, −0.3 × 50 =
// −15.
TEST_F(BackgroundTest, TheCartoonsFlyingObjectsRunAheadInEveryPhase) {
    Reset(2);
    auto& cartoon = dynamic_cast<BackgroundCartoon&>(Only());
    ASSERT_NE(cartoon.flyingObjectsContainer, nullptr);
    EXPECT_EQ(cartoon.containerStartPosition, glm::vec3(0, 5, 100));
    Frame(10.f);
    EXPECT_THAT(cartoon.flyingObjectsContainer->GetLocalPosition(), Near(glm::vec3(0, 5, 120))) << "Menu";
    Enter<Machine::Game>();
    Frame(50.f);
    EXPECT_THAT(cartoon.flyingObjectsContainer->GetLocalPosition(), Near(glm::vec3(0, 5, 200)));
    EXPECT_THAT(cartoon.GetLocalPosition(), Near(glm::vec3(0, 0, -15))) << "after the base step";
    Enter<Machine::Finish>();
    Frame(80.f);
    EXPECT_THAT(cartoon.flyingObjectsContainer->GetLocalPosition(), Near(glm::vec3(0, 5, 260))) << "Finish";
}

TEST_F(BackgroundTest, TheRaceFrameOfTheWorldsLookAllocatesNothing) {
    Tavrin::Application::Managers::CurvatureManager::EnsureInitialized();
    Reset(2);
    Enter<Machine::Game>();
    // One frame runs before the count is taken, so that starts and other first-time work are not
    // measured.
    Frame(1.f);
    const std::size_t before = tavrin::test::AllocationCount();
    for (int frame = 2; frame < 60; ++frame) {
        Frame(static_cast<float>(frame));
        // The bend step listens to this event, so it is raised in each of the 58 measured frames
        // beside the world update.
        Tavrin::Events::Update.Call();
    }
    EXPECT_EQ(tavrin::test::AllocationCount(), before) << "background, cartoon and bend steps";
}

// Level 1's template is of another class; level 2's location names one that is not there.
class BrokenBackgroundTest : public BackgroundTest {
  protected:
    // Calls the base fixture's SetUp directly, because BackgroundTest's would open the intact
    // content. ElementsManager is not started here, so the check for leftover instances does not
    // lean on its cleanup.
    void SetUp() override {
        AmbienceTest::SetUp();
        Open({}, {{"Prefabs/Backgrounds/a.prefab",
                   R"({"name": "plain", "components": [{"type": "Tavrin.Entities.Node"}]})"},
                  {"Locations/B/settings.json", R"({"type": "Tavrin.Application.Settings.LocationSettings",)"
                                                R"( "background": "Prefabs/Backgrounds/missing"})"}});
        StartLevels();
        Tavrin::Application::Managers::SceneManager::EnsureInitialized();
    }
};

TEST_F(BrokenBackgroundTest, ABackgroundThatCannotBeBuiltLeavesTheResetGoing) {
    int later = 0;
    // Added after the scene manager has started, so it counts whether the event goes on past the
    // failed build, once per reset.
    auto token = Tavrin::Events::PostReset.Add([&later] { ++later; });
    for (int level : {1, 2}) {
        EXPECT_NO_THROW(Reset(level)) << "level " << level;
        EXPECT_TRUE(Backgrounds().empty()) << "level " << level;
    }
    EXPECT_EQ(later, 2) << "later PostReset handlers still ran";
    EXPECT_TRUE(PrefabsManager::instances().empty()) << "nothing half-built is left registered";
    // The handler holds a reference to the local counter, so it must leave the event before this
    // function returns.
    Tavrin::Events::PostReset -= token;
}

}  // namespace
