/*
 * Exercises the start-up table, which pairs classes that register themselves with an order handed
 * down separately. Registration may come before or after SetOrder, and Collect then walks the
 * registered classes in that order. The table is static state shared between tests, so the fixture
 * empties it on both sides of each test. Mistakes are expected to surface as logic errors that
 * carry the class name where one is involved.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/initialization_table.h"

namespace {

using Tavrin::Directors::InitializationTable;

constexpr std::string_view kOrder[] = {"Tavrin.Ad", "Tavrin.Banner", "Tavrin.Sound"};

class InitializationTableTest : public ::testing::Test {
  protected:
    void SetUp() override { InitializationTable::Clear(); }
    void TearDown() override { InitializationTable::Clear(); }
};

std::vector<std::string> CollectedNames() {
    std::vector<std::string> names;
    for (const auto& type : InitializationTable::Collect()) names.push_back(type.qualifiedName);
    return names;
}

TEST_F(InitializationTableTest, RegistrationsBeforeTheOrderWalkInTheOrderHandedDown) {
    InitializationTable::Register({"Tavrin.Sound"});
    InitializationTable::Register({"Tavrin.Ad"});
    // Sound and Ad are already registered, in the wrong order, and Banner follows afterwards. The
    // walk still gives Ad, Banner, Sound, so neither the moment nor the sequence of registration
    // matters.
    InitializationTable::SetOrder(kOrder);
    InitializationTable::Register({"Tavrin.Banner"});
    EXPECT_EQ(CollectedNames(), (std::vector<std::string>{"Tavrin.Ad", "Tavrin.Banner", "Tavrin.Sound"}));
}

// Each mistake fails at once, and the failure names the class so the wrong line is easy to find.
TEST_F(InitializationTableTest, MistakesFailNamingTheClass) {
    struct Case {
        const char* what;
        std::function<void()> steps;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"a registration outside the order",
         [] {
             InitializationTable::SetOrder(kOrder);
             InitializationTable::Register({"Tavrin.Sonud"});
         },
         "Tavrin.Sonud is registered for start-up but not in the start-up order"},
        {"an order that lacks a class registered before it",
         [] {
             // Register cannot object yet because there is no order to compare with, so the
             // failure is expected from SetOrder.
             InitializationTable::Register({"Tavrin.Vibration"});
             InitializationTable::SetOrder(kOrder);
         },
         "Tavrin.Vibration is registered for start-up but not in the start-up order"},
        {"a class registered twice",
         [] {
             InitializationTable::SetOrder(kOrder);
             InitializationTable::Register({"Tavrin.Banner"});
             InitializationTable::Register({"Tavrin.Banner"});
         },
         "Tavrin.Banner is registered twice for start-up"},
        {"an order that lists a class twice",
         [] {
             // The two equal names are kept apart by Banner, so comparing neighbours alone would
             // not find the repeat.
             constexpr std::string_view twice[] = {"Tavrin.Ad", "Tavrin.Banner", "Tavrin.Ad"};
             InitializationTable::SetOrder(twice);
         },
         "Tavrin.Ad is listed twice in the start-up order"},
        {"a walk with no order handed down",
         [] {
             InitializationTable::Register({"Tavrin.Ad"});
             (void)InitializationTable::Collect();
         },
         "no start-up order was handed down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture clears only around the whole test, so without this a case would start with
        // the order and registrations of the one before.
        InitializationTable::Clear();
        try {
            c.steps();
            // Reached only when the steps did not throw. It records a failure without leaving the
            // function, so the remaining cases still run.
            ADD_FAILURE() << "expected a failure";
        } catch (const std::logic_error& e) {
            // Looks for the expected text anywhere in the message, which leaves room for words
            // around it.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
