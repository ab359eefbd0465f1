/*
 * Checks when a Presentation runs its hooks, calls back and locks its buttons, above all when
 * show, hide and reset interrupt each other. The probe's hooks and the callbacks passed to Show
 * and Hide write to one log, so a test compares their common order, while ExpectState compares the
 * flags. Each test begins hidden with an empty log and steps through the delays with Advance.
 */
#include "framework/entities/presentation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "framework/core/events.h"
#include "framework/entities/button.h"
#include "framework/ui_fixture.h"

namespace {

using Tavrin::Entities::Button;
using Tavrin::Presentations::Presentation;

// Logs its four hooks.
class Probe : public Presentation {
  public:
    std::vector<std::string> log;
    bool available = true;
    // Lets a test refuse a show by clearing the flag.
    bool IsShowAvailable() override { return available; }

  protected:
    void OnStartShowing() override {
        // Logged before the base runs, here and in the other hooks, so the entry precedes whatever
        // the base method sets off.
        log.push_back("start showing");
        Presentation::OnStartShowing();
    }
    void OnFinishShowing() override {
        log.push_back("finish showing");
        Presentation::OnFinishShowing();
    }
    void OnStartHiding() override {
        log.push_back("start hiding");
        Presentation::OnStartHiding();
    }
    void OnFinishHiding() override {
        log.push_back("finish hiding");
        Presentation::OnFinishHiding();
    }
};

// A presentation on the UI layer with one button below it, made as the scenes manager makes it
// and through its first frame, so it starts hidden.
class PresentationTest : public tavrin::test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::SceneObject& o = Element("probe", {50, 50});
        o.SetLayer(engine::Layers::kUI);
        button = &Element("button", {50, 50}, &o).AddComponent<Button>();
        probe = &o.AddComponent<Probe>();
        probe->showingAnimationTime = 1.f;
        probe->hidingAnimationTime = 1.f;
        probe->Create(true);
        // Joins the framework events, PreReset among them; TearDown leaves them while the probe
        // still exists.
        probe->Subscribe();
        world.RunStarts();
        // Drops what the first frame logged, so tests see only their own calls.
        probe->log.clear();
    }
    void TearDown() override {
        probe->Unsubscribe();
        UiTest::TearDown();
    }
    Presentation::Callback Note(const char* what) {
        return [this, what] { probe->log.push_back(what); };
    }
    // One value covers created and active because a hidden presentation is neither, and the button
    // must be interactable exactly when the content is not locked.
    void ExpectState(bool created, bool showing, bool hiding, bool locked, const char* when) {
        EXPECT_EQ(probe->isCreated(), created) << when;
        EXPECT_EQ(probe->object().activeSelf(), created) << when;
        EXPECT_EQ(probe->isShowAnimationRunning(), showing) << when;
        EXPECT_EQ(probe->isHideAnimationRunning(), hiding) << when;
        EXPECT_EQ(probe->IsContentLocked(), locked) << when;
        EXPECT_EQ(button->IsInteractable(), !locked) << when;
    }

    Probe* probe = nullptr;
    Button* button = nullptr;
};

using Log = std::vector<std::string>;

TEST_F(PresentationTest, StartsHiddenThenShowsAndHidesOnTimeLockingItsButtons) {
    ExpectState(false, false, false, false, "after the first frame");

    probe->Show(Note("shown"));
    ExpectState(true, true, false, true, "showing");
    // The button stays in this list although the lock has just disabled it.
    EXPECT_EQ(probe->interactableButtons(), std::vector<Button*>{button});
    Advance(0.9f);
    // At 0.9 s of a 1 s delay only the start has run; the next step reaches 1.1 s and finishes it.
    EXPECT_EQ(probe->log, Log{"start showing"});
    Advance(0.2f);
    ExpectState(true, false, false, false, "shown");

    probe->Hide(Note("hidden"));
    ExpectState(true, false, true, true, "hiding");
    Advance(1.1f);
    ExpectState(false, false, false, false, "hidden");
    EXPECT_EQ(probe->log,
              (Log{"start showing", "finish showing", "shown", "start hiding", "finish hiding", "hidden"}));
}

TEST_F(PresentationTest, DelaysRunOnUnscaledTime) {
    // Scaled time stands still, so delays measured with it would never end.
    engine::Time::SetTimeScale(0.f);
    probe->Show(Note("shown"));
    Advance(1.1f);
    EXPECT_EQ(probe->log, (Log{"start showing", "finish showing", "shown"}));
}

TEST_F(PresentationTest, RepeatedAndRefusedCallsAndZeroTimes) {
    // Hide on hidden: nothing, no callback.
    probe->Hide(Note("hidden"));
    EXPECT_TRUE(probe->log.empty());
    // A refused show: nothing, no callback.
    probe->available = false;
    probe->Show(Note("shown"));
    EXPECT_TRUE(probe->log.empty());
    probe->available = true;
    // Without delays everything happens at once.
    probe->showingAnimationTime = 0.f;
    // A negative time counts as no delay, just like zero.
    probe->hidingAnimationTime = -1.f;
    probe->Show(Note("shown"));
    ExpectState(true, false, false, false, "shown at once");
    // Show on shown: only the callback, at once.
    probe->Show(Note("shown again"));
    probe->Toggle(Note("toggled off"));
    ExpectState(false, false, false, false, "hidden at once");
    EXPECT_EQ(probe->log, (Log{"start showing", "finish showing", "shown", "shown again", "start hiding",
                               "finish hiding", "toggled off"}));
}

TEST_F(PresentationTest, HideDuringShowDropsTheShowAndEndsUnlocked) {
    probe->Show(Note("shown"));
    Advance(0.5f);
    probe->Hide(Note("hidden"));
    ExpectState(true, false, true, true, "hiding after a dropped show");
    Advance(1.1f);
    ExpectState(false, false, false, false, "hidden");
    // Runs well past the moment at which the dropped show would have ended, so a delay that was
    // still alive would add to the log.
    Advance(1.f);
    EXPECT_EQ(probe->log, (Log{"start showing", "start hiding", "finish hiding", "hidden"}))
        << "the dropped show never finishes nor calls back";
}

TEST_F(PresentationTest, ShowDuringHideEndsTheHideAtOnceAndStaysUp) {
    // Shorter than the hide, so the new show ends about when the old hide would have, and the
    // final advance passes both.
    probe->showingAnimationTime = 0.5f;
    probe->Show();
    Advance(0.6f);
    probe->log.clear();
    probe->Hide(Note("hidden"));
    Advance(0.5f);
    probe->Show(Note("shown"));
    // The second "start hiding" comes from Show: it ends the running hide by hiding again without
    // delay, which runs both hooks, and only then starts to show. The "hidden" callback is
    // dropped.
    EXPECT_EQ(probe->log, (Log{"start hiding", "start hiding", "finish hiding", "start showing"}));
    ExpectState(true, true, false, true, "showing again");
    Advance(1.f);  // past the end of the old hide's delay
    ExpectState(true, false, false, false, "shown");
    EXPECT_EQ(probe->log.back(), "shown");
    EXPECT_EQ(std::count(probe->log.begin(), probe->log.end(), "hidden"), 0);
}

TEST_F(PresentationTest, PreResetHidesAtOnceWhateverRuns) {
    const struct {
        const char* name;
        float runFor;  // after Show; negative: also start a hide
    } cases[] = {{"showing", 0.5f}, {"shown", 1.5f}, {"hiding", -0.5f}};
    for (const auto& c : cases) {
        probe->Show();
        // The hiding case first waits 1.5 s to be fully shown, then spends 0.5 s of its 1 s hide
        // before the reset.
        Advance(c.runFor > 0.f ? c.runFor : 1.5f);
        if (c.runFor < 0.f) {
            probe->Hide();
            Advance(-c.runFor);
        }
        Tavrin::Events::PreReset.Call();
        ExpectState(false, false, false, false, c.name);
        // Longer than either delay, so a timer that survived the reset would change the state
        // checked next. Ending hidden also lets the next case start with Show.
        Advance(2.f);
        ExpectState(false, false, false, false, c.name);
    }
}

}  // namespace
