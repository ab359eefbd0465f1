#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>
#include <vector>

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
        const std::uint64_t after = one->transform().version();
        EXPECT_GT(after, before);
        EXPECT_GT(child->transform().version(), childBefore);
        EXPECT_EQ(child->transform().version(), after);  // one change, seen below as it is
        const glm::vec3 expected = two->transform().TransformPoint({0, 0, 1});
        const glm::vec3 got = child->transform().position();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], expected[i], 1e-4f);
    }
}

// The world matrix is exactly the product of each level's translation, rotation and scale
// matrices: bodies and pieces are placed from it, and play must not move by a rounding.
TEST(TransformPose, WorldMatrixIsExactlyTheProductOfTheFullMatrices) {
    engine::World world;
    struct Level {
        glm::vec3 position, degrees, scale;
    };
    const Level levels[] = {{{10.3f, -2.7f, 400.1f}, {15, 90, -30}, {2, 0.5f, 3}},
                            {{-0.25f, 1e-3f, 7.9f}, {-33.3f, 12.5f, 170}, {1, 1, 1}},
                            {{3.1f, -7.7f, -0.f}, {0, -45, 0.1f}, {0.3f, 18, -1}},
                            {{1e4f, 0, -5e-4f}, {89.9f, 0, 0}, {1.5f, 1.5f, 1.5f}}};
    SceneObject* parent = nullptr;
    glm::mat4 expected(1.f);
    for (const Level& level : levels) {
        SceneObject* object = SceneObject::Create("level", parent);
        object->transform().SetLocalPosition(level.position);
        object->transform().SetLocalEulerAngles(level.degrees);
        object->transform().SetLocalScale(level.scale);
        const glm::mat4 local = glm::translate(glm::mat4(1.f), level.position) *
                                glm::mat4_cast(object->transform().localRotation()) *
                                glm::scale(glm::mat4(1.f), level.scale);
        expected = parent ? expected * local : local;
        const glm::mat4& got = object->transform().localToWorld();
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) EXPECT_EQ(got[column][row], expected[column][row]);
        parent = object;
    }
}

// Every way of setting a rotation or a scale shows exactly in the world matrix read after it,
// including a set back to the old value and a parent change that keeps the local values, as a
// pooled piece laid again does.
TEST(TransformPose, WorldMatrixFollowsEveryLocalRotationAndScaleSetExactly) {
    engine::World world;
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().SetPosition({2, -1, 7});
    parent->transform().SetLocalEulerAngles({0, 40, 10});
    parent->transform().SetLocalScale({1, 2, 0.5f});
    SceneObject* other = SceneObject::Create("other");
    other->transform().SetLocalEulerAngles({-20, 0, 5});
    SceneObject* o = SceneObject::Create("o", parent);
    o->transform().SetLocalPosition({1, 2, 3});
    engine::Transform& t = o->transform();
    const glm::quat turned = engine::EulerToQuat({10, 20, 30});
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"local rotation", [&] { t.SetLocalRotation(turned); }},
        {"local rotation set again unchanged", [&] { t.SetLocalRotation(turned); }},
        {"local scale",
         [&] {
             t.SetLocalScale({3, 0.25f, -1});
         }},
        {"local euler angles",
         [&] {
             t.SetLocalEulerAngles({0, -70, 15});
         }},
        {"world rotation",
         [&] {
             t.SetRotation(engine::EulerToQuat({45, 0, 0}));
         }},
        {"position and rotation",
         [&] {
             t.SetPositionAndRotation({0, 5, 0}, engine::EulerToQuat({0, 0, 90}));
         }},
        {"look at",
         [&] {
             t.LookAt({10, 3, -4});
         }},
        {"scale back to one",
         [&] {
             t.SetLocalScale({1, 1, 1});
         }},
        {"rotation back to none", [&] { t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f)); }},
        {"new parent, local values kept", [&] { o->SetParent(other, false); }},
        {"new parent, world pose kept", [&] { o->SetParent(parent, true); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        (void)t.localToWorld();  // cached before the change
        step.change();
        const engine::Transform& up = o->parent()->transform();
        const glm::mat4 local = glm::translate(glm::mat4(1.f), t.localPosition()) *
                                glm::mat4_cast(t.localRotation()) *
                                glm::scale(glm::mat4(1.f), t.localScale());
        const glm::mat4 expected = up.localToWorld() * local;
        const glm::mat4& got = t.localToWorld();
        for (int column = 0; column < 4; ++column)
            for (int row = 0; row < 4; ++row) EXPECT_EQ(got[column][row], expected[column][row]);
    }
}

// A local rotation given again is taken as given the first time, however the transform was turned
// in between: the normalised form of the same rotation, bit for bit.
TEST(TransformPose, ALocalRotationGivenAgainIsNormalisedAsTheFirstTime) {
    engine::World world;
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().SetLocalEulerAngles({0, 40, 10});
    SceneObject* o = SceneObject::Create("o", parent);
    engine::Transform& t = o->transform();
    // Not of unit length: normalising changes it.
    const glm::quat given(0.9f, 0.1f, -0.3f, 0.2f);
    const glm::quat normalised = glm::normalize(given);
    struct Case {
        const char* name;
        std::function<void()> turn;
    };
    const Case cases[] = {
        {"nothing", [] {}},
        {"local euler angles",
         [&] {
             t.SetLocalEulerAngles({0, -70, 15});
         }},
        {"world rotation",
         [&] {
             t.SetRotation(engine::EulerToQuat({45, 0, 0}));
         }},
        {"position and rotation",
         [&] {
             t.SetPositionAndRotation({0, 5, 0}, engine::EulerToQuat({0, 0, 90}));
         }},
        {"look at",
         [&] {
             t.LookAt({10, 3, -4});
         }},
        {"another local rotation", [&] { t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t.SetLocalRotation(given);
        c.turn();
        t.SetLocalRotation(given);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(t.localRotation()[i], normalised[i]);
    }
}

// World poses are cached and computed when read: whatever changes above (a move, a turn, a scale,
// a new parent) after a descendant's pose was read shows in its next read, and a sibling's change
// leaves a pose and its version alone.
TEST(TransformPose, CachedWorldPoseFollowsEveryChangeAbove) {
    engine::World world;
    SceneObject* root = SceneObject::Create("root");
    SceneObject* middle = SceneObject::Create("middle", root);
    SceneObject* leaf = SceneObject::Create("leaf", middle);
    SceneObject* sibling = SceneObject::Create("sibling", root);
    SceneObject* other = SceneObject::Create("other");
    other->transform().SetPosition({-7, 1, 2});
    other->transform().SetLocalEulerAngles({0, 30, 0});
    leaf->transform().SetLocalPosition({0, 0, 2});
    leaf->transform().SetLocalEulerAngles({10, 0, 0});

    // The expected pose from the local poses alone, multiplied out without any cache.
    const auto expectedLeaf = [&] {
        glm::mat4 m(1.f);
        glm::quat q(1.f, 0.f, 0.f, 0.f);
        std::vector<SceneObject*> chain;
        for (SceneObject* o = leaf; o; o = o->parent()) chain.insert(chain.begin(), o);
        for (SceneObject* o : chain) {
            const engine::Transform& t = o->transform();
            m = m * glm::translate(glm::mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                glm::scale(glm::mat4(1.f), t.localScale());
            q = q * t.localRotation();
        }
        return std::pair{glm::vec3(m[3]), q};
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"root moves",
         [&] {
             root->transform().SetPosition({5, 0, 0});
         }},
        {"root turns",
         [&] {
             root->transform().SetLocalEulerAngles({0, 90, 0});
         }},
        {"middle scales",
         [&] {
             middle->transform().SetLocalScale({2, 2, 2});
         }},
        {"middle moves and turns",
         [&] {
             middle->transform().SetPositionAndRotation({1, 2, 3}, engine::EulerToQuat({0, 0, 45}));
         }},
        {"middle gets a new parent", [&] { middle->SetParent(other, false); }},
        {"the new parent moves",
         [&] {
             other->transform().SetLocalPosition({0, 9, 0});
         }},
        {"middle leaves for the roots", [&] { middle->SetParent(nullptr, false); }},
        {"middle goes back under the root keeping its place",
         [&] {
             middle->SetParent(root, true);
             middle->transform().SetLocalPosition({0, 1, 0});
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        (void)leaf->transform().position();  // cached before the change
        (void)leaf->transform().rotation();
        const std::uint64_t before = leaf->transform().version();
        step.change();
        EXPECT_GT(leaf->transform().version(), before);
        const auto [position, rotation] = expectedLeaf();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(leaf->transform().position()[i], position[i], 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(leaf->transform().rotation(), glm::normalize(rotation))), 1.f, 1e-5f);
    }
    const std::uint64_t settled = leaf->transform().version();
    sibling->transform().SetPosition({0, -3, 0});
    EXPECT_EQ(leaf->transform().version(), settled);
}

// An object moved under another parent keeping its world pose stands where it stood, whatever the
// new parent (a root only moved, as a pool's container; a turned, scaled root; an object under
// one), and the children it left keep their order.
TEST(TransformPose, ReparentingKeepsTheWorldPoseAndTheOtherChildrensOrder) {
    engine::World world;
    SceneObject* moved = SceneObject::Create("moved");
    moved->transform().SetPosition({4, -1, 30});
    SceneObject* turned = SceneObject::Create("turned");
    turned->transform().SetPosition({-3, 2, 5});
    turned->transform().SetLocalEulerAngles({10, 70, -20});
    turned->transform().SetLocalScale({2, 0.5f, 1.5f});
    SceneObject* nested = SceneObject::Create("nested", turned);
    nested->transform().SetLocalPosition({1, 1, -2});
    nested->transform().SetLocalEulerAngles({0, -35, 0});
    for (SceneObject* parent : {moved, turned, nested}) {
        SCOPED_TRACE(parent->name());
        SceneObject* block = SceneObject::Create("block");
        block->transform().SetPosition({0, 0, 100});
        block->transform().SetLocalEulerAngles({0, 15, 0});
        std::vector<SceneObject*> pieces;
        for (int i = 0; i < 4; ++i) {
            pieces.push_back(SceneObject::Create("piece", block));
            pieces.back()->transform().SetLocalPosition({float(i), 0.5f, -float(i)});
        }
        SceneObject* piece = pieces[1];
        const glm::vec3 position = piece->transform().position();
        const glm::quat rotation = piece->transform().rotation();
        piece->SetParent(parent, true);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(piece->transform().position()[i], position[i], 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(piece->transform().rotation(), rotation)), 1.f, 1e-5f);
        ASSERT_EQ(block->childCount(), 3);
        for (int i : {0, 2, 3}) EXPECT_EQ(block->GetChild(i == 0 ? 0 : i - 1), pieces[std::size_t(i)]);
        SceneObject::DestroyImmediate(block);
    }
}

}  // namespace
