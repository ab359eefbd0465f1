/*
 * Checks the registry that resets started managers in the reverse of the order they were
 * registered in. The reset functions append a letter or word to a shared vector, so its contents
 * show which ran and in what sequence. ResetAll also empties the registry, and the fixture relies
 * on this to start each test with nothing registered.
 */
#include "framework/core/reset_registry.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Tavrin::ResetRegistry;

std::vector<std::string> resets;

void ResetA() {
    resets.push_back("a");
}
void ResetB() {
    resets.push_back("b");
}
void ResetC() {
    resets.push_back("c");
}
void FailingReset() {
    resets.push_back("failing");
    throw std::runtime_error("broken reset");
}
// A reset that starts another manager: the registry refuses it.
void StartingReset() {
    ResetRegistry::Register("Test.Started", &ResetA);
}

class ResetRegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must come before the clear below, since resets left registered by an earlier test would
        // write into the vector.
        ResetRegistry::ResetAll();
        resets.clear();
    }
};

TEST_F(ResetRegistryTest, ResetsLatestFirstOnceEachThenStartsEmpty) {
    ResetRegistry::Register("Test.A", &ResetA);
    ResetRegistry::Register("Test.B", &ResetB);
    ResetRegistry::Register("Test.A", &ResetA);  // keeps its first place
    ResetRegistry::Register("Test.C", &ResetC);
    EXPECT_EQ(ResetRegistry::Names(), (std::vector<std::string_view>{"Test.A", "Test.B", "Test.C"}));

    ResetRegistry::ResetAll();
    // The list was A, B, C, with the second A ignored. Had the repeat moved A to the end, the
    // result would have been "b" and "c" in other places.
    EXPECT_EQ(resets, (std::vector<std::string>{"c", "b", "a"}));
    EXPECT_TRUE(ResetRegistry::Names().empty());
    EXPECT_FALSE(ResetRegistry::IsRegistered(&ResetA));

    // Started again, in another order: the next reset follows it.
    resets.clear();
    ResetRegistry::Register("Test.C", &ResetC);
    ResetRegistry::Register("Test.A", &ResetA);
    ResetRegistry::ResetAll();
    EXPECT_EQ(resets, (std::vector<std::string>{"a", "c"}));
}

TEST_F(ResetRegistryTest, AFailingResetLeavesNoOtherManagerBehind) {
    ResetRegistry::Register("Test.A", &ResetA);
    ResetRegistry::Register("Test.Failing", &FailingReset);
    ResetRegistry::Register("Test.B", &ResetB);
    EXPECT_THROW(ResetRegistry::ResetAll(), std::runtime_error);
    // Walking back from B, the middle reset throws after noting itself, yet "a" still follows. The
    // exception reaches the caller only once the walk is done.
    EXPECT_EQ(resets, (std::vector<std::string>{"b", "failing", "a"}));
    EXPECT_TRUE(ResetRegistry::Names().empty());
}

TEST_F(ResetRegistryTest, AResetThatStartsAManagerIsAProgrammingError) {
    ResetRegistry::Register("Test.Starting", &StartingReset);
    EXPECT_THROW(ResetRegistry::ResetAll(), std::logic_error);  // the tests' assertion handler
    // The refused registration must leave no entry behind.
    EXPECT_FALSE(ResetRegistry::IsRegistered(&ResetA));
}

}  // namespace
