/*
 * Presses, drags and releases a pointer on the race's control surface and checks the phase
 * changes, the pointer events and the scale power that follow. The fixture puts the surface on a
 * test canvas with another element and logs the three pointer events together with the phase at
 * that moment, so the log shows order as well as count. Frame delivers the pointer input and then
 * runs the update, which makes a press and its first move fall in the same frame. The last test
 * sends a scripted press through a real main loop instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/main_loop.h"
#include "engine/core/platform.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "framework/core/events.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "framework/templates/ui_component_types.h"
#include "framework/ui_fixture.h"
#include "game/events.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/racers/control.h"

namespace {

using Tavrin::Application::Entities::Control;
using Machine = Tavrin::Application::Controllers::GlobalStateMachine;
using Tavrin::Application::Managers::StatesManager;
using GameEvents = Tavrin::Application::Events;

// The shipped surface on a 100×100 canvas, with a 40×40 element in front of it centred at
// (50, 50).
class ControlTest : public tavrin::test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::assets::AssetStore::SetMain(&store);
        Tavrin::Templates::Template::RegisterLoader(store);
        using Tavrin::Templates::ComponentTypes;
        // The types have to be registered before the surface is instantiated below, so that its
        // template's components can be built.
        ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        Tavrin::Templates::RegisterUIComponentTypes();
        ComponentTypes::Register<Control, Tavrin::Entities::Button>("Tavrin.Application.Entities.Control");
        Machine::CreateInstance();
        // Added before the surface on purpose: the surface then has to place itself behind an
        // element that is already there.
        Element("button", {50, 50});
        control = &Control::Instantiate(canvas->AddComponent<Tavrin::Entities::Node>());
        // Kept in the order down, move, up; TearDown removes them by the same indexes.
        tokens = {GameEvents::PointerDown.Add([this] { Record("down"); }),
                  GameEvents::PointerMove.Add([this] { Record("move"); }),
                  GameEvents::PointerUp.Add([this] { Record("up"); })};
        // Comes last, so the surface and the listeners are already in place when the reset is
        // requested.
        Tavrin::Events::RequestReset();
    }
    void TearDown() override {
        // The events are static and outlive the fixture, while the handlers hold its this pointer,
        // so they have to be removed before it is gone.
        GameEvents::PointerDown -= tokens[0];
        GameEvents::PointerMove -= tokens[1];
        GameEvents::PointerUp -= tokens[2];
        // Done while the control still exists, before the base class takes the scene down.
        control->Unsubscribe();
        UiTest::TearDown();
        engine::assets::AssetStore::SetMain(nullptr);
    }

    void Record(const char* what) {
        // Notes the phase at the time of the call, which shows whether an event came before or
        // after the change to Game.
        log.push_back(std::string(what) + (StatesManager::IsGlobalStateGame() ? " in Game" : ""));
    }
    // One frame: the pointer events, then the surface's frame step.
    void Frame(std::initializer_list<engine::PointerEvent> events) {
        Pointer(events);
        world.RunUpdate();
    }

    engine::assets::AssetStore store{TAVRIN_ASSET_DIR};
    Control* control = nullptr;
    std::vector<Tavrin::Handler<>> tokens;
    std::vector<std::string> log;
};

TEST_F(ControlTest, TheFirstPressInTheMenuStartsTheRaceAfterPointerDown) {
    // First among the canvas's children although the button was added earlier; the first child is
    // drawn first, behind the others.
    EXPECT_EQ(canvas->GetChild(0), &control->object()) << "behind every other element";
    int buttonEvents = 0;
    auto count = [&buttonEvents] { ++buttonEvents; };
    const Tavrin::Handler<> buttonTokens[] = {Tavrin::Events::ButtonDown.Add(count),
                                              Tavrin::Events::ButtonUp.Add(count),
                                              Tavrin::Events::ButtonClicked.Add(count)};
    // The button covers 30 to 70 on both axes, so this press hits it, while the later one at (10,
    // 90) reaches the surface.
    Frame({Down(50, 50)});
    EXPECT_TRUE(log.empty()) << "the element in front takes the press";
    Frame({Up(50, 50)});

    Frame({Down(10, 90)});
    EXPECT_TRUE(StatesManager::IsGlobalStateGame());
    EXPECT_TRUE(Control::isPointerDown);
    Frame({Up(10, 90)});
    EXPECT_FALSE(Control::isPointerDown);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "move in Game", "up in Game"}))
        << "PointerDown comes before the phase change, so Game-only listeners miss the first press";
    EXPECT_EQ(buttonEvents, 0) << "a race press raises no button events (each would click)";
    // The handlers refer to a local counter, so they must go before the test returns.
    Tavrin::Events::ButtonDown -= buttonTokens[0];
    Tavrin::Events::ButtonUp -= buttonTokens[1];
    Tavrin::Events::ButtonClicked -= buttonTokens[2];
}

// The surface is a button, whose press tints its image: the tint must keep it clear, or the first
// press of a race whitens the whole view behind the interface.
TEST_F(ControlTest, APressAndItsReleaseLeaveTheSurfaceClear) {
    const auto* image = control->object().GetComponent<engine::ui::Image>();
    ASSERT_NE(image, nullptr);
    for (const engine::PointerEvent& event : {Down(10, 10), Up(10, 10)}) {
        Frame({event});
        // Twenty frames of 0.02 s give a gradual tint 0.4 s to show itself after the press, and
        // again after the release.
        for (int i = 0; i < 20; ++i) {
            engine::Time::BeginFrame(0.02f);
            world.RunUpdate();
        }
        EXPECT_EQ(image->color.a, 0.f);
    }
}

TEST_F(ControlTest, APressOutsideTheMenuChangesNoPhase) {
    struct Case {
        const char* name;
        void (*enter)();
        bool (*stays)();
    };
    const Case cases[] = {
        {"Game", [] { StatesManager::ChangeGlobalState<Machine::Game>(); },
         &StatesManager::IsGlobalStateGame},
        {"Jetpack", [] { StatesManager::ChangeGlobalState<Machine::Jetpack>(); },
         &StatesManager::IsGlobalStateJetpack},
        {"Finish", [] { StatesManager::ChangeGlobalState<Machine::Finish>(); },
         &StatesManager::IsGlobalStateFinish},
        {"no phase", [] { Tavrin::Events::PreReset.Call(); },
         [] { return !StatesManager::IsGlobalStateGame(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.enter();
        // Drops whatever entering the phase may have logged, so the first entry belongs to the
        // press.
        log.clear();
        Frame({Down(10, 10)});
        Frame({Up(10, 10)});
        EXPECT_TRUE(c.stays());
        ASSERT_FALSE(log.empty());
        // Looks for "down" at the very start of the entry, since in Game the text goes on with the
        // phase.
        EXPECT_EQ(log.front().rfind("down", 0), 0u);
    }
}

TEST_F(ControlTest, ScalePowerFollowsThePlayersVelocityAndTheVerticalDrag) {
    // The expected share is (velocity + 10) / (10 + 6), held between 0 and 1: -2 gives 8 / 16 =
    // 0.5, and -30 or 20 stop at the ends.
    struct Case {
        float velocity, expected;
    };
    // Limits: falling at 10, climbing at 6.
    for (const Case& c : {Case{-10, 0}, Case{6, 1}, Case{-2, 0.5f}, Case{-30, 0}, Case{20, 1}})
        EXPECT_FLOAT_EQ(Control::ScaleRelativeToVelocity(c.velocity, 10, 6), c.expected) << c.velocity;

    Frame({Down(10, 10)});
    EXPECT_FLOAT_EQ(Control::scalePower, 0.5f) << "no player";
    // A quarter of the range is 135 pixels, so the whole is 540, and 270 pixels add 0.5 to the
    // starting 0.5.
    Frame({Move(10, 280)});
    EXPECT_FLOAT_EQ(Control::scalePower, 1.f) << "a 270-pixel climb from 0.5 reaches the top";
    EXPECT_EQ(Control::GetControlDelta(), glm::vec2(0, 270));
    // A frame without events still counts as held: the delta falls to zero, but a move is logged.
    Frame({});
    EXPECT_EQ(Control::GetControlDelta(), glm::vec2(0)) << "a held pointer moves by nothing";
    Frame({Move(10, -800)});
    EXPECT_FLOAT_EQ(Control::scalePower, 0.f);
    // Moves up 135 pixels from -800. The power rises from the limit of 0 and not from the lower
    // value the long drag would have reached, so the answer is 0.25.
    Frame({Move(10, -665)});
    EXPECT_FLOAT_EQ(Control::scalePower, 0.25f) << "135 pixels are a quarter of the range";
    Frame({Up(10, -665)});
    EXPECT_FLOAT_EQ(Control::scalePower, 0.25f) << "a release keeps the power";
    EXPECT_EQ(Control::GetControlDelta(), glm::vec2(0));
    // Press, climb, idle frame, drop and small climb make five; the release frame logs no move.
    EXPECT_EQ(std::count(log.begin(), log.end(), "move in Game"), 5)
        << "one per held frame, the press frame too";

    Control::playerMotionSource = [](Control::PlayerMotion& motion) {
        // Velocity 3 with limits 10 and 6 gives (3 + 10) / 16 = 13 / 16, far from the 0.25 left by
        // the drag, so the recalculation is visible.
        motion = {3.f, 10.f, 6.f};
        return true;
    };
    Tavrin::Events::Reset.Call();
    EXPECT_FLOAT_EQ(Control::scalePower, 13.f / 16.f) << "every reset recomputes the power";
}

TEST_F(ControlTest, AScriptedPressStartsTheRaceInAHeadlessLoop) {
    engine::HeadlessPlatform platform({100, 100});
    engine::LoopSettings settings;
    settings.deterministic = true;
    engine::MainLoop loop(world, platform, settings);
    Control::ScriptPress(loop, 3, {10, 90});
    engine::ui::EventSystem::Install(loop);
    // The loop needs this hook to raise the game's own update event in each frame.
    loop.AddHook(engine::Stage::Update, "phases", [] { Tavrin::Events::Update.Call(); });
    // Frames count from zero: 0, 1 and 2 pass in the menu, the next one carries the press, and the
    // one after it the release.
    for (int frame = 0; frame < 3; ++frame) loop.RunFrame();
    EXPECT_TRUE(StatesManager::IsGlobalStateMenu());
    loop.RunFrame();
    EXPECT_TRUE(StatesManager::IsGlobalStateGame());
    EXPECT_TRUE(Control::isPointerDown);
    loop.RunFrame();
    EXPECT_FALSE(Control::isPointerDown);
    EXPECT_EQ(log.front(), "down");
}

}  // namespace
