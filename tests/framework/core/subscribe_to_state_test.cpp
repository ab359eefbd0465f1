/*
 * Checks that handlers bind to a state by method name: a prefix, the state's class name, then
 * Enter, Exit or Update. Each test builds a fresh machine of three states, subscribes by a single
 * name or by a table, and then looks at the handler lists, at what runs on Init, or at the text of
 * the exception. The machines share nothing but the log that the static handler writes to.
 */
#include "framework/core/subscribe_to_state.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "framework/core/exception.h"
#include "framework/core/global_state.h"
#include "framework/core/state_machine.h"

namespace {

using Tavrin::GlobalState;
using Tavrin::StateEntry;
using Tavrin::Attributes::SubscribeToGlobalStateAttribute;
using Tavrin::Attributes::SubscribeToUIStateAttribute;

class Menu : public GlobalState {};
class Jetpack : public GlobalState {};
class ChestRoom : public GlobalState {};

class Phases : public Tavrin::StateMachine<GlobalState> {
  public:
    using Entry = StateEntry<GlobalState>;
    // The class names count here: the middle of a method name is looked up among them, so renaming
    // Menu would break "GlobalStateMenuEnter".
    static constexpr Entry kStates[] = {Entry::Of<Menu>(), Entry::Of<Jetpack>(), Entry::Of<ChestRoom>()};
    Phases() : StateMachine({kStates}) {}
};

std::string log;
void Mark() {
    log += "static ";
}

struct Listener {
    int calls = 0;
    void Handle() { ++calls; }
};

// One method name and the place where it must land: the state to fetch from the machine and the
// handler list, in the lower-case spelling that HandlerList takes.
struct BindingCase {
    const char* methodName;
    const char* state;
    const char* list;
};

class BindingByName : public testing::TestWithParam<BindingCase> {};

TEST_P(BindingByName, AppendsToTheNamedStatesList) {
    Phases machine;
    Listener listener;
    const std::string_view name = GetParam().methodName;
    const Tavrin::Handler<> handler = Tavrin::Bind<&Listener::Handle>(&listener);
    // Each attribute binds names with its own prefix, so the name decides which of the two is
    // called.
    if (name.starts_with("UIState")) {
        SubscribeToUIStateAttribute::Subscribe(machine, name, handler);
    } else {
        SubscribeToGlobalStateAttribute::Subscribe(machine, name, handler);
    }
    Tavrin::State& state = machine.GetState(GetParam().state);
    for (const char* list : {"enter", "exit", "update"}) {
        // All three lists are looked at, so a handler in the wrong list, or in two, fails as well:
        // "GlobalStateMenuEnter" must give the sizes 1, 0 and 0.
        EXPECT_EQ(state.HandlerList(list)->size(), std::string(list) == GetParam().list ? 1u : 0u) << list;
    }
}

INSTANTIATE_TEST_SUITE_P(Names, BindingByName,
                         testing::Values(BindingCase{"GlobalStateMenuEnter", "Menu", "enter"},
                                         BindingCase{"GlobalStateJetpackUpdate", "Jetpack", "update"},
                                         BindingCase{"GlobalStateChestRoomExit", "ChestRoom", "exit"},
                                         BindingCase{"UIStateMenuEnter", "Menu", "enter"}),
                         [](const auto& param) { return std::string(param.param.methodName); });

TEST(BindingByName, TableBindsStaticAndInstanceHandlersInOrderEveryTime) {
    Phases machine;
    Listener listener;
    const auto bindTable = [&] {
        SubscribeToGlobalStateAttribute::Subscribe(
            machine, {{"GlobalStateMenuEnter", &Mark},
                      {"GlobalStateMenuEnter", Tavrin::Bind<&Listener::Handle>(&listener)},
                      {"UIStateMenuEnter", &Mark},  // another machine's prefix: ignored
                      {"OnMenuEnter", &Mark}});
    };
    bindTable();
    // Binding does not check for repeats: the second pass adds the same handlers again, and
    // entering Menu runs each of them twice.
    bindTable();
    log.clear();
    machine.Init<Menu>();
    // Of the three Mark rows just the first binds, so two passes give two entries; six would mean
    // that the other two names were taken as well.
    EXPECT_EQ(log, "static static ");
    EXPECT_EQ(listener.calls, 2);
}

struct FailureCase {
    const char* methodName;
    const char* message;
};

class BindingFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(BindingFailures, NameTheProblem) {
    Phases machine;
    try {
        SubscribeToUIStateAttribute::Subscribe(machine, GetParam().methodName, &Mark);
        FAIL();
    } catch (const Tavrin::Exception& e) {
        // The whole text is compared, line breaks included, so a change of wording in the binder
        // has to be made here too.
        EXPECT_STREQ(e.what(), GetParam().message);
    }
}

// "UIStateMenuNext" finds its state and fails one step later, at the event, hence the other
// message.
INSTANTIATE_TEST_SUITE_P(
    Names, BindingFailures,
    testing::Values(FailureCase{"UIStateStoreEnter",
                                "There is no state Store\nPlease make sure you are using right method name "
                                "convention:\nGlobalStateNameEnter or UIStateMenuExit"},
                    // Two-word events cannot bind: this reads as the state "MenuLate".
                    FailureCase{
                        "UIStateMenuLateUpdate",
                        "There is no state MenuLate\nPlease make sure you are using right method name "
                        "convention:\nGlobalStateNameEnter or UIStateMenuExit"},
                    FailureCase{"UIStateMenuNext", "Not supported event Next"}),
    [](const auto& param) { return std::string(param.param.methodName); });

}  // namespace
