/*
 * Checks how the Text entity fills its template and passes the result to the components that show
 * it. SetData replaces numbered placeholders in parameter and writes the outcome to the label,
 * leaving the template unchanged for the next call. SetText feeds both a UI text and a text mesh,
 * while reading prefers the UI text.
 */
#include "framework/entities/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/text.h"

namespace {

using Tavrin::Entities::Text;

TEST(TextTest, SetDataFillsNumberedPlaceholdersFromTheTemplate) {
    const struct {
        const char* pattern;
        std::vector<std::string> values;
        const char* shown;
    } cases[] = {
        {"{0} of {1}", {"3", "10"}, "3 of 10"},
        {"{0} of {1}", {"3"}, "3 of {1}"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"x{0}", {"{0}"}, "x{0}"},  // a value that looks like a placeholder is not filled again
        {"{10} {1}", {"a", "b"}, "{10} b"},
        {"no placeholders", {"a"}, "no placeholders"},
    };
    engine::World world;
    auto& text = engine::SceneObject::Create("label")->AddComponent<Text>();
    auto& label = text.object().AddComponent<engine::ui::Text>();
    // One label serves all the cases, so each result must come from the template and not from the
    // text shown before. With only "3" given, "{0} of {1}" keeps its unfilled "{1}".
    for (const auto& c : cases) {
        text.parameter = c.pattern;
        text.SetData(std::span<const std::string>(c.values));
        EXPECT_EQ(label.text, c.shown) << c.pattern;
        EXPECT_EQ(text.parameter, c.pattern) << "the template stays";
    }
    text.parameter = "{0}/{1}";
    text.SetData({-3, 10});
    EXPECT_EQ(label.text, "-3/10");
}

TEST(TextTest, ValueGoesToTheUITextAndTheTextMeshAndIsReadFromTheUITextFirst) {
    engine::World world;
    auto& bare = engine::SceneObject::Create("bare")->AddComponent<Text>();
    EXPECT_EQ(bare.GetValue(), "");
    bare.SetText("{0}");  // nothing to show it on: no failure

    auto& both = engine::SceneObject::Create("both")->AddComponent<Text>();
    // The mesh is added first and alone, which shows that it is read when no UI text exists; the
    // label added later takes precedence.
    auto& mesh = both.object().AddComponent<engine::render::TextMesh>();
    mesh.text = "mesh";
    EXPECT_EQ(both.GetValue(), "mesh");
    auto& label = both.object().AddComponent<engine::ui::Text>();
    both.SetText("Level {0}");
    EXPECT_EQ(label.text, "Level {0}");
    EXPECT_EQ(mesh.text, "Level {0}");
    both.SetData({7});
    label.text = "label";
    EXPECT_EQ(both.GetText(), "label") << "the shown text, not the template";
    EXPECT_EQ(both.parameter, "Level {0}");
}

}  // namespace
