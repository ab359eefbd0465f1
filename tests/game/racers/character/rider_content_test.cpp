/*
 * Loads the shipped rider's template, looks, clips and controller through the real asset store and
 * checks that they fit together: shared joints, bind pose, state changes, ragdoll physics and
 * drawn pixels. BuildRig fills the fixture's rig, renderer and animator, so it has to run before
 * the helpers that pose or measure the rider. Poses change in two separate ways: Play advances the
 * animator by hand, and Run steps physics, which moves the bones once the ragdoll is switched on.
 * The two GPU tests compute a point on the CPU, project it through the camera and look at the
 * pixel there; without headless GL they skip themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/fx/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/skinning.h"
#include "framework/templates/object_template.h"
#include "game/racers/character/parts/ragdoll_bone.h"
#include "game/racers/character/shipped_rider_fixture.h"

namespace {

using engine::SceneObject;
using engine::render::Mesh;
using engine::render::SkinnedMeshRenderer;
namespace physics = engine::physics;

// The shipped rider: its rig template, looks, clips and controller.
class RiderContent : public tavrin::test::ShippedRiderTest {
  protected:
    // Points rig, renderer and animator at the newest build, so a second call in one test silently
    // redirects Play and Skinned to the second rig. A missing component leaves its pointer null;
    // tests that depend on one assert it first.
    SceneObject& BuildRig(SceneObject* owner = nullptr) {
        SceneObject* root = store.Load<Tavrin::Templates::Template>("Prefabs/Characters/rider")->Build(owner);
        root->SetActive(true);
        rig = root;
        renderer = root->GetComponentInChildren<SkinnedMeshRenderer>();
        animator = root->GetComponent<engine::fx::Animator>();
        return *root;
    }
    // The looks differ just in the skin name at the end of the asset path, so a name from the
    // drivers' item file must match a mesh name exactly.
    std::shared_ptr<Mesh> Look(const std::string& skin) {
        return store.Load<Mesh>("Models/Characters/rider%Rider.Animated." + skin);
    }
    // Reads the names from the item file itself, so the tests follow the skins the game lists. The
    // count check does not stop the test, and a list of another length is still returned.
    std::vector<std::string> DriverSkins() {
        std::ifstream in(store.FileOf("Items/drivers"));
        const nlohmann::json group = nlohmann::json::parse(in);
        std::vector<std::string> names;
        for (const auto& item : group.at("items")) names.push_back(item.at("name"));
        EXPECT_EQ(names.size(), 6u);
        return names;
    }
    // Advances in whole steps of 1/30 s, rounding up: 0.2 s is 6 steps, while 0.45 s is 14 steps,
    // or about 0.467 s.
    void Play(float seconds) {
        // The 1e-4 margin absorbs the rounding that builds up in t; without it a sum that lands
        // just under the target would add one more step.
        for (float t = 0.f; t < seconds - 1e-4f; t += 1.f / 30.f) animator->Advance(1.f / 30.f);
    }
    // Where a point of the mesh as bound, carried by `bone` alone, is now (rig space).
    glm::vec3 Skinned(const std::string& bone, glm::vec3 point) {
        // Uses the matrix of one bone at full weight and ignores the vertex weights, so the point
        // should lie where that bone alone moves the mesh.
        const Mesh& mesh = *renderer->sharedMesh();
        // Has to come before the matrices are read, or they could still describe an earlier pose.
        renderer->UpdateSkin();
        for (int b = 0; b < mesh.boneCount(); ++b)
            if (mesh.boneNames()[static_cast<size_t>(b)] == bone)
                return glm::vec3(renderer->skinMatrices()[static_cast<size_t>(b)] * glm::vec4(point, 1.f));
        // Records the failure but returns the point unmoved, so the caller carries on and its own
        // checks may fail as well.
        ADD_FAILURE() << "no bone " << bone;
        return point;
    }

    // Off-screen drawing at `size` under the shots' ambient light and a sun turned by `sun`; null
    // (with the reason in `error`) without headless GL.
    static std::unique_ptr<engine::HeadlessGlContext> StartOffScreen(glm::ivec2 size, glm::vec3 sun,
                                                                     std::string& error) {
        // The context has to exist before the render system starts. The caller owns it and must
        // keep it until after RenderSystem::Shutdown; if the render system does not start, the
        // context is released here and null goes back.
        auto context = engine::HeadlessGlContext::Create(&error);
        if (!context) return context;
        if (!engine::render::RenderSystem::Initialize({size.x, size.y}, true)) {
            error = "the render system did not start";
            return nullptr;
        }
        // Starts from the default settings, so nothing set by an earlier test changes the colours
        // that are checked.
        engine::render::RenderSettings::Reset();
        engine::render::RenderSettings::SetAmbientLight({0.5f, 0.5f, 0.5f, 1});
        // The name matters: this function returns just the context, and the tests find the light
        // again as "sun" to destroy it.
        SceneObject* light = SceneObject::Create("sun");
        light->AddComponent<engine::render::Light>().intensity = 0.7f;
        light->transform().SetEulerAngles(sun);
        return context;
    }

    // Borrowed pointers into the scene, null until BuildRig has run.
    SceneObject* rig = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    engine::fx::Animator* animator = nullptr;
};

TEST_F(RiderContent, EveryDriverSkinHasItsOwnLookOnTheOneSkeleton) {
    const std::vector<std::string> skins = DriverSkins();
    ASSERT_FALSE(skins.empty());
    // The first skin is the reference for the skeleton. Comparing the others with it is enough,
    // since looks that equal the same one equal each other.
    const auto base = Look(skins[0]);
    ASSERT_TRUE(base->isSkinned());
    EXPECT_EQ(base->boneCount(), 11);
    for (size_t i = 0; i < skins.size(); ++i) {
        SCOPED_TRACE(skins[i]);
        const auto look = Look(skins[i]);
        ASSERT_TRUE(look->isSkinned());
        ASSERT_EQ(look->boneCount(), base->boneCount());
        // Names and bind poses are compared index by index, because a skinned vertex refers to its
        // bones by index; the same bones in another order would bend the mesh wrongly.
        for (int b = 0; b < base->boneCount(); ++b) {
            EXPECT_EQ(look->boneNames()[static_cast<size_t>(b)], base->boneNames()[static_cast<size_t>(b)]);
            EXPECT_EQ(look->bindPoses()[static_cast<size_t>(b)], base->bindPoses()[static_cast<size_t>(b)])
                << "one rig wears every look only when they share the joints";
        }
        // Looks back at the earlier skins alone, so each pair is compared once: six skins give 15
        // pairs.
        for (size_t j = 0; j < i; ++j) {
            const auto other = Look(skins[j]);
            // Different vertex counts already settle it. Otherwise the counts are equal, so one
            // index is in range for both meshes, and the loop stops at the first vertex whose
            // position or colour differs.
            bool differs = other->vertices().size() != look->vertices().size();
            for (size_t v = 0; !differs && v < look->vertices().size(); ++v)
                differs = look->vertices()[v].position != other->vertices()[v].position ||
                          look->vertices()[v].color != other->vertices()[v].color;
            EXPECT_TRUE(differs) << "looks the same as " << skins[j];
        }
    }
}

TEST_F(RiderContent, TheRigStandsInTheBindPoseOfEveryLook) {
    // One rig is built and wears each look in turn, as in the game; no clip has been advanced, so
    // the bones stand where the template puts them.
    BuildRig();
    ASSERT_NE(renderer, nullptr);
    for (const std::string& skin : DriverSkins()) {
        renderer->SetSharedMesh(Look(skin));
        renderer->UpdateSkin();
        ASSERT_EQ(renderer->skinMatrices().size(), 11u) << skin;
        // A skin matrix undoes the bind pose and then applies the bone's present pose, so it is
        // the identity exactly when the bone stands where the mesh was bound. The four columns are
        // compared within a small tolerance.
        for (const glm::mat4& m : renderer->skinMatrices())
            for (int c = 0; c < 4; ++c)
                EXPECT_LT(glm::length(m[c] - glm::mat4(1.f)[c]), 1e-4f)
                    << skin << ": a bone of the template is not where the mesh was bound";
    }
}

TEST_F(RiderContent, TheRidersParametersLeadThroughItsClips) {
    BuildRig();
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    // One row of a running story: parameters to set, time to let pass, and the state expected
    // afterwards.
    struct Step {
        const char* what;
        std::function<void(engine::fx::Animator&)> set;
        float seconds;
        const char* state;
    };
    // The order is part of the test. All rows share one animator and parameters stay set between
    // them, so a row starts from the state its predecessor left. Steering shows this: 0.3 s after
    // control is taken the rider steers left, and 0.8 s later, with nothing new set, it steers
    // right.
    const Step steps[] = {
        {"starts seated in the glider", [](auto&) {}, 0.2f, "Sit"},
        {"control held: steers", [](auto& a) { a.SetBool("IsControlled", true); }, 0.3f, "SteerLeft"},
        {"held on: steers the other way", [](auto&) {}, 0.8f, "SteerRight"},
        {"released: sits", [](auto& a) { a.SetBool("IsControlled", false); }, 1.f, "Sit"},
        {"on foot: runs", [](auto& a) { a.SetInteger("VehicleIndex", 0); }, 0.4f, "Run"},
        {"a jump", [](auto& a) { a.SetTrigger("Jumped"); }, 0.2f, "Jump"},
        {"grounded: lands", [](auto& a) { a.SetBool("IsGrounded", true); }, 0.3f, "Land"},
        {"then runs on", [](auto&) {}, 0.5f, "Run"},
        {"a boost on foot hops", [](auto& a) { a.SetTrigger("Boosted"); }, 0.2f, "Jump"},
        {"the finish", [](auto& a) { a.SetBool("IsFinished", true); }, 0.4f, "Finish"},
        {"no jump after the finish", [](auto& a) { a.SetTrigger("Jumped"); }, 0.2f, "Finish"},
    };
    for (const Step& s : steps) {
        s.set(*animator);
        Play(s.seconds);
        // Wrapping the expected name in a string_view compares the characters and not the
        // pointers. A mismatch does not end the test, so the later rows still report.
        EXPECT_EQ(animator->currentState(), std::string_view(s.state)) << s.what;
    }
    // These states are entered directly by name, and the name is checked at once, without
    // advancing the animator.
    for (const char* dance : {"Dance1", "Dance2", "Dance3", "Dance4"}) {
        animator->Play(dance);
        EXPECT_EQ(animator->currentState(), dance) << "previews play the dances by name";
    }
}

TEST_F(RiderContent, ClipsBendTheMeshAndTheRunKeepsPaceWithTheRacer) {
    BuildRig();
    // Points on the mesh as it was bound, before any bone moves; each is paired below with the
    // bone that should carry it.
    const glm::vec3 hand{-0.37f, 1.34f, 0.f}, foot{-0.15f, 0.85f, 0.07f};
    // Measured before the animator is advanced, as the baseline: the hand starts under 1.4, so a
    // height over 2.4 in the jump means it rose by more than 1.
    const glm::vec3 standingHand = Skinned("LowerArm.L", hand);
    EXPECT_LT(standingHand.y, 1.4f);
    animator->SetInteger("VehicleIndex", 0);
    animator->SetTrigger("Jumped");
    Play(0.5f);
    // Stops here if the state is wrong, since the heights below mean something in the jump alone.
    // Nothing in this test sets IsGrounded, which is what leads from the jump to the landing.
    ASSERT_EQ(animator->currentState(), "Jump");
    EXPECT_GT(Skinned("LowerArm.L", hand).y, 2.4f) << "the jump throws the arms up over the head";
    EXPECT_GT(Skinned("LowerLeg.L", foot).y, 1.0f) << "and tucks the feet";

    animator->Play("Run");
    animator->SetFloat("SpeedModification", 1.f);
    Play(0.2f);
    // How far the run clip gets in 0.2 s at normal speed; the second run is measured against it.
    const float normal = animator->normalizedTime();
    // The clip has to start over here. If it ran on, the second reading would be about three times
    // the first (one part at normal speed plus two at double speed) and not twice.
    animator->Play("Run");
    animator->SetFloat("SpeedModification", 2.f);
    Play(0.2f);
    EXPECT_NEAR(animator->normalizedTime(), 2.f * normal, 0.02f) << "twice the racer's speed, twice the pace";
}

// Each bone's joint holds it to its parent bone, wherever the rig is built: at the top of the
// scene, or under a racer that is itself under another object.
TEST_F(RiderContent, EveryBonesJointHoldsItToItsParentBoneUnderAnyOwner) {
    SceneObject* field = SceneObject::Create("field");
    SceneObject* racer = SceneObject::Create("racer", field);
    SceneObject::Create("racer.body", racer);  // a first child, as the path [0] would find it
    // An offset from the origin, so a joint set up in the wrong space would not match by chance.
    racer->transform().SetLocalPosition({4, 3, 20});
    // The cast gives both list entries the same type, which the loop needs; the null owner builds
    // the rig at the top of the scene.
    for (SceneObject* owner : {static_cast<SceneObject*>(nullptr), racer}) {
        SCOPED_TRACE(owner ? "under a racer" : "at the top");
        SceneObject& built = BuildRig(owner);
        std::vector<physics::CharacterJoint*> joints;
        built.GetComponentsInChildren(joints, true);
        // Eleven bones make ten joints, as the hips are the root of the chain and hang on nothing.
        EXPECT_EQ(joints.size(), 10u) << "every bone but the hips";
        for (physics::CharacterJoint* joint : joints) {
            SceneObject* parent = joint->object().parent();
            // Must hold before going on, because the message of the next check reads the connected
            // body's name.
            ASSERT_NE(joint->connectedBody(), nullptr) << joint->object().name();
            EXPECT_EQ(joint->connectedBody(), parent->GetComponent<physics::RigidBody>())
                << joint->object().name() << " is jointed to " << joint->connectedBody()->object().name();
        }
        // The ragdoll has to find all eleven bones as well, the hips included, under either owner.
        Tavrin::Application::Entities::RagdollRig ragdoll;
        ragdoll.Init(built);
        EXPECT_EQ(ragdoll.bones().size(), 11u);
        // Removes this build before the next one, so the two rigs never share the scene.
        SceneObject::DestroyImmediate(&built);
    }
    SceneObject::DestroyImmediate(field);
}

// The rig of a racer that crashed two metres over the ground.
class RiderRagdoll : public RiderContent {
  protected:
    // The base set-up comes first, since BuildRig needs the asset loaders and component types it
    // registers.
    void SetUp() override {
        RiderContent::SetUp();
        // Time and gravity are global, so they are set afresh and the fall does not depend on the
        // tests that ran before.
        engine::Time::Reset();
        physics::SetGravity({0.f, -9.81f, 0.f});
        ground = SceneObject::Create("ground");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and the heights in these
        // tests are heights over the ground.
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<physics::BoxCollider>().SetSize({40, 1, 40});
        racer = SceneObject::Create("racer");
        racer->transform().SetPosition({0, 2.f, 0});
        BuildRig(racer);
        // The rig hangs 0.8 under the racer, which puts its origin at 2 - 0.8 = 1.2 over the
        // ground.
        rig->transform().SetLocalPosition({0, -0.8f, 0});
        ragdoll.Init(*rig);
    }
    // Steps physics without advancing the animator, so the bones move here by their bodies and not
    // by a clip. One second is 50 steps; the small margin keeps rounding from adding another.
    static void Run(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += kStep) physics::Step(kStep);
    }
    // An unknown name is recorded as a failure and gives the rig itself, so callers can use the
    // result without a null check.
    SceneObject* Bone(const char* name) {
        for (Tavrin::Application::Entities::RagdollBone* bone : ragdoll.bones())
            if (bone->object().name() == name) return &bone->object();
        ADD_FAILURE() << "no bone " << name;
        return rig;
    }
    // How far each bone has come off the point of its parent it is jointed at.
    float WorstJointGap() {
        float worst = 0.f;
        for (Tavrin::Application::Entities::RagdollBone* bone : ragdoll.bones()) {
            SceneObject* parent = bone->object().parent();
            // The hips' parent carries no body, so no joint holds them and they are free to leave
            // their place.
            if (!parent->GetComponent<physics::RigidBody>()) continue;
            // The bone's starting place in its parent, carried along by the parent's present
            // position and rotation, is where a perfect joint would keep it; the distance from
            // there is the stretch.
            const glm::vec3 anchor = parent->transform().TransformPoint(bone->originalPosition);
            worst = std::max(worst, glm::distance(anchor, bone->transform().position()));
        }
        return worst;
    }

    static constexpr float kStep = 0.02f;
    SceneObject* ground = nullptr;
    SceneObject* racer = nullptr;
    // Set up on the first rig. It stays with that rig even when a test calls BuildRig again and
    // the fixture's pointers move on.
    Tavrin::Application::Entities::RagdollRig ragdoll;
};

TEST_F(RiderRagdoll, OffTheBonesStandStillInTheRigAndTouchNothing) {
    const glm::vec3 head = Bone("Head")->transform().position();
    // Long enough for a freely falling body to drop well out of place, so an unmoved head shows
    // that gravity does not act on the bones.
    Run(1.f);
    EXPECT_EQ(Bone("Head")->transform().position(), head);
    for (Tavrin::Application::Entities::RagdollBone* bone : ragdoll.bones()) {
        EXPECT_TRUE(bone->rigidbody->isKinematic()) << bone->object().name();
        EXPECT_FALSE(bone->collider->enabled()) << bone->object().name();
    }
}

TEST_F(RiderRagdoll, OnTheBodyFallsAndCollapsesOnTheGroundWithTheLimbsHeldOnAndOffStandsItUpAgain) {
    const glm::vec3 head = Bone("Head")->transform().position();
    // Makes sure that the low heights checked after the fall come from falling and not from a rig
    // that started low.
    ASSERT_GT(head.y, 3.f);
    ragdoll.SetPhysicState(true);
    EXPECT_TRUE(ragdoll.enabled());
    float worstGap = 0.f;
    // Measures after each of the 150 steps (3 s), since a joint can stretch in the middle of the
    // fall and close again by the end.
    for (int i = 0; i < 150; ++i) {
        Run(kStep);
        worstGap = std::max(worstGap, WorstJointGap());
    }
    EXPECT_LT(worstGap, 0.08f) << "the joints hold every limb on the body all the way down";
    EXPECT_LT(Bone("Hips")->transform().position().y, 0.6f) << "fallen to the ground";
    EXPECT_LT(Bone("Head")->transform().position().y, 0.9f) << "and collapsed, not standing";
    // Allows 5 cm below the surface, as a resting contact may sink in a little.
    for (Tavrin::Application::Entities::RagdollBone* bone : ragdoll.bones())
        EXPECT_GT(bone->transform().position().y, -0.05f)
            << bone->object().name() << " went through the ground";
    // The bones fall on their own; the racer's transform must not be dragged along with them.
    EXPECT_NEAR(racer->transform().position().y, 2.f, 1e-5f) << "the racer stays where it crashed";

    ragdoll.SetPhysicState(false);
    // Ten more steps after switching off: a bone left to physics would drift away from the
    // restored pose in this time.
    Run(0.2f);
    EXPECT_FALSE(ragdoll.enabled());
    // The head can be compared in world space because the racer has not moved; the loop below
    // checks the other bones in their local space.
    EXPECT_LT(glm::distance(Bone("Head")->transform().position(), head), 1e-4f);
    for (Tavrin::Application::Entities::RagdollBone* bone : ragdoll.bones()) {
        SCOPED_TRACE(bone->object().name());
        EXPECT_LT(glm::distance(bone->transform().localPosition(), bone->originalPosition), 1e-5f);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1;
        // the absolute value accepts both.
        EXPECT_NEAR(std::abs(glm::dot(bone->transform().localRotation(), bone->originalRotation)), 1.f,
                    1e-5f);
        EXPECT_TRUE(bone->rigidbody->isKinematic());
        EXPECT_FALSE(bone->collider->enabled());
    }
    renderer->UpdateSkin();
    for (const glm::mat4& m : renderer->skinMatrices())
        for (int c = 0; c < 4; ++c)
            EXPECT_LT(glm::length(m[c] - glm::mat4(1.f)[c]), 1e-4f) << "the mesh is back in its bind pose";

    // Switches on a second time, to show that standing the rig up left it able to fall again.
    ragdoll.SetPhysicState(true);
    Run(3.f);
    EXPECT_LT(Bone("Hips")->transform().position().y, 0.6f) << "and falls again from there";
}

TEST_F(RiderRagdoll, ThePushFollowsTheRacersHeadingAndIgnoresItsVerticalSpeed) {
    ragdoll.SetPhysicState(true);
    // A second rig beside the first, pushed with the same heading and the opposite vertical speed.
    SceneObject* other = SceneObject::Create("other");
    // Ten to the side keeps the two riders from touching, and the ground reaches 20 from the
    // centre, so both are over it.
    other->transform().SetPosition({10, 2.f, 0});
    // From here rig and renderer mean the second rider, so the checks reach the bones through the
    // two ragdolls.
    SceneObject& second = BuildRig(other);
    second.transform().SetLocalPosition({0, -0.8f, 0});
    Tavrin::Application::Entities::RagdollRig beside;
    beside.Init(second);
    beside.SetPhysicState(true);
    // The two pushes differ by 60 in the vertical part and agree in the rest, so any use of the
    // vertical part would drive the riders apart.
    ragdoll.SetForce({0, -30, 12});
    beside.SetForce({0, 30, 12});
    // One call moves both riders, as they share the physics scene, so they are compared after
    // exactly the same 20 steps.
    Run(0.4f);
    const glm::vec3 hips = ragdoll.bones()[0]->transform().position();
    const glm::vec3 hipsBeside = beside.bones()[0]->transform().position();
    EXPECT_GT(hips.z, 0.3f) << "thrown along the heading";
    // Takes away the distance between the two racers, so what remains is the difference in
    // movement.
    EXPECT_LT(glm::distance(hips, hipsBeside - glm::vec3(10, 0, 0)), 1e-3f)
        << "the vertical speed plays no part";
}

// Off screen with the GPU: the rider thrown from a crash lies on the ground, its mesh drawn where
// the bodies fell.
TEST_F(RiderRagdoll, TheGpuDrawsTheFallenRiderWhereItsBodiesLie) {
    std::string error;
    auto context = StartOffScreen({480, 320}, {50, 150, 0}, error);
    if (!context) GTEST_SKIP() << "no headless GL: " << error;
    {
        // The inner block makes the material and the bitmap go out of scope before the render
        // system shuts down.
        auto grass = engine::render::Material::Create(engine::render::ShaderKind::Lit, "grass");
        grass->SetColor({0.45f, 0.7f, 0.35f, 1});
        SceneObject* lawn = SceneObject::Create("lawn");
        lawn->transform().SetLocalScale({10, 1, 10});
        lawn->AddComponent<engine::render::MeshFilter>().SetSharedMesh(
            engine::render::GetPrimitiveMesh(engine::render::PrimitiveType::Plane));
        lawn->AddComponent<engine::render::MeshRenderer>(grass);
        SceneObject* eye = SceneObject::Create("camera");
        eye->transform().SetPosition({4.5f, 1.6f, -1.5f});
        auto& camera = eye->AddComponent<engine::render::Camera>();
        camera.backgroundColor = {0.55f, 0.75f, 0.95f, 1};
        camera.fieldOfView = 28.f;
        // The bones are moved by physics, and nothing here calls UpdateSkin; this makes the frame
        // use their present pose.
        renderer->forceMatrixRecalculationPerRender = true;

        // Thrown on by the racer's speed, as a crash leaves it.
        ragdoll.SetPhysicState(true);
        ragdoll.SetForce({0.f, -8.f, 6.f});
        Run(3.f);
        // A point 0.32 along the head bone's own up axis, which turns with the bone, so it stays
        // in the head however the rider lies.
        const glm::vec3 head = Bone("Head")->transform().TransformPoint({0, 0.32f, 0});
        // Aims after the fall, since where the rider comes to rest is not known before.
        eye->transform().LookAt(Bone("Hips")->transform().position());
        engine::render::RenderSystem::RenderFrame();
        engine::render::Bitmap frame;
        ASSERT_TRUE(engine::render::RenderSystem::ReadScreen(frame));
        // Saving the picture is optional: without the variable the test draws and checks the same
        // frame but writes no file.
        if (const char* dir = std::getenv("TAVRIN_SKIN_SHOTS"))
            frame.WritePng(std::string(dir) + "/ragdoll.png");
        const glm::vec3 at = camera.WorldToScreenPoint(head);
        const glm::vec3 pixel = glm::vec3(glm::vec4(frame.GetPixel(int(at.x), int(at.y)))) / 255.f;
        EXPECT_GT(glm::length(pixel - glm::vec3(camera.backgroundColor)), 0.1f) << "not the sky";
        // Compared with the lawn's colour dimmed by 0.6, about (0.27, 0.42, 0.21), to allow for
        // shading. Together with the sky check it rules out both things that could show if the
        // body were drawn elsewhere.
        EXPECT_GT(glm::length(pixel - glm::vec3(0.45f, 0.7f, 0.35f) * 0.6f), 0.05f)
            << "the head is drawn where its body lies, not bare lawn, at " << at.x << ", " << at.y;
        SceneObject::DestroyImmediate(eye);
        SceneObject::DestroyImmediate(lawn);
        SceneObject::DestroyImmediate(SceneObject::Find("sun"));
    }
    // Runs after the scene objects are gone but while the context, declared outside the block,
    // still lives.
    engine::render::RenderSystem::Shutdown();
}

// Off screen with the GPU: the jumping rider's raised hand is drawn where the CPU puts it.
TEST_F(RiderContent, TheGpuDrawsTheRaisedHandWhereTheSkinPutsIt) {
    std::string error;
    auto context = StartOffScreen({256, 256}, {35, 160, 0}, error);
    if (!context) GTEST_SKIP() << "no headless GL: " << error;
    {
        SceneObject* eye = SceneObject::Create("camera");
        // Stands in front of the rig at z = 4.5 and is turned by 180 degrees to look back at it.
        eye->transform().SetPosition({0, 1.8f, 4.5f});
        eye->transform().SetEulerAngles({0, 180, 0});
        auto& camera = eye->AddComponent<engine::render::Camera>();
        camera.backgroundColor = {0.55f, 0.75f, 0.95f, 1};
        camera.fieldOfView = 40.f;

        BuildRig();
        const char* dir = std::getenv("TAVRIN_SKIN_SHOTS");
        // Draws one frame and hands it back, writing it to disk if a folder was given. It uses
        // EXPECT because ASSERT returns without a value and would not compile in a lambda that
        // returns the frame.
        auto shoot = [&](const std::string& name) {
            engine::render::RenderSystem::RenderFrame();
            engine::render::Bitmap frame;
            EXPECT_TRUE(engine::render::RenderSystem::ReadScreen(frame));
            if (dir) frame.WritePng(std::string(dir) + "/" + name + ".png");
            return frame;
        };
        renderer->forceMatrixRecalculationPerRender = true;
        shoot("rider_bind");
        animator->SetInteger("VehicleIndex", 0);
        animator->SetTrigger("Jumped");
        Play(0.5f);
        const engine::render::Bitmap frame = shoot("rider_jump");
        // Skinned answers in rig space, so the rig's transform has to carry the point into the
        // world before the camera can project it.
        const glm::vec3 hand = rig->transform().TransformPoint(Skinned("LowerArm.L", {-0.37f, 1.34f, 0.f}));
        const glm::vec3 at = camera.WorldToScreenPoint(hand);
        const glm::vec4 pixel = glm::vec4(frame.GetPixel(int(at.x), int(at.y))) / 255.f;
        EXPECT_GT(glm::length(glm::vec3(pixel) - glm::vec3(camera.backgroundColor)), 0.1f)
            << "the hand over the head is drawn, not the sky, at " << at.x << ", " << at.y;
        // Extra pictures for looking at, taken on request; apart from reading the screen they
        // check nothing.
        if (dir) {
            struct Shot {
                const char* name;
                const char* state;
                float yaw;  // of the rig: 90 shows its side
                int vehicle;
            };
            animator->SetBool("IsGrounded", true);
            for (const Shot& shot :
                 {Shot{"rider_steer", "SteerLeft", 0, 1}, Shot{"rider_sit_side", "Sit", 90, 1},
                  Shot{"rider_run_side", "Run", 90, 0}, Shot{"rider_jump_side", "Jump", 90, 0},
                  Shot{"rider_land_side", "Land", 90, 0}, Shot{"rider_finish", "Finish", 0, 0},
                  Shot{"rider_dance", "Dance1", 0, 0}, Shot{"rider_dance4", "Dance4", 0, 0}}) {
                rig->transform().SetEulerAngles({0, shot.yaw, 0});
                animator->SetInteger("VehicleIndex", shot.vehicle);
                animator->SetBool("IsControlled", shot.vehicle == 1);
                // Set for each shot, so the flag raised for the finish is cleared again before the
                // dances.
                animator->SetBool("IsFinished", std::string_view(shot.state) == "Finish");
                animator->Play(shot.state);
                // Landing passes on to the run by itself, so its picture is taken after 0.1 s (3
                // steps), before the state can change.
                Play(std::string_view(shot.state) == "Land" ? 0.1f : 0.45f);
                shoot(shot.name);
            }
            // Faces the camera again; the looks are then drawn one after another in the pose left
            // by the last shot.
            rig->transform().SetEulerAngles({0, 0, 0});
            for (const std::string& skin : DriverSkins()) {
                renderer->SetSharedMesh(Look(skin));
                shoot("look_" + skin);
            }
        }
        SceneObject::DestroyImmediate(rig);
        SceneObject::DestroyImmediate(eye);
        SceneObject::DestroyImmediate(SceneObject::Find("sun"));
    }
    engine::render::RenderSystem::Shutdown();
}

}  // namespace
