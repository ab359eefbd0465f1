/*
 * Drives a small UI state machine through its screens and popups and checks the exact order of
 * exits, enters and notifications. The machine is built from tables of screen names, popup names
 * and state classes; states and handlers write to one log through a global pointer. The fixture
 * sets up that log and a new machine per test, and a test usually clears the log after its
 * preparation so that only the step of interest is compared. The last test runs without the
 * fixture, because it checks the rule that one machine exists at a time and has to create its own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"

namespace {

using Tavrin::Handler;
using Tavrin::StateEntry;
using Tavrin::UIState;
using Tavrin::Controllers::BaseUIStateMachine;
using Tavrin::Controllers::PresentationLink;
using Tavrin::Controllers::UIClassTables;

// The machine creates the state objects itself, so they cannot be handed a log and reach it
// through this pointer. It is null outside the fixture's tests, and Log then does nothing.
std::vector<std::string>* g_log = nullptr;

void Log(std::string line) {
    if (g_log != nullptr) g_log->push_back(std::move(line));
}

std::string NameOf(const Tavrin::State* state) {
    return state != nullptr ? state->GetName() : "none";
}

// Replaces the plain state of the popup "Pause" and reports the neighbours it is given.
class Pause : public UIState {
  public:
    // Logs before calling the base, so this line comes ahead of whatever the base triggers. The
    // base call has to stay, or the normal enter handling would be lost.
    void OnEnter(Tavrin::State* previous) override {
        Log("Pause enter after " + NameOf(previous));
        UIState::OnEnter(previous);
    }
    void OnExit(Tavrin::State* next) override {
        Log("Pause exit before " + NameOf(next));
        UIState::OnExit(next);
    }
};

// Replaces the plain state of the screen "Finish" with its own way out.
class Finish : public UIState {
  public:
    // Logging first puts "Finish close" ahead of the "Finish exit" that the base call leads to.
    void CloseState() override {
        Log("Finish close");
        UIState::CloseState();
    }
};

// A state without a screen class.
class Loading : public UIState {};

// The pure virtual method means no object of this class can be built. It stands in the state table
// to show that such an entry is passed over.
class AbstractState : public UIState {
  public:
    virtual void Pure() = 0;
};

constexpr std::string_view kScreens[] = {"Menu", "Game", "Finish"};
constexpr std::string_view kPopups[] = {"Settings", "Pause"};
// Finish and Pause carry names from the tables above and replace the plain states there. Loading
// matches no name and is added as a further state.
constexpr StateEntry<UIState> kStates[] = {
    StateEntry<UIState>::Of<Finish>(), StateEntry<UIState>::Of<AbstractState>(),
    StateEntry<UIState>::Of<Pause>(), StateEntry<UIState>::Of<Loading>()};

class TestUIMachine : public BaseUIStateMachine {
  public:
    // The tables can be replaced so that a test can pass a clashing set.
    explicit TestUIMachine(const UIClassTables& tables = {kScreens, kPopups, kStates})
        : BaseUIStateMachine(tables) {}
};

class BaseUIStateMachineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_log = &log;
        machine = std::make_unique<TestUIMachine>();
        // The plain states report through their handler lists; the replacements log themselves.
        for (std::string_view name : {"Menu", "Game", "Finish", "Settings"}) {
            // "Finish" is in this list because its class overrides CloseState alone, so its enter
            // and exit still show only through the handlers. "Pause" is left out because it logs
            // both itself and would appear twice.
            UIState& state = machine->GetState(name);
            state.enter += Handler<>::FromCallable([n = std::string(name)] { Log(n + " enter"); });
            state.exit += Handler<>::FromCallable([n = std::string(name)] { Log(n + " exit"); });
        }
        // Both events pass the screen name and then the popup name, with the text "null" when no
        // popup is open. In the cases below stateUpdated is raised by closing a popup, and
        // stateChanging by changing a screen or opening a popup.
        machine->stateChanging += Handler<std::string_view, std::string_view>::FromCallable(
            [](std::string_view screen, std::string_view popup) {
                Log("changing(" + std::string(screen) + "," + std::string(popup) + ")");
            });
        machine->stateUpdated += Handler<std::string_view, std::string_view>::FromCallable(
            [](std::string_view screen, std::string_view popup) {
                Log("updated(" + std::string(screen) + "," + std::string(popup) + ")");
            });
    }
    void TearDown() override {
        // The machine goes first, so a state that still reports while being destroyed finds a
        // valid log.
        machine.reset();
        g_log = nullptr;
    }

    // A popup that is open twice is listed twice.
    std::vector<std::string> stackNames() const {
        std::vector<std::string> names;
        for (const UIState* state : machine->popupsStack()) names.push_back(state->GetName());
        return names;
    }

    std::vector<std::string> log;
    std::unique_ptr<TestUIMachine> machine;
};

TEST_F(BaseUIStateMachineTest, NamesKeepDeclarationOrderAndStateClassesReplaceOrAdd) {
    EXPECT_EQ(machine->GetScreenNames(), (std::vector<std::string>{"Menu", "Game", "Finish"}));
    EXPECT_EQ(machine->GetPopupNames(), (std::vector<std::string>{"Settings", "Pause"}));
    EXPECT_NE(dynamic_cast<Finish*>(&machine->GetState("Finish")), nullptr);
    EXPECT_NE(dynamic_cast<Pause*>(&machine->GetState("Pause")), nullptr);
    // typeid compares the exact class, so a plain state has to be a UIState and nothing derived
    // from it. The casts above only show that the replacements are in place.
    EXPECT_EQ(typeid(machine->GetState("Menu")), typeid(UIState));
    EXPECT_TRUE(machine->ContainsState("Loading"));
    EXPECT_FALSE(machine->ContainsState("AbstractState"));
    EXPECT_EQ(machine->GetState("Loading").GetName(), "Loading");
    EXPECT_EQ(machine->GetState("Loading").GetStateMachine(), machine.get());
    EXPECT_EQ(&BaseUIStateMachine::GetInstance(), machine.get());
}

// setup brings the machine to a starting point, and its log is thrown away. expected lists only
// what operation writes.
struct OrderCase {
    const char* name;
    std::function<void(BaseUIStateMachine&)> setup;
    std::function<void(BaseUIStateMachine&)> operation;
    std::vector<std::string> expected;
};

TEST_F(BaseUIStateMachineTest, EachOperationEntersExitsAndNotifiesInItsOrder) {
    // Leaves "Settings" at the bottom of the stack and "Pause" on top of it.
    const auto menuWithTwoPopups = [](BaseUIStateMachine& m) {
        m.ChangeScreen("Menu");
        m.ShowPopup("Settings");
        m.ShowPopup("Pause");
    };
    const OrderCase cases[] = {
        {"ChangeScreen closes the popups before the switch",
         menuWithTwoPopups,
         [](BaseUIStateMachine& m) { m.ChangeScreen("Game"); },
         {"Pause exit before none", "Settings exit", "Menu exit", "Game enter", "changing(Game,null)"}},
        {"ChangeScreen with a popup opens it after telling",
         [](BaseUIStateMachine& m) {
             // The old popup is exited before the switch, but the new one is entered only after
             // the notification. Its previous state is the screen "Game", as no popup lies below
             // it.
             m.ChangeScreen("Menu");
             m.ShowPopup("Settings");
         },
         [](BaseUIStateMachine& m) { m.ChangeScreen("Game", "Pause"); },
         {"Settings exit", "Menu exit", "Game enter", "changing(Game,Pause)", "Pause enter after Game"}},
        {"ShowPopup tells before entering, after the popup below",
         [](BaseUIStateMachine& m) {
             // With a popup already open, the new one is given that popup as its previous state,
             // not the screen.
             m.ChangeScreen("Menu");
             m.ShowPopup("Settings");
         },
         [](BaseUIStateMachine& m) { m.ShowPopup("Pause"); },
         {"changing(Menu,Pause)", "Pause enter after Settings"}},
        {"CloseCurrentPopup tells the new top, then exits towards it",
         menuWithTwoPopups,
         [](BaseUIStateMachine& m) { m.CloseCurrentPopup(); },
         {"updated(Menu,Settings)", "Pause exit before Settings"}},
        {"CloseCurrentPopup of the last popup tells null",
         [](BaseUIStateMachine& m) {
             // The notification comes before the exit here too, and already describes the state
             // after closing: with the stack about to be empty, the popup name is "null".
             m.ChangeScreen("Menu");
             m.ShowPopup("Settings");
         },
         [](BaseUIStateMachine& m) { m.CloseCurrentPopup(); },
         {"updated(Menu,null)", "Settings exit"}},
        {"CloseCurrentPopup without a popup does nothing",
         [](BaseUIStateMachine& m) { m.ChangeScreen("Menu"); },
         [](BaseUIStateMachine& m) { m.CloseCurrentPopup(); },
         {}},
        {"CloseAllPopups exits from the top down and tells nobody",
         menuWithTwoPopups,
         [](BaseUIStateMachine& m) { m.CloseAllPopups(); },
         {"Pause exit before none", "Settings exit"}},
        {"BackToPreviousScreen closes the popups, goes back, then tells",
         [](BaseUIStateMachine& m) {
             // The two screen changes put "Menu" into the history, which is where going back
             // leads. The popup is not part of that path and is only closed.
             m.ChangeScreen("Menu");
             m.ChangeScreen("Game");
             m.ShowPopup("Pause");
         },
         [](BaseUIStateMachine& m) { m.BackToPreviousScreen(); },
         {"Pause exit before none", "Game exit", "Menu enter", "changing(Menu,null)"}},
        {"BackToPreviousScreen leaves through the state's own CloseState",
         [](BaseUIStateMachine& m) {
             // "Finish close" at the head of the list proves that going back calls the virtual
             // CloseState and does not switch behind the state's back.
             m.ChangeScreen("Game");
             m.ChangeScreen("Finish");
         },
         [](BaseUIStateMachine& m) { m.BackToPreviousScreen(); },
         {"Finish close", "Finish exit", "Game enter", "changing(Game,null)"}},
        {"ChangeState switches before closing the popups",
         [](BaseUIStateMachine& m) {
             // The popup's exit follows the screen switch, the reverse of ChangeScreen. A handler
             // for "Game enter" therefore runs while "Settings" has not been exited yet.
             m.ChangeScreen("Menu");
             m.ShowPopup("Settings");
         },
         [](BaseUIStateMachine& m) { m.ChangeState("Game"); },
         {"Menu exit", "Game enter", "Settings exit", "changing(Game,null)"}},
        {"a state's GoTo goes through the UI machine's ChangeState",
         [](BaseUIStateMachine& m) { m.ChangeScreen("Menu"); },
         [](BaseUIStateMachine& m) { m.GetState("Menu").GoTo<Loading>(); },
         {"Menu exit", "changing(Loading,null)"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one machine, so history, open popups and the current state are dropped
        // before each setup. Otherwise a case such as going back could depend on the one before
        // it.
        machine->ClearStatesHistory();
        machine->CloseAllPopups();
        machine->Reset();
        c.setup(*machine);
        log.clear();
        c.operation(*machine);
        EXPECT_EQ(log, c.expected);
    }
}

// Opening does not check for duplicates: the stack gets a second entry for the same state object.
// Closing removes one entry and exits the state, although the other entry remains and is announced
// as the new top.
TEST_F(BaseUIStateMachineTest, APopupOpenedTwiceStaysAfterOneClose) {
    machine->ChangeScreen("Menu");
    machine->ShowPopup("Settings");
    machine->ShowPopup("Settings");
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"Settings", "Settings"}));
    log.clear();
    machine->CloseCurrentPopup();
    EXPECT_EQ(log, (std::vector<std::string>{"updated(Menu,Settings)", "Settings exit"}));
    EXPECT_EQ(stackNames(), (std::vector<std::string>{"Settings"}));
}

// The name is looked up before anything changes. After the exception no handler has been told, the
// popup stack is still empty and "Menu" is still the current screen.
TEST_F(BaseUIStateMachineTest, AnUnknownPopupOrScreenFailsWithoutTelling) {
    machine->ChangeScreen("Menu");
    log.clear();
    EXPECT_THROW(machine->ShowPopup("Shop"), Tavrin::Exception);
    EXPECT_THROW(machine->ChangeScreen("Shop"), Tavrin::Exception);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(machine->popupsStack().empty());
    EXPECT_EQ(machine->currentStateName(), "Menu");
}

TEST_F(BaseUIStateMachineTest, AfterAResetTheFirstScreenIsStillReachedBack) {
    machine->ChangeScreen("Menu");
    machine->ShowPopup("Settings");
    // Raising the event is enough, since the machine subscribes to it. The current state becomes
    // null, but "Menu" gets no exit call, as the next log shows.
    Tavrin::Events::PreReset.Call();
    EXPECT_EQ(machine->currentState(), nullptr);
    // The stale popup is still on the stack: the next screen change exits it.
    log.clear();
    machine->ChangeScreen("Menu");
    EXPECT_EQ(log, (std::vector<std::string>{"Settings exit", "Menu enter", "changing(Menu,null)"}));
    // The null current state left by the reset was recorded as the one before "Menu". This empty
    // entry marks the border that going back cannot cross.
    EXPECT_EQ(machine->statesHistory().back(), nullptr);
    // History now holds the empty entry and then "Menu", so the first step back still finds a real
    // screen.
    machine->ChangeScreen("Game");
    log.clear();
    machine->BackToPreviousScreen();
    EXPECT_EQ(log, (std::vector<std::string>{"Game exit", "Menu enter", "changing(Menu,null)"}));
    // Going back once more would cross the reset: the empty entry leads nowhere.
    log.clear();
    machine->BackToPreviousScreen();
    EXPECT_EQ(log, (std::vector<std::string>{"changing(Menu,null)"}));
}

TEST_F(BaseUIStateMachineTest, LinkedPresentationsShowOnEnterAndHideOnExit) {
    int shows = 0;
    int hides = 0;
    // Only compared: the machine never touches the presentation itself.
    int fake = 0;
    auto* presentation = reinterpret_cast<Tavrin::Presentations::Presentation*>(&fake);
    // A link names the state and brings two handlers, the first for showing on enter and the
    // second for hiding on exit.
    const PresentationLink link{presentation, "Finish", Handler<>::FromCallable([&shows] { ++shows; }),
                                Handler<>::FromCallable([&hides] { ++hides; })};
    machine->LinkToState(link);
    EXPECT_EQ(machine->GetState("Finish").screen, presentation);
    EXPECT_NE(dynamic_cast<Finish*>(&machine->GetState("Finish")), nullptr) << "linked to the replacement";

    machine->ChangeScreen("Finish");
    machine->ChangeScreen("Menu");
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);

    // Linking again adds the handlers a second time and does not replace the first pair. The count
    // goes from 1 to 3, because this one enter calls the show handler twice.
    machine->LinkToState(link);
    machine->ChangeScreen("Finish");
    EXPECT_EQ(shows, 3) << "a second link shows twice";

    try {
        // The state name is looked up even when presentation and handlers are empty, and the
        // message carries the name that was not found.
        machine->LinkToState({nullptr, "Shop", {}, {}});
        FAIL() << "a class without a state must not link";
    } catch (const Tavrin::Exception& e) {
        EXPECT_STREQ(e.what(), "Link is impossible. There is no state Shop");
    }
}

TEST(BaseUIStateMachineInstance, OneMachineAtATimeAndARefusedOneLeavesNoSubscription) {
    try {
        BaseUIStateMachine::GetInstance();
        FAIL() << "no machine yet";
    } catch (const Tavrin::Exception& e) {
        EXPECT_STREQ(e.what(), "There is no ui state machine.");
    }
    // The count is taken before any machine exists here, so the checks below compare against it
    // and do not depend on subscribers from elsewhere.
    const std::size_t subscribers = Tavrin::Events::PreReset.subscribers().size();
    {
        TestUIMachine first;
        try {
            TestUIMachine second;
            FAIL() << "a second machine must be refused";
        } catch (const Tavrin::Exception& e) {
            EXPECT_STREQ(e.what(), "There is could be just one ui state machine.");
        }
        // Only the first machine has added a subscriber. The refused constructor left none behind
        // and did not take over the instance.
        EXPECT_EQ(Tavrin::Events::PreReset.subscribers().size(), subscribers + 1);
        EXPECT_EQ(&BaseUIStateMachine::GetInstance(), &first);
    }
    // Leaving the block destroys the first machine, which has to give back both its subscription
    // and the instance slot.
    EXPECT_EQ(Tavrin::Events::PreReset.subscribers().size(), subscribers);
    EXPECT_FALSE(BaseUIStateMachine::HasInstance());

    // Two classes of one name fail the collection, and give the slot back.
    constexpr std::string_view clashing[] = {"Game"};
    // "Game" is now both a screen and a popup. The constructor throws, so no destructor runs for
    // this machine and the constructor's own failure path has to undo what was registered.
    EXPECT_THROW(TestUIMachine({kScreens, clashing, {}}), Tavrin::Exception);
    EXPECT_EQ(Tavrin::Events::PreReset.subscribers().size(), subscribers);
    // Construction would be refused if the failed attempt still held the slot.
    TestUIMachine after;
    EXPECT_EQ(&BaseUIStateMachine::GetInstance(), &after);
}

}  // namespace
