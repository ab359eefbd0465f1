/*
 * Tests a ragdoll bone's two modes on a small rig stepped by the real physics engine. Switched
 * off, a bone's body is kinematic, its collider is disabled and it follows the rig. Switched on,
 * gravity and the joint move it. The fixture builds hips and a spine, joins them and calls Create
 * on both; the tests then flip the mode, step the world and compare transforms, in one case
 * through the matrices of a skinned mesh.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/racers/character/parts/ragdoll_bone.h"
#include "support/reset_game.h"

namespace {

using engine::SceneObject;
using Tavrin::Application::Entities::RagdollBone;
namespace physics = engine::physics;

constexpr float kStep = 0.02f;

// Two bones of a rig two units up: "Hips" and, half a unit above it, "Spine" jointed to it.
class RagdollBoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        physics::SetGravity({0.f, -9.81f, 0.f});
        rig = SceneObject::Create("rig");
        rig->transform().SetPosition({0, 2, 0});
        hips = Bone("Hips", rig, {0, 0, 0});
        spine = Bone("Spine", hips, {0, 0.5f, 0});
        auto& joint = spine->AddComponent<physics::CharacterJoint>();
        joint.SetConnectedBody(hips->GetComponent<physics::RigidBody>());
        for (SceneObject* bone : {hips, spine}) bone->GetComponent<RagdollBone>()->Create();
    }
    void TearDown() override { tavrin::test::ResetGame(); }

    SceneObject* Bone(const char* name, SceneObject* parent, glm::vec3 at) {
        SceneObject* o = SceneObject::Create(name, parent);
        o->transform().SetLocalPosition(at);
        // Each bone is tilted by 0.3 radians about z, so a rotation that gets lost or applied
        // twice changes the results.
        o->transform().SetLocalRotation(glm::angleAxis(0.3f, glm::vec3(0, 0, 1)));
        o->AddComponent<physics::CapsuleCollider>().SetRadius(0.1f);
        o->AddComponent<physics::RigidBody>();
        o->AddComponent<RagdollBone>();
        return o;
    }
    static RagdollBone& Of(SceneObject* bone) { return *bone->GetComponent<RagdollBone>(); }
    static void Run(float seconds) {
        for (float t = 0.f; t < seconds; t += kStep) physics::Step(kStep);
    }

    // A member, so it exists before SetUp creates the first object.
    engine::World world;
    SceneObject* rig = nullptr;
    SceneObject* hips = nullptr;
    SceneObject* spine = nullptr;
};

TEST_F(RagdollBoneTest, OffTheBonesStayWithTheRigAndTheirCollidersAreOff) {
    Run(0.5f);
    for (SceneObject* bone : {hips, spine}) {
        EXPECT_TRUE(bone->GetComponent<physics::RigidBody>()->isKinematic()) << bone->name();
        EXPECT_FALSE(bone->GetComponent<physics::Collider>()->enabled()) << bone->name();
    }
    EXPECT_NEAR(hips->transform().position().y, 2.f, 1e-4f);
    rig->transform().SetPosition({3, 2, 0});
    Run(0.1f);
    // The spine sits half a unit up the tilted hips, which puts it 0.5 * sin(0.3), about 0.15, to
    // the left of them. With the rig at x = 3 it ends up near 2.85.
    EXPECT_NEAR(spine->transform().position().x, 3.f - 0.5f * std::sin(0.3f), 1e-3f)
        << "the rig carries them";
}

TEST_F(RagdollBoneTest, OnPhysicsTakesThemFromTheirPoseAtRestAndTheJointHoldsThemTogether) {
    auto* body = hips->GetComponent<physics::RigidBody>();
    body->SetVelocity({30, 0, 0});  // left over from before: the ragdoll must not fly off with it
    for (SceneObject* bone : {hips, spine}) Of(bone).SetPhysicState(true);
    EXPECT_EQ(body->velocity(), glm::vec3(0.f));
    Run(0.5f);
    // Free fall covers 0.5 * 9.81 * 0.25, about 1.23 units, so the hips drop from 2 to roughly
    // 0.8.
    EXPECT_LT(hips->transform().position().y, 1.f) << "half a second of falling is over a metre";
    // Had the old speed of 30 survived, the hips would be about 15 units away by now.
    EXPECT_NEAR(hips->transform().position().x, 0.f, 0.05f);
    EXPECT_NEAR(glm::distance(hips->transform().position(), spine->transform().position()), 0.5f, 0.05f)
        << "the joint keeps the spine on the hips";
    EXPECT_TRUE(spine->GetComponent<physics::Collider>()->enabled());
}

TEST_F(RagdollBoneTest, OffAgainTheBonesGoBackToTheirLocalPoseAndTheSkinFollowsBoth) {
    auto& renderer = rig->AddComponent<engine::render::SkinnedMeshRenderer>();
    renderer.bones = {hips->id(), spine->id()};
    auto mesh = engine::render::Mesh::Create("bar");
    mesh->Set(std::vector<engine::render::Vertex>(1), {0, 0, 0});
    // Maps the rig's space into that of the hips at rest, so the skin matrix of the hips starts as
    // the identity and its vertical offset reads directly as the distance fallen. The spine shares
    // the matrix, but only the first entry is checked.
    const glm::mat4 bind = glm::inverse(hips->transform().localToWorld()) * rig->transform().localToWorld();
    ASSERT_TRUE(mesh->SetSkin({{}}, {bind, bind}));
    renderer.SetSharedMesh(mesh);

    for (SceneObject* bone : {hips, spine}) Of(bone).EnablePhysics();
    Run(0.5f);
    renderer.UpdateSkin();
    EXPECT_LT(renderer.skinMatrices()[0][3].y, -1.f) << "the mesh falls with the bodies";

    const glm::vec3 hipsLocal = Of(hips).originalPosition, spineLocal = Of(spine).originalPosition;
    for (SceneObject* bone : {hips, spine}) Of(bone).SetPhysicState(false);
    Run(0.2f);
    EXPECT_EQ(hips->transform().localPosition(), hipsLocal);
    EXPECT_EQ(spine->transform().localPosition(), spineLocal);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(spine->transform().localRotation(), Of(spine).originalRotation)), 1.f,
                1e-5f);
    EXPECT_TRUE(hips->GetComponent<physics::RigidBody>()->isKinematic());
    EXPECT_TRUE(hips->activeSelf());
    renderer.UpdateSkin();
    EXPECT_NEAR(renderer.skinMatrices()[0][3].y, 0.f, 1e-4f) << "back at the bind pose";
}

}  // namespace
