/*
 * Checks that the dependency registry files entries under their names, refuses a second entry for
 * a taken name and throws for an unknown one, and that the not-supported exceptions list the
 * packages to add, one to a line.
 */
#include "framework/managers/dependencies_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "support/reset_game.h"

namespace {

using Tavrin::Managers::DependenciesManager;
using Dependency = DependenciesManager::Dependency;

TEST(DependenciesManagerTest, RegistersByNameOnceAndAnswersByName) {
    DependenciesManager::AddDependency(std::make_shared<Dependency>("native-android", "Android code.", "1.0",
                                                                    "1.6", Dependency::Category::Native));
    EXPECT_TRUE(DependenciesManager::IsDependencyIncluded("native-android"));
    EXPECT_FALSE(DependenciesManager::IsDependencyIncluded("quorvane"));
    const Dependency& found = DependenciesManager::GetDependencyByName("native-android");
    EXPECT_EQ(found.GetVersion(), "1.0");
    EXPECT_EQ(found.GetMinimumFrameworkVersion(), "1.6");
    EXPECT_EQ(found.GetCategory(), Dependency::Category::Native);

    // The refused entry carries version 2.0, so reading 1.0 afterwards shows that the failed call
    // did not overwrite the entry.
    EXPECT_THROW(DependenciesManager::AddDependency(std::make_shared<Dependency>(
                     "native-android", "again", "2.0", "1.6", Dependency::Category::Native)),
                 Tavrin::Exception);
    EXPECT_EQ(DependenciesManager::GetDependencyByName("native-android").GetVersion(), "1.0")
        << "the first stays";
    EXPECT_THROW(DependenciesManager::GetDependencyByName("quorvane"), Tavrin::Exception);
    // The EXPECT checks above do not return on failure, so this reset is still reached after one
    // fails. An entry left in the static registry would make a repeated registration in the same
    // process throw.
    tavrin::test::ResetGame();
}

TEST(DependenciesManagerTest, NotSupportedNamesThePackagesOnePerLine) {
    constexpr std::string_view names[] = {"a", "b"};
    // A line feed stands between the names and none follows the last, so the text ends in "a\nb".
    EXPECT_STREQ(Tavrin::Exceptions::NotSupportedDependency(names).what(),
                 "This method is not supported.\nConsider to add one of the following dependencies:\n\na\nb");
    EXPECT_STREQ(
        Tavrin::Exceptions::NotSupportedPublisherDependency().what(),
        "This method is not supported.\nConsider to add one of the following dependencies:\n\nquorvane");
}

}  // namespace
