#include <gtest/gtest.h>

#include "framework/core/reset_registry.h"
#include "game/ui/controllers/game_facts.h"
#include "game/ui/panels/menu/menu_facts.h"

namespace {

namespace Controllers = Tavrin::Application::Controllers;
namespace Panels = Tavrin::Application::Panels;

int Edited() {
    return 99;
}

// A test's edits of the facts the panels read last until the game's reset, which puts the
// managers' answers back, and again after every later edit: a reset registered only once would
// leave the second test's fakes in place for the third.
TEST(Facts, TheGamesResetPutsTheManagersAnswersBackAfterEveryEdit) {
    const auto managersLevelSucceeds = Controllers::Facts().levelSucceeds;
    const auto managersKeysCount = Panels::GetMenuFacts().keysCount;
    for (int round = 0; round < 2; ++round) {
        Controllers::EditFacts().levelSucceeds = &Edited;
        Panels::EditMenuFacts().keysCount = &Edited;
        EXPECT_EQ(Controllers::Facts().levelSucceeds, &Edited);
        EXPECT_EQ(Panels::GetMenuFacts().keysCount, &Edited);
        Tavrin::ResetRegistry::ResetAll();
        EXPECT_EQ(Controllers::Facts().levelSucceeds, managersLevelSucceeds) << "round " << round;
        EXPECT_EQ(Panels::GetMenuFacts().keysCount, managersKeysCount) << "round " << round;
    }
}

}  // namespace
