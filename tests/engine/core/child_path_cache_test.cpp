/*
 * Checks that a ChildPathCache asked for "popup/close" under a root gives the object FindChild
 * would find by walking the tree. One test fills the cache, changes the hierarchy and compares the
 * two answers; the other carries one cache across roots and worlds, where a remembered object
 * could belong to another tree.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/child_path_cache.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

using engine::SceneObject;

// A canvas whose "popup/close" sits after a sibling panel that has a "close" of its own, and a
// second canvas with the same path.
struct Scene {
    // Members are built in this order and destroyed in reverse, so the world exists before the
    // first Create and outlives the pointers. Each parent must likewise stand above its children.
    engine::World world;
    SceneObject* canvas = SceneObject::Create("canvas");
    SceneObject* panel = SceneObject::Create("panel", canvas);
    SceneObject* panelClose = SceneObject::Create("close", panel);
    SceneObject* popup = SceneObject::Create("popup", canvas);
    SceneObject* close = SceneObject::Create("close", popup);
    SceneObject* otherCanvas = SceneObject::Create("canvas.other");
    SceneObject* otherPopup = SceneObject::Create("popup", otherCanvas);
    SceneObject* otherClose = SceneObject::Create("close", otherPopup);
};

// After every kind of change to the hierarchy the cache answers what a fresh walk answers.
TEST(ChildPathCacheTest, AnswersAsFindChildDoesAfterEveryKindOfHierarchyChange) {
    const struct {
        const char* what;
        std::function<void(Scene&)> change;
    } cases[] = {
        {"nothing", [](Scene&) {}},
        {"popup switched off", [](Scene& s) { s.popup->SetActive(false); }},
        {"close renamed", [](Scene& s) { s.close->SetName("close.old"); }},
        {"popup renamed", [](Scene& s) { s.popup->SetName("popup.old"); }},
        {"panel renamed to come first",
         [](Scene& s) {
             // The old popup gives up its name first, so the path can only lead through the panel
             // to the panel's own "close".
             s.popup->SetName("popup.old");
             s.panel->SetName("popup");
         }},
        {"a new popup made first",
         [](Scene& s) {
             // The canvas now has two children called "popup", and the new one comes first.
             SceneObject* first = SceneObject::Create("popup", s.canvas);
             first->SetAsFirstSibling();
             SceneObject::Create("close", first);
         }},
        {"close moved under the panel", [](Scene& s) { s.close->SetParent(s.panel); }},
        {"close destroyed at the frame's end", [](Scene& s) { SceneObject::Destroy(s.close); }},
        {"popup destroyed now", [](Scene& s) { SceneObject::DestroyImmediate(s.popup); }},
    };
    for (const auto& c : cases) {
        Scene scene;
        engine::ChildPathCache cache("popup/close");
        // Fills the cache before the change; otherwise there would be no old answer to go stale.
        ASSERT_EQ(cache.Get(*scene.canvas), scene.close) << c.what;
        c.change(scene);
        EXPECT_EQ(cache.Get(*scene.canvas), scene.canvas->FindChild("popup/close")) << c.what;
        // Destroy only marks an object until this flush, so the answers are compared both before
        // and after it.
        scene.world.FlushDestroyed();
        EXPECT_EQ(cache.Get(*scene.canvas), scene.canvas->FindChild("popup/close"))
            << c.what << ", after the frame";
    }
}

// Asked under another root, or in another world, it walks again even with nothing changed since.
TEST(ChildPathCacheTest, LooksAgainUnderAnotherRootAndInANewWorld) {
    engine::ChildPathCache cache("popup/close");
    {
        Scene first;
        EXPECT_EQ(cache.Get(*first.canvas), first.close);
        EXPECT_EQ(cache.Get(*first.otherCanvas), first.otherClose);
        // The panel has a "close" but no "popup", so the whole path fails.
        EXPECT_EQ(cache.Get(*first.panel), nullptr);
    }
    engine::World second;
    SceneObject* canvas = SceneObject::Create("canvas");
    EXPECT_EQ(cache.Get(*canvas), nullptr);
    // The miss just remembered must give way once the path exists.
    SceneObject* close = SceneObject::Create("close", SceneObject::Create("popup", canvas));
    EXPECT_EQ(cache.Get(*canvas), close);
}

}  // namespace
