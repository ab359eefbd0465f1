#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

using engine::SceneObject;

// Setting the pose in one call lands exactly where setting position then rotation does, whatever
// the parent, and is one change for the object and everything under it.
TEST(TransformPose, OneCallMatchesPositionThenRotationAndIsOneChange) {
    engine::World world;
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().SetPosition({10, -2, 4});
    parent->transform().SetLocalEulerAngles({15, 90, -30});
    parent->transform().SetLocalScale({2, 0.5f, 3});
    struct Case {
        const char* name;
        SceneObject* parent;
    };
    for (const Case& c : {Case{"root", nullptr}, Case{"under a turned, scaled parent", parent}}) {
        SCOPED_TRACE(c.name);
        SceneObject* one = SceneObject::Create("one", c.parent);
        SceneObject* two = SceneObject::Create("two", c.parent);
        SceneObject* child = SceneObject::Create("child", one);
        child->transform().SetLocalPosition({0, 0, 1});
        const glm::vec3 p{3, 7, -5};
        const glm::quat q = engine::EulerToQuat({20, 45, 10});

        (void)child->transform().position();  // world pose cached before the move
        const std::uint64_t before = one->transform().version();
        const std::uint64_t childBefore = child->transform().version();
        one->transform().SetPositionAndRotation(p, q);
        two->transform().SetPosition(p);
        two->transform().SetRotation(q);

        EXPECT_EQ(one->transform().localPosition(), two->transform().localPosition());
        EXPECT_EQ(one->transform().localRotation(), two->transform().localRotation());
        EXPECT_EQ(one->transform().version(), before + 1);
        EXPECT_EQ(child->transform().version(), childBefore + 1);
        const glm::vec3 expected = two->transform().TransformPoint({0, 0, 1});
        const glm::vec3 got = child->transform().position();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 1e-4f);
    }
}

}  // namespace
