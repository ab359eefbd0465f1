/*
 * Checks how a main loop orders named hooks: by a table of stages and names when it has one, by
 * order of adding when it has none. Each case builds its own loop over the fixture's world and
 * platform, adds its hooks and runs a frame, with the hooks logging their names as they run. The
 * failure cases run no frame, since building the loop or adding a hook must already throw.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

using engine::HookTable;
using engine::Stage;

using Adds = std::vector<std::pair<Stage, std::string>>;

class HookTableTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Time::Reset(); }

    // A loop with the table, or without one when `placed` is false.
    engine::MainLoop Loop(bool placed, HookTable table = {}) {
        engine::LoopSettings settings;
        settings.deterministic = true;
        // Passing no table differs from passing one that lacks a name: without a table any new
        // name may be added, with one an unlisted name throws.
        return placed ? engine::MainLoop(world, platform, settings, std::move(table))
                      : engine::MainLoop(world, platform, settings);
    }
    // Adds a logging hook per entry, runs one frame and returns what ran.
    std::vector<std::string> RunOnce(engine::MainLoop& loop, const Adds& adds) {
        // The hooks hold a reference to this local, so a loop given to RunOnce must not run
        // another frame after the call returns.
        std::vector<std::string> ran;
        for (const auto& [stage, name] : adds)
            loop.AddHook(stage, name, [&ran, n = name] { ran.push_back(n); });
        loop.RunFrame();
        return ran;
    }

    engine::World world;
    engine::HeadlessPlatform platform;
};

TEST_F(HookTableTest, HooksRunInTheTablesOrderWhateverTheOrderTheyAreAddedIn) {
    const HookTable table = {{Stage::Input, {"a", "b", "c"}}, {Stage::Update, {"d", "e"}}};
    struct Case {
        const char* what;
        Adds adds;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"in table order",
         {{Stage::Input, "a"},
          {Stage::Input, "b"},
          {Stage::Input, "c"},
          {Stage::Update, "d"},
          {Stage::Update, "e"}},
         {"a", "b", "c", "d", "e"}},
        {"reversed",
         {{Stage::Update, "e"},
          {Stage::Update, "d"},
          {Stage::Input, "c"},
          {Stage::Input, "b"},
          {Stage::Input, "a"}},
         {"a", "b", "c", "d", "e"}},
        {"the middle first",
         {{Stage::Input, "b"}, {Stage::Input, "c"}, {Stage::Input, "a"}},
         {"a", "b", "c"}},
        {"a slot left empty",
         {{Stage::Update, "e"}, {Stage::Input, "c"}, {Stage::Input, "a"}},
         {"a", "c", "e"}},
    };
    for (const Case& c : cases) {
        // A loop of its own for each case, since the cases add the same names again and adding a
        // name twice throws.
        engine::MainLoop loop = Loop(true, table);
        EXPECT_EQ(RunOnce(loop, c.adds), c.expected) << c.what;
        // Names come one stage at a time, so Input's and Update's are joined in frame order to
        // match the single expected list. A table name that was not added is not listed: with b
        // left out, the result is a, c, e.
        std::vector<std::string_view> listed = loop.hookNames(Stage::Input);
        for (std::string_view name : loop.hookNames(Stage::Update)) listed.push_back(name);
        EXPECT_EQ(std::vector<std::string>(listed.begin(), listed.end()), c.expected) << c.what;
    }
}

TEST_F(HookTableTest, WithoutATableHooksRunInTheOrderAdded) {
    engine::MainLoop loop = Loop(false);
    // Only b and a show the order of adding within a stage; c is added last and its stage also
    // runs last.
    EXPECT_EQ(RunOnce(loop, {{Stage::Input, "b"}, {Stage::Input, "a"}, {Stage::Render, "c"}}),
              (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(HookTableTest, AHookWithoutItsPlaceOrAddedTwiceAndABrokenTableFailLoudly) {
    struct Case {
        const char* what;
        bool placed;
        HookTable table;
        Adds adds;
        // Matched as a substring, so the rest of the message may change freely.
        const char* named;  // what the failure names
    };
    const HookTable one = {{Stage::Input, {"a"}}};
    const Case cases[] = {
        {"a name the table lacks", true, one, {{Stage::Input, "stray"}}, "'stray'"},
        {"a name placed in another stage", true, one, {{Stage::Update, "a"}}, "Update"},
        {"a name added twice", true, one, {{Stage::Input, "a"}, {Stage::Input, "a"}}, "added twice"},
        {"a name added twice, no table",
         false,
         {},
         {{Stage::Input, "a"}, {Stage::Input, "a"}},
         "added twice"},
        {"a name listed twice in a stage",
         true,
         {{Stage::Input, {"a", "b", "a"}}},
         {},
         "'a' is listed twice"},
        {"a name listed in two stages",
         true,
         {{Stage::Input, {"a"}}, {Stage::Render, {"a"}}},
         {},
         "'a' is listed twice"},
        {"a stage listed twice", true, {{Stage::Input, {"a"}}, {Stage::Input, {"b"}}}, {}, "Input"},
        {"stages out of frame order", true, {{Stage::Render, {"a"}}, {Stage::Tweens, {"b"}}}, {}, "Tweens"},
    };
    for (const Case& c : cases) {
        // The throw may come from either step. Cases with a broken table add no hooks, so there it
        // has to come from building the loop; the others have a sound table or none, and fail in
        // AddHook.
        try {
            engine::MainLoop loop = Loop(c.placed, c.table);
            for (const auto& [stage, name] : c.adds) loop.AddHook(stage, name, [] {});
            // Reached only when nothing threw. An exception other than a logic_error is not caught
            // here and fails the test as a whole.
            ADD_FAILURE() << c.what << ": no failure";
        } catch (const std::logic_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.named)) << c.what;
        }
    }
}

}  // namespace
