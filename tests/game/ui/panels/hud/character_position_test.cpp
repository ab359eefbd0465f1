/*
 * Checks the label that follows a racer: when it appears and goes during a race, and whether it is
 * drawn from the camera's point of view. The fixture builds racers in the menu and a label for
 * each by hand, then phases and Advance drive the race. Two separate answers are tested: Shown
 * tells whether the label's object is active, which follows the racer's states, and isDrawn tells
 * whether an active label is visible, which is settled in the late update.
 */
#include "game/ui/panels/hud/character_position.h"
#include "game/layers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/camera.h"
#include "framework/entities/text.h"
#include "framework/managers/camera_manager.h"
#include "game/racers/character/character_fixture.h"

namespace {

using namespace Tavrin::Application::Entities;
using tavrin::test::CharacterTest;

// Adds nothing to Character, so the labels are tested against the base class alone.
struct TestRacer : Character {};

class CharacterPositionTest : public CharacterTest {
  protected:
    // The labels go before the base class tears down the racers' world, and each leaves its events
    // while it still exists, so that no event is left pointing at a destroyed label.
    void TearDown() override {
        for (engine::SceneObject* label : labels_) {
            tavrin::test::LeaveEvents(*label);
            engine::SceneObject::DestroyImmediate(label);
        }
        CharacterTest::TearDown();
    }

    // A racer standing at the start in the menu.
    TestRacer& AtTheStart() {
        TestRacer& racer = Make<TestRacer>();
        EnterPhase("Menu");
        Advance(0.05f);
        return racer;
    }

    // The label as its template lays it out, following the racer, created and subscribed as the
    // pool hands it out.
    CharacterPosition& Label(Character& racer) {
        engine::SceneObject* root = engine::SceneObject::Create("character.position");
        // Inactive from the start, so that anything that later makes the label visible is the
        // label's own doing.
        root->SetActive(false);
        root->AddComponent<engine::ui::Canvas>().referenceResolution = {1080, 1920};
        engine::SceneObject* rect = engine::SceneObject::Create("label", root);
        auto& box = rect->AddComponent<engine::ui::RectTransform>();
        // With the pivot at the bottom centre, the box reaches from 70 to 134 units above its
        // anchor and 65 units to either side.
        box.pivot = {0.5f, 0.f};
        box.anchoredPosition = {0.f, 70.f};
        box.sizeDelta = {130.f, 64.f};
        engine::SceneObject* text = engine::SceneObject::Create("text", rect);
        text->AddComponent<engine::ui::RectTransform>();
        text->AddComponent<engine::ui::Text>();
        text->AddComponent<Tavrin::Entities::Text>().parameter = "{0}{1}";
        auto& label = root->AddComponent<CharacterPosition>();
        labels_.push_back(root);
        // The racer must be set before Create and Subscribe, since the label follows this racer's
        // states.
        label.character = Tavrin::Entities::Ref<Character>(racer);
        label.Create(true);
        label.Subscribe();
        return label;
    }

    // Says nothing of the camera: a label out of sight is still shown in this sense.
    static bool Shown(const CharacterPosition& label) { return label.object().activeSelf(); }

  private:
    std::vector<engine::SceneObject*> labels_;
};

// Times are seconds of race from the start; the label shows 3 s after it unless its racer is out.
TEST_F(CharacterPositionTest, ShowsThreeSecondsAfterTheStartUnlessItsRacerFinishesOrLosesFirst) {
    using Step = std::function<void(Character&)>;
    // An empty function tests as false, so a case with this event never calls anything.
    const Step none;
    const Step finish = [](Character& r) { r.Finish(); };
    const Step lose = [](Character& r) { r.Lose(); };
    struct Case {
        const char* name;
        float eventAt;
        Step event;
        bool shownAt2_9, shownAt3_1, shownAt6;
    };
    const std::vector<Case> cases = {
        {"races on", 0.f, none, false, true, true},
        {"finishes within the delay", 1.f, finish, false, false, false},
        {"loses within the delay", 1.f, lose, false, false, false},
        {"finishes once shown", 4.f, finish, false, true, false},
        {"loses once shown", 4.f, lose, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRacer& racer = AtTheStart();
        CharacterPosition& label = Label(racer);
        EXPECT_FALSE(Shown(label)) << "hidden in the menu";
        EnterPhase("Game");
        ASSERT_NE(StateOf(racer), "Idle");
        float at = 0.f;
        // Moves the race to the given time and stops on the way for the event. With the event at 1
        // s, until(2.9) advances 1 s, calls it and advances 1.9 s. Afterwards the time is no
        // longer below eventAt, so the event cannot fire twice.
        const auto until = [&](float time) {
            if (c.event && at < c.eventAt && c.eventAt <= time) {
                Advance(c.eventAt - at);
                at = c.eventAt;
                c.event(racer);
            }
            Advance(time - at);
            at = time;
        };
        until(2.9f);
        EXPECT_EQ(Shown(label), c.shownAt2_9) << "at 2.9 s";
        until(3.1f);
        EXPECT_EQ(Shown(label), c.shownAt3_1) << "at 3.1 s";
        until(6.f);
        EXPECT_EQ(Shown(label), c.shownAt6) << "at 6 s";
        // After 6 s no delayed show may be left waiting, also for a racer that went out before its
        // 3 s were over.
        EXPECT_FALSE(label.isShowPending());
        // Ends this race, so that the next case builds its racer in the menu again.
        EnterPhase("Menu");
    }
}

TEST_F(CharacterPositionTest, ABotJoiningARunningRaceShowsAtOnceAndALabelGivenBackStopsFollowing) {
    TestRacer& early = AtTheStart();
    EnterPhase("Game");
    TestRacer& late = Make<TestRacer>();
    ASSERT_NE(StateOf(late), "Idle") << "a racer made in the race starts at once";
    CharacterPosition& joined = Label(late);
    EXPECT_TRUE(Shown(joined));
    late.Finish();
    EXPECT_FALSE(Shown(joined));

    CharacterPosition& label = Label(early);
    label.Unsubscribe();
    // Shown by hand, so that the loss below would hide the label if it were still following its
    // racer.
    label.Activate();
    early.Lose();
    EXPECT_TRUE(Shown(label)) << "no longer called by the racer's states";
}

// Labels over a race seen by a camera at the origin looking down +z on a 540×960 screen: only a
// racer in sight has its label drawn, and of two labels that would overlap the nearer racer's.
TEST_F(CharacterPositionTest, ALabelIsDrawnOnlyOverARacerInSightAndNeverOverANearerOnesLabel) {
    engine::render::RenderSystem::SetScreenSize({540, 960});
    engine::SceneObject* eye = engine::SceneObject::Create("camera.main");
    eye->AddComponent<engine::render::Camera>().fieldOfView = 60.f;
    Tavrin::Managers::CameraManager::SetCameras(&eye->AddComponent<Tavrin::Entities::Camera>(), nullptr);
    // A hill on the ground layer between the camera and one racer.
    engine::SceneObject* hill = engine::SceneObject::Create("hill");
    hill->SetLayer(Tavrin::Application::kGroundLayer);
    // The hill covers x from -6 to -3 around z 30. The line from the camera to the racer at (-6,
    // 0, 40) crosses z 30 at x -4.5, the middle of the hill.
    hill->transform().SetPosition({-4.5f, 0.f, 30.f});
    hill->AddComponent<engine::physics::BoxCollider>().SetSize({3.f, 6.f, 2.f});

    struct Case {
        const char* name;
        glm::vec3 at;
        bool drawn;
    };
    // Seen from the origin, sideways position is x / z: 0 for the first racer, 0.2 for the one
    // beside it and 2 for the one out of view. The farther racer is only 0.3 / 60 = 0.005 higher
    // than the first, so their labels fall on each other.
    const Case cases[] = {
        {"ahead in view", {0.f, 0.f, 30.f}, true},
        {"beside it", {6.f, 0.f, 30.f}, true},
        {"farther, just behind the first on the screen", {0.f, 0.3f, 60.f}, false},
        {"behind the camera", {0.f, 0.f, -10.f}, false},
        {"out of the view", {60.f, 0.f, 30.f}, false},
        {"too far to read", {-20.f, 0.f, 150.f}, false},
        {"behind the hill", {-6.f, 0.f, 40.f}, false},
    };
    std::vector<TestRacer*> racers;
    for (std::size_t i = 0; i < std::size(cases); ++i) racers.push_back(&AtTheStart());
    std::vector<CharacterPosition*> labels;
    for (TestRacer* racer : racers) labels.push_back(&Label(*racer));
    EnterPhase("Game");
    Advance(3.1f);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The racers are placed only after the 3 s delay has run, so nothing they do in the race
        // can move them off these spots before the check.
        racers[i]->transform().SetPosition(cases[i].at);
        ASSERT_TRUE(Shown(*labels[i])) << cases[i].name;
    }
    // Only the late update is run, not Advance: it settles which labels are drawn while the racers
    // keep the places just given.
    engine::Time::BeginFrame(1.f / 60.f);
    world.RunLateUpdate();
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(labels[i]->isDrawn(), cases[i].drawn) << cases[i].name;

    // The nearer racer falls out of sight: the one behind it shows again.
    racers[0]->transform().SetPosition({0.f, 0.f, -5.f});
    engine::Time::BeginFrame(1.f / 60.f);
    world.RunLateUpdate();
    EXPECT_FALSE(labels[0]->isDrawn());
    EXPECT_TRUE(labels[2]->isDrawn());
    EnterPhase("Menu");
}

}  // namespace
