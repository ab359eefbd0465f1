#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "engine/core/named_object_cache.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

using engine::SceneObject;

// A world with two "bar" objects, one under a panel and one under a second root, and an
// unrelated object; the first found is the panel's.
struct Scene {
    engine::World world;
    SceneObject* panel = SceneObject::Create("panel");
    SceneObject* bar = SceneObject::Create("bar", panel);
    SceneObject* other = SceneObject::Create("other");
    SceneObject* spare = SceneObject::Create("bar", other);
    SceneObject* unrelated = SceneObject::Create("unrelated");
};

// After every kind of change to the hierarchy the cache answers what a fresh walk answers.
TEST(NamedObjectCacheTest, AnswersAsFindDoesAfterEveryKindOfHierarchyChange) {
    const struct {
        const char* what;
        std::function<void(Scene&)> change;
    } cases[] = {
        {"nothing", [](Scene&) {}},
        {"panel switched off", [](Scene& s) { s.panel->SetActive(false); }},
        {"bar switched off", [](Scene& s) { s.bar->SetActive(false); }},
        {"bar renamed", [](Scene& s) { s.bar->SetName("bar.old"); }},
        {"other renamed to come first",
         [](Scene& s) {
             s.unrelated->SetName("bar");
             s.unrelated->SetAsFirstSibling();
         }},
        {"roots reordered", [](Scene& s) { s.other->SetAsFirstSibling(); }},
        {"bar moved under the last root", [](Scene& s) { s.bar->SetParent(s.unrelated); }},
        {"new bar made first", [](Scene&) { SceneObject::Create("bar")->SetAsFirstSibling(); }},
        {"bar destroyed at the frame's end", [](Scene& s) { SceneObject::Destroy(s.bar); }},
        {"panel destroyed now", [](Scene& s) { SceneObject::DestroyImmediate(s.panel); }},
        {"both gone",
         [](Scene& s) {
             SceneObject::DestroyImmediate(s.bar);
             SceneObject::DestroyImmediate(s.spare);
         }},
    };
    for (const auto& c : cases) {
        Scene scene;
        engine::NamedObjectCache cache("bar");
        ASSERT_EQ(cache.Get(), scene.bar) << c.what;
        c.change(scene);
        EXPECT_EQ(cache.Get(), SceneObject::Find("bar")) << c.what;
        scene.world.FlushDestroyed();
        EXPECT_EQ(cache.Get(), SceneObject::Find("bar")) << c.what << ", after the frame";
    }
}

// What a held component resolves to changes when it is removed: that counts as a change too.
TEST(NamedObjectCacheTest, RemovingAComponentCountsAsAHierarchyChange) {
    engine::World world;
    SceneObject* o = SceneObject::Create("o");
    auto& part = o->AddComponent<engine::Component>();
    const std::uint64_t before = SceneObject::hierarchyChanges();
    o->DestroyComponent(&part);
    EXPECT_GT(SceneObject::hierarchyChanges(), before);
}

// A cache kept across worlds looks again in the new one, even with the hierarchy's count as it was.
TEST(NamedObjectCacheTest, LooksAgainInANewWorld) {
    engine::NamedObjectCache cache("bar");
    {
        Scene first;
        EXPECT_EQ(cache.Get(), first.bar);
    }
    engine::World second;
    EXPECT_EQ(cache.Get(), nullptr);
    SceneObject* bar = SceneObject::Create("bar");
    EXPECT_EQ(cache.Get(), bar);
}

}  // namespace
