#include "game/ui/panels/hud/character_position.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/text.h"
#include "game/racers/character/character_fixture.h"

namespace {

using namespace Tavrin::Application::Entities;
using tavrin::test::CharacterTest;

struct TestRacer : Character {};

class CharacterPositionTest : public CharacterTest {
  protected:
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
        root->SetActive(false);
        root->AddComponent<engine::ui::Canvas>();
        engine::SceneObject* rect = engine::SceneObject::Create("label", root);
        rect->AddComponent<engine::ui::RectTransform>();
        engine::SceneObject* text = engine::SceneObject::Create("text", rect);
        text->AddComponent<engine::ui::RectTransform>();
        text->AddComponent<engine::ui::Text>();
        text->AddComponent<Tavrin::Entities::Text>().parameter = "{0}{1}";
        auto& label = root->AddComponent<CharacterPosition>();
        labels_.push_back(root);
        label.character = Tavrin::Entities::Ref<Character>(racer);
        label.Create(true);
        label.Subscribe();
        return label;
    }

    static bool Shown(const CharacterPosition& label) { return label.object().activeSelf(); }

  private:
    std::vector<engine::SceneObject*> labels_;
};

// Times are seconds of race from the start; the label shows 3 s after it unless its racer is out.
TEST_F(CharacterPositionTest, ShowsThreeSecondsAfterTheStartUnlessItsRacerFinishesOrLosesFirst) {
    using Step = std::function<void(Character&)>;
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
        EXPECT_FALSE(label.isShowPending());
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
    label.Activate();
    early.Lose();
    EXPECT_TRUE(Shown(label)) << "no longer called by the racer's states";
}

}  // namespace
