/*
 * Checks how a JSON record turns into values on engine components, and what happens when it can't.
 * The first tests go through Apply, which makes the serializer for a key, reads the JSON, loads
 * its assets and writes the result to a component, with object paths resolved from the shared
 * root. Later ones reach records by other ways in: a template that is parsed and built, and a
 * block whose element records are read when it is initialized. One test leaves records aside and
 * follows the resource manager's cache of containers and their sub-assets. Failures are checked by
 * exception type and, where the text matters, by what the message names.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/fx/animation.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/templates/object_template.h"
#include "serializer/markers/custom_block_active_zone.h"
#include "serializer/markers/custom_block_generation.h"
#include "serializer/serialized_block_data.h"
#include "serializer/serializers_manager.h"
#include "serializer_fixture.h"

namespace {

using Tavrin::Serialization::BaseSerializer;
using Tavrin::Serialization::ComponentRef;
using Tavrin::Serialization::ResourcesManager;
using Tavrin::Serialization::SerializersManager;

// Adds one scene object as the starting point for record paths, and a helper that takes a single
// record through its whole life. Tests that need no such root, as the template ones, simply leave
// it alone.
class SerializersTest : public SerializerTest {
  protected:
    // The base's scene, with its world, store and serializer registrations, is built with the
    // fixture object, so scene objects can already be made here.
    void SetUp() override {
        SerializerTest::SetUp();
        root = engine::SceneObject::Create("root");
    }
    // A record of that key read from JSON, assets loaded, applied to the component.
    void Apply(std::string_view key, std::string_view json, engine::Component* component,
               engine::SceneObject* object = nullptr) {
        // An unknown key throws here, before any JSON is read. Since every step runs inside this
        // helper, an EXPECT_THROW around it accepts the exception from whichever step raises it.
        std::unique_ptr<BaseSerializer> record = SerializersManager::Create(key);
        record->ReadJson(json, key);
        // Assets come before Deserialize, which writes to the component, and the root must be set
        // by then too: paths such as [-1] or [0] are resolved against it.
        record->Load();
        record->root = &root->transform();
        // Without an explicit object the component's own is used, so component may be null only
        // when object is given.
        record->Deserialize(ComponentRef{object ? object : &component->object(), component});
    }

    // Made anew for each test. Its children's order matters, because a path names a child by its
    // index.
    engine::SceneObject* root = nullptr;
};

// Paths count from root: [-1] is root itself, [0] its first child a, [1] its second child b, and
// [] no object at all. The empty entry still takes its place in the list, so bone indices don't
// shift.
TEST_F(SerializersTest, SkinnedBonesResolveInOrderWithNoneForAnEmptyPathAndStayWithoutTheKey) {
    engine::SceneObject* a = engine::SceneObject::Create("a", root);
    engine::SceneObject* b = engine::SceneObject::Create("b", root);
    auto& skinned = root->AddComponent<engine::render::SkinnedMeshRenderer>();
    Apply("SkinnedMeshRenderer",
          R"({"rootBone": {"path": [-1]}, "bones": [{"path": [0]}, {"path": []}, {"path": [1]}]})", &skinned);
    EXPECT_EQ(skinned.bones, (std::vector<engine::ObjectId>{a->id(), engine::ObjectId{}, b->id()}));
    EXPECT_EQ(skinned.rootBone, root->id());
    // A second record on the same component, with only quality in it, shows that a missing key
    // differs from an empty list: the three bones set above must survive.
    Apply("SkinnedMeshRenderer", R"({"quality": 2})", &skinned);
    EXPECT_EQ(skinned.bones.size(), 3u) << "no bones key leaves the list as it was";
    EXPECT_EQ(skinned.quality, 2);
}

TEST_F(SerializersTest, BodiesJointsAndCollidersTakeTheirStoredValues) {
    auto& body = root->AddComponent<engine::physics::RigidBody>();
    // Gives the body a shape to take its centre of mass from. The record below stores y = 1, yet
    // the body is expected to end at (0, 0, 0).
    root->AddComponent<engine::physics::BoxCollider>();
    Apply("RigidBody", R"({"mass": 3, "centerOfMass": {"x": 0, "y": 1, "z": 0}, "isKinematic": true})",
          &body);
    EXPECT_FLOAT_EQ(body.mass(), 3.f);
    EXPECT_TRUE(body.isKinematic());
    EXPECT_EQ(body.centerOfMass(), glm::vec3(0.f)) << "reset to what the colliders give";

    engine::SceneObject* arm = engine::SceneObject::Create("arm", root);
    auto& hinge = arm->AddComponent<engine::physics::HingeJoint>();
    // The joint sits on arm, but [-1] still means root, because Apply hands root to the record.
    // The hinge therefore connects to the body made above. Only min and max are written, so the
    // other limits are expected at 0.
    Apply("HingeJoint",
          R"({"useLimits": true, "limits_Min": -30, "limits_Max": 45, "connectedBody": {"path": [-1]}})",
          &hinge);
    EXPECT_TRUE(hinge.useLimits());
    EXPECT_FLOAT_EQ(hinge.limits().min, -30.f);
    EXPECT_FLOAT_EQ(hinge.limits().max, 45.f);
    EXPECT_FLOAT_EQ(hinge.limits().bounciness, 0.f);
    EXPECT_FLOAT_EQ(hinge.limits().contactDistance, 0.f);
    EXPECT_EQ(hinge.connectedBody(), &body);
    EXPECT_TRUE(std::isinf(hinge.breakForce())) << "an unwritten break force never breaks";

    auto& box = arm->AddComponent<engine::physics::BoxCollider>();
    // Size and trigger belong to the collider, while tag and name go to the object that carries
    // it, which is why arm is renamed.
    Apply("BoxCollider", R"({"size": [2, 3, 4], "isTrigger": true, "tag": "Finish", "name": "zone"})", &box);
    EXPECT_EQ(box.size(), glm::vec3(2, 3, 4));
    EXPECT_TRUE(box.isTrigger());
    EXPECT_EQ(arm->name(), "zone");
    // This record holds no name, only a tag, which replaces the "Finish" left by the collider's
    // record.
    Apply("FixedJoint", R"({"tag": "Player"})", &arm->AddComponent<engine::physics::FixedJoint>());
    EXPECT_EQ(arm->tag(), "Player") << "the record applied last names the tag";
}

TEST_F(SerializersTest, BlockMarkersStartDisabledAndTakeTheirStoredValues) {
    engine::SceneObject& object = *engine::SceneObject::Create("zone", root);
    auto& zone = object.AddComponent<Tavrin::Serialization::CustomBlockActiveZone>();
    EXPECT_FALSE(zone.enabled()) << "disabled as soon as it exists";
    Apply("CustomBlockActiveZone", R"({"enabled": true, "name": "zone.renamed"})", &zone);
    EXPECT_TRUE(zone.enabled()) << "the stored value wins afterwards";
    EXPECT_EQ(object.name(), "zone.renamed");

    auto& marker = object.AddComponent<Tavrin::Serialization::CustomBlockGeneration>();
    Apply("CustomBlockGeneration", R"({"position": [0, 2, 5]})", &marker);
    EXPECT_EQ(marker.position, glm::vec3(0, 2, 5));
    // The record is empty, so the only thing that can be refused is the component: zone is not of
    // the type this key writes to.
    EXPECT_THROW(Apply("CustomBlockGeneration", "{}", &zone), Tavrin::Serialization::InvalidCast);
}

// A template's particle system gets its whole look from its record, ranges and colours included;
// a misspelt name is reported with its key.
TEST_F(SerializersTest, AParticleSystemTakesItsLookAndAWrongNameIsReportedByKey) {
    auto& system = root->AddComponent<engine::fx::ParticleSystem>();
    // Ranges are written as a [min, max] pair: startSpeed [2, 5] gives min 2 and max 5. A colour
    // range nests the same way, two lists of four channels each.
    Apply("ParticleSystem", R"({"useAutoRandomSeed": false, "randomSeed": 7, "settings": {
        "looping": false, "startSpeed": [2, 5], "startColor": [[1, 0.5, 0, 1], [0.5, 0.5, 0.5, 1]],
        "shape": "Box", "boxSize": [8, 0.2, 4], "maxParticles": 32, "bursts": [{"time": 0, "count": 14}]}})",
          &system);
    const engine::fx::ParticleSettings& s = system.settings();
    EXPECT_FALSE(system.useAutoRandomSeed);
    EXPECT_EQ(system.randomSeed, 7u);
    EXPECT_FALSE(s.looping);
    EXPECT_EQ(s.startSpeed.min, 2.f);
    EXPECT_EQ(s.startSpeed.max, 5.f);
    EXPECT_EQ(s.startColor.min, glm::vec4(1.f, 0.5f, 0.f, 1.f));
    EXPECT_EQ(s.startColor.max, glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
    EXPECT_EQ(s.shape, engine::fx::EmitShape::Box);
    EXPECT_EQ(s.boxSize, glm::vec3(8.f, 0.2f, 4.f));
    ASSERT_EQ(s.bursts.size(), 1u);
    EXPECT_EQ(s.bursts[0].count, 14);
    EXPECT_EQ(s.maxParticles, 32);
    EXPECT_EQ(s.emissionEnabled, true) << "keys left out keep the engine's defaults";
    try {
        // The message must hold the full path of the key, settings.shape, as well as the rejected
        // word, so that an author can find the place in a long record.
        Apply("ParticleSystem", R"({"settings": {"shape": "Star"}})", &system);
        FAIL();
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find("settings.shape"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("Star"), std::string::npos) << error.what();
    }
}

TEST_F(SerializersTest, FailuresOfARecord) {
    auto& box = root->AddComponent<engine::physics::BoxCollider>();
    // A box where a sphere is expected: related collider types don't stand in for each other.
    EXPECT_THROW(Apply("SphereCollider", "{}", &box), Tavrin::Serialization::InvalidCast);
    auto& animation = root->AddComponent<engine::fx::Animation>();
    EXPECT_THROW(Apply("Animation", R"({"clipPath": ""})", &animation), Tavrin::Exception);
    try {
        SerializersManager::Create("Wheel");
        FAIL();
    } catch (const Tavrin::Exception& error) {
        // The whole text is compared, so rewording the message breaks this test.
        EXPECT_STREQ(error.what(), "Serializer for Wheel not found");
    }
}

// The first sub-asset asked of a container loads everything it holds, once: with the file gone
// its other sub-asset is still there. Each is found only under its own type.
TEST_F(SerializersTest, AContainerLoadsWholeOnItsFirstSubAssetAndOnlyOnce) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder; a
    // leftover under the same id is cleared first.
    const fs::path folder =
        fs::temp_directory_path() / ("tavrin-serializer-container-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Models");
    fs::copy_file(store.FileOf("Models/parts"), folder / "Models/parts.mesh");
    engine::assets::AssetStore copy(folder);
    engine::render::RegisterRenderLoaders(copy);
    // Declared after copy and so destroyed before it: the main store points back to the fixture's
    // before copy goes away, even when an ASSERT leaves the test early.
    struct MainStore {
        engine::assets::AssetStore& restore;
        ~MainStore() { engine::assets::AssetStore::SetMain(&restore); }
    } back{store};
    engine::assets::AssetStore::SetMain(&copy);

    // The part before % names the container file, the part after it the sub-asset inside.
    auto cube = ResourcesManager::Load<engine::render::Mesh>("Models/parts%Cube");
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(ResourcesManager::LoadedCount("Models/parts"), 2u) << "Cube and Tri at once";
    // From here on nothing can be read from disk, so each mesh found below must come from memory.
    fs::remove_all(folder);
    const auto tri = ResourcesManager::Load<engine::render::Mesh>("Models/parts%Tri");
    ASSERT_NE(tri, nullptr) << "read with Cube";
    EXPECT_EQ(tri->name(), "Tri");
    EXPECT_EQ(tri, copy.Load<engine::render::Mesh>("Models/parts%Tri")) << "the store's own cache has it";
    EXPECT_EQ(ResourcesManager::Load<engine::render::Mesh>("Models/parts%Cube"), cube);
    EXPECT_EQ(ResourcesManager::LoadedCount("Models/parts"), 2u);

    // With a % in the path a miss throws, be it an unknown sub-asset, a wrong type or an absent
    // container. The plain paths further down give null instead.
    EXPECT_THROW(ResourcesManager::Load<engine::render::Mesh>("Models/parts%Wheel"), Tavrin::Exception);
    EXPECT_THROW(ResourcesManager::Load<engine::render::Material>("Models/parts%Cube"), Tavrin::Exception);
    EXPECT_THROW(ResourcesManager::Load<engine::render::Mesh>("Models/none%Cube"), Tavrin::Exception);
    EXPECT_EQ(ResourcesManager::Load<engine::render::Mesh>(""), nullptr);
    EXPECT_EQ(ResourcesManager::Load<engine::render::Mesh>("Models/none"), nullptr)
        << "a plain path may name nothing";
}

// Components are named here by their full type, such as engine.physics.BoxCollider, where Apply
// takes the short key. The mesh is compared as the same object that the resource manager hands
// out, not as an equal one.
TEST_F(SerializersTest, ObjectTemplatesCarryEngineComponentsThroughTheSameRecords) {
    auto prefab = Tavrin::Templates::Template::Parse(R"({"name": "post", "components": [
        {"type": "engine.physics.BoxCollider", "values": {"size": [1, 5, 1], "isTrigger": true}},
        {"type": "engine.render.MeshFilter", "values": {"sharedMeshPath": "Models/parts%Cube"}}]})",
                                                     "Prefabs/post");
    engine::SceneObject* post = prefab->Build();
    ASSERT_NE(post->GetComponent<engine::physics::BoxCollider>(), nullptr);
    EXPECT_EQ(post->GetComponent<engine::physics::BoxCollider>()->size(), glm::vec3(1, 5, 1));
    EXPECT_EQ(post->GetComponent<engine::render::MeshFilter>()->sharedMesh(),
              ResourcesManager::Load<engine::render::Mesh>("Models/parts%Cube"));
}

// In-template references run from the instance's own top object, wherever it is built: the
// owner here has a body and a first child with one, which a path read from the scene's top finds.
TEST_F(SerializersTest, ATemplatesReferencesResolveWithinTheInstanceUnderAnyOwner) {
    // Read from the instance's top, arm, [-1] is arm itself and [0] is its first child, hand. So
    // hand's joint must hold arm's body and finger's joint hand's body.
    auto prefab = Tavrin::Templates::Template::Parse(R"({"name": "arm", "components": [
        {"type": "engine.physics.RigidBody"}], "children": [
        {"name": "hand", "components": [{"type": "engine.physics.RigidBody"},
            {"type": "engine.physics.FixedJoint", "values": {"connectedBody": {"path": [-1]}}}], "children": [
          {"name": "finger", "components": [{"type": "engine.physics.RigidBody"},
              {"type": "engine.physics.HingeJoint", "values": {"connectedBody": {"path": [0]}}}]}]}]})",
                                                     "Prefabs/arm");
    // Bodies placed to be found by mistake: counted from field, [0] would be racer, and counted
    // from racer it would be racer.body. Both carry a body, so a wrong starting point gives a
    // wrong body rather than none.
    engine::SceneObject* field = engine::SceneObject::Create("field");
    engine::SceneObject* racer = engine::SceneObject::Create("racer", field);
    racer->AddComponent<engine::physics::RigidBody>();
    engine::SceneObject::Create("racer.body", racer)->AddComponent<engine::physics::RigidBody>();
    // The cast gives all three entries one type, without which the list's type could not be
    // deduced.
    for (engine::SceneObject* owner : {static_cast<engine::SceneObject*>(nullptr), racer, field}) {
        SCOPED_TRACE(owner ? owner->name() : "at the top");
        engine::SceneObject* arm = prefab->Build(owner);
        engine::SceneObject* hand = arm->GetChild(0);
        engine::SceneObject* finger = hand->GetChild(0);
        EXPECT_EQ(hand->GetComponent<engine::physics::FixedJoint>()->connectedBody(),
                  arm->GetComponent<engine::physics::RigidBody>());
        EXPECT_EQ(finger->GetComponent<engine::physics::HingeJoint>()->connectedBody(),
                  hand->GetComponent<engine::physics::RigidBody>());
        engine::SceneObject::DestroyImmediate(arm);
    }
    engine::SceneObject::DestroyImmediate(field);
}

// The first element is sound and the second is at fault. It is second in the list but has the path
// [0], so the message is expected to name the element by its path, not by its position.
TEST_F(SerializersTest, ABadRecordNamesTheBlockAndTheElement) {
    const std::string text = R"({"type": "Tavrin.Serialization.SerializedBlockData", "maskElementsData": [
        {"pathToRootTransform": [-1], "componentsMaskStr": "\u0101", "componentsInfo": [
          {"componentName": "Transform", "fullComponentName": "engine.Transform", "serializedJson": "{}"}]},
        {"pathToRootTransform": [0], "componentsMaskStr": "\u0109", "componentsInfo": [
          {"componentName": "BoxCollider", "fullComponentName": "engine.physics.BoxCollider",
           "serializedJson": "{\"size\": \"big\"}"}]}]})";
    Tavrin::Serialization::SerializedBlockData block;
    // Each serializedJson is a string within the JSON, so the bad size passes unnoticed here and
    // only comes to light in Initialize. An exception from this line would fail the test, as it
    // stands outside the try.
    engine::data::ReadJson(text, block);
    try {
        block.Initialize();
        FAIL();
    } catch (const Tavrin::Exception& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("element [0]"), std::string::npos) << message;
        EXPECT_NE(message.find("BoxCollider"), std::string::npos) << message;
    }
}

}  // namespace
