#include "framework/services/facade_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/reset_registry.h"

namespace {

using Tavrin::ResetRegistry;
using Tavrin::Detail::FacadeState;

struct Slots {
    int value = 0;
};
using Facade = FacadeState<Slots>;

std::vector<std::string> calls;

// The facade's own part sees the slots before they are wiped.
void ForgetFirst() {
    calls.push_back("first at " + std::to_string(Facade::Get("Test.Facade").value));
}
void ForgetSecond() {
    calls.push_back("second");
}

TEST(FacadeStateTest, EachResetRunsTheOwnPartGivenAtFirstUseOnceThenWipesTheSlots) {
    ResetRegistry::ResetAll();
    calls.clear();

    Facade::Get("Test.Facade", &ForgetFirst).value = 7;
    // Later uses neither register again nor swap the own part.
    Facade::Get("Test.Facade", &ForgetSecond).value += 1;
    ResetRegistry::ResetAll();
    EXPECT_EQ(calls, std::vector<std::string>{"first at 8"});
    EXPECT_EQ(Facade::Get("Test.Facade", &ForgetSecond).value, 0);

    // The first use after a reset registers it again, with that use's own part.
    ResetRegistry::ResetAll();
    ResetRegistry::ResetAll();
    EXPECT_EQ(calls, (std::vector<std::string>{"first at 8", "second"}));
    EXPECT_EQ(Facade::Get("Test.Facade").value, 0);
    ResetRegistry::ResetAll();
    EXPECT_EQ(calls.size(), 2u);
}

}  // namespace
