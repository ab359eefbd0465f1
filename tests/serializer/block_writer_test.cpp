/*
 * Round-trips a live object tree through BlockWriter: the tree is written, turned into text, read
 * back as block data, laid by PoolableBlock and compared object by object with the original. Other
 * tests pin the order and masks of the written elements, the exact messages for content that
 * cannot be stored, and single records driven directly through SerializersManager. SmallTree()
 * supplies the source tree and Checks() the values compared, so a value is covered by the round
 * trip only if it is both set off its default in the first and read in the second.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "serializer/block_writer.h"
#include "serializer/poolable_block.h"
#include "serializer/resources_manager.h"
#include "serializer/transform_helper.h"
#include "serializer_fixture.h"

namespace {

using Tavrin::Managers::MaskedPoolsManager;
using Tavrin::Serialization::BlockWriter;
using Tavrin::Serialization::PoolableBlock;
using Tavrin::Serialization::ResourcesManager;
using Tavrin::Serialization::SerializedBlockData;
using Tavrin::Serialization::TransformHelper;

// Joins the components with single spaces, so vec3(0, -0.5, 15) reads "0 -0.5 15". The stream
// keeps its default six significant digits: a smaller difference between two values does not show
// up in a comparison.
template <class V>
std::string Text(const V& value) {
    std::ostringstream out;
    for (int i = 0; i < V::length(); ++i) out << (i ? " " : "") << value[i];
    return out.str();
}

// What the round trip compares, per object: one line per component value, "-" where the object has
// no such component.
struct Check {
    // Label printed when the comparison fails.
    const char* what;
    // Turns the value into text, so that values of unlike types share one list and a failure
    // prints both sides readably.
    std::function<std::string(const engine::SceneObject&)> read;
};

// Lifts a reader of one component type to a reader of the whole object. Since a missing component
// reads as "-", a component that only the original or only the copy has shows up as a mismatch,
// while one that both lack compares equal. C has to be named at the call, because it cannot be
// deduced from a lambda.
template <class C>
std::function<std::string(const engine::SceneObject&)> Of(std::function<std::string(const C&)> read) {
    return [read](const engine::SceneObject& object) {
        const C* component = object.GetComponent<C>();
        return component ? read(*component) : std::string("-");
    };
}

const std::vector<Check>& Checks() {
    using engine::physics::BoxCollider;
    using engine::render::MeshFilter;
    using engine::render::MeshRenderer;
    // Built on the first call and shared by later ones. A newly stored value needs an entry here
    // as well as an off-default value in SmallTree(), or the round trip passes even when that
    // value is lost.
    static const std::vector<Check> checks = {
        {"name", [](const engine::SceneObject& o) { return o.name(); }},
        {"tag", [](const engine::SceneObject& o) { return o.tag(); }},
        {"active", [](const engine::SceneObject& o) { return std::to_string(o.activeSelf()); }},
        {"layer", [](const engine::SceneObject& o) { return std::to_string(o.layer()); }},
        {"position", [](const engine::SceneObject& o) { return Text(o.transform().localPosition()); }},
        {"rotation",
         [](const engine::SceneObject& o) {
             // Spelled out one by one, so the text has the order x y z w however the quaternion
             // type stores or indexes its components.
             return Text(glm::vec4(o.transform().localRotation().x, o.transform().localRotation().y,
                                   o.transform().localRotation().z, o.transform().localRotation().w));
         }},
        {"scale", [](const engine::SceneObject& o) { return Text(o.transform().localScale()); }},
        {"mesh", Of<MeshFilter>(
                     [](const MeshFilter& f) { return f.sharedMesh() ? f.sharedMesh()->name() : "none"; })},
        {"material", Of<MeshRenderer>([](const MeshRenderer& r) {
             // Materials are compared by resource path, which is also what the written text holds
             // for them.
             return r.sharedMaterial() ? ResourcesManager::PathOf(r.sharedMaterial()) : "none";
         })},
        {"renderer", Of<MeshRenderer>([](const MeshRenderer& r) {
             // Flags print as 0 or 1 and the enum as its number; for the floor of SmallTree() the
             // text ends in "0 order 3 layers 6".
             return std::to_string(r.enabled()) + " shadows " + std::to_string(int(r.shadowCastingMode)) +
                    " " + std::to_string(r.receiveShadows) + " order " + std::to_string(r.sortingOrder) +
                    " layers " + std::to_string(r.renderingLayerMask);
         })},
        {"box", Of<BoxCollider>([](const BoxCollider& b) {
             // std::to_string writes floats with six decimals, so the rail's contact offset of
             // 0.05 reads "0.050000".
             return Text(b.center()) + " / " + Text(b.size()) + " trigger " + std::to_string(b.isTrigger()) +
                    " enabled " + std::to_string(b.enabled()) + " offset " +
                    std::to_string(b.contactOffset());
         })},
    };
    return checks;
}

// Walks depth first, each object before its children and the children by index. For SmallTree()
// that gives sample, floor, rail, sign, zone. The list holds plain pointers, valid only while the
// tree lives.
void Collect(const engine::SceneObject& object, std::vector<const engine::SceneObject*>& out) {
    out.push_back(&object);
    for (int i = 0; i < object.childCount(); ++i) Collect(*object.GetChild(i), out);
}

class BlockWriterTest : public SerializerTest {
  protected:
    // A null parent makes a top-level object. Each object gets layer 8, so the layer has to
    // survive the round trip for every one of them.
    engine::SceneObject& Child(engine::SceneObject* parent, const char* name) {
        engine::SceneObject& object = *engine::SceneObject::Create(name, parent);
        object.SetLayer(8);
        return object;
    }

    // Every kind of value the blocks carry, off its default: a turned, scaled floor with a
    // renderer, an inactive collider below it, a tagged bare object and a trigger zone.
    engine::SceneObject& SmallTree() {
        // The order of the Child() calls fixes the child indices and with them the stored paths:
        // sample is {-1}, floor {0}, rail {0, 0}, sign {0, 1} and zone {1}. The element test, the
        // expected error messages and the GetChild(0) calls below rely on this order.
        engine::SceneObject& root = Child(nullptr, "sample");
        engine::SceneObject& floor = Child(&root, "floor");
        floor.transform().SetLocalPosition({0, -0.5f, 15});
        // Thirty degrees about Y is the quaternion (0, sin 15°, 0, cos 15°), about 0 0.2588 0
        // 0.9659 in the order the rotation check prints.
        floor.transform().SetLocalRotation(glm::angleAxis(glm::radians(30.f), glm::vec3(0, 1, 0)));
        floor.transform().SetLocalScale({10, 1, 30});
        floor.AddComponent<engine::render::MeshFilter>().SetSharedMesh(
            ResourcesManager::Load<engine::render::Mesh>("Models/parts%Cube"));
        auto& renderer = floor.AddComponent<engine::render::MeshRenderer>();
        renderer.SetSharedMaterial(ResourcesManager::Load<engine::render::Material>("Materials/plain"));
        renderer.shadowCastingMode = engine::render::ShadowCastingMode::Off;
        renderer.receiveShadows = false;
        renderer.sortingOrder = 3;
        renderer.renderingLayerMask = 6;
        engine::SceneObject& rail = Child(&floor, "rail");
        auto& box = rail.AddComponent<engine::physics::BoxCollider>();
        box.SetCenter({0, 1, 0});
        box.SetSize({2, 3, 4});
        box.SetContactOffset(0.05f);
        // The one object switched off here, so the "active" check meets both values.
        rail.SetActive(false);
        Child(&floor, "sign").SetTag("Finish");
        engine::SceneObject& zone = Child(&root, "zone");
        zone.transform().SetLocalPosition({0, 10, 15});
        auto& trigger = zone.AddComponent<engine::physics::BoxCollider>();
        trigger.SetSize({24, 20, 30});
        trigger.SetTrigger(true);
        return root;
    }
};

TEST_F(BlockWriterTest, AWrittenTreeAssemblesWithEveryValueItHad) {
    engine::SceneObject& original = SmallTree();
    const auto written = BlockWriter::FromTree(original, {24, 20, 30, 0});
    const std::string text = BlockWriter::ToText(*written);

    // Through the file text, as the data manager reads it.
    SerializedBlockData data;
    engine::data::ReadJson(text, data, "sample.json");
    ASSERT_NO_THROW(data.Initialize());
    MaskedPoolsManager::EnsureInitialized();
    // Laid at z 200 while the original was never moved. The checks read local values only, so the
    // distance between the two trees makes no difference.
    PoolableBlock& block = PoolableBlock::Create({0, 0, 200}, data);
    EXPECT_EQ(block.size(), glm::vec4(24, 20, 30, 0));

    std::vector<const engine::SceneObject*> objects;
    Collect(original, objects);
    // Pins the size of the list, since the loop below would pass without comparing anything if it
    // were empty.
    ASSERT_EQ(objects.size(), 5u);
    for (const engine::SceneObject* object : objects) {
        // The path is taken in the original and followed in the copy, so objects are paired by
        // their place in the tree and not by name. Siblings that changed places therefore show up
        // as differing values.
        const std::vector<int> path =
            TransformHelper::GetChildPath(original.transform(), object->transform());
        const engine::SceneObject* copy = TransformHelper::GetChildObject(*block.root(), path);
        ASSERT_NE(copy, nullptr) << object->name();
        // Catches surplus objects in the copy, which following the original's paths alone would
        // never reach.
        EXPECT_EQ(copy->childCount(), object->childCount()) << object->name();
        for (const Check& check : Checks())
            EXPECT_EQ(check.read(*copy), check.read(*object)) << object->name() << ": " << check.what;
    }
    // Comes after the comparisons, because the copies belong to the block and go back to their
    // pools here.
    block.Dispose();
}

TEST_F(BlockWriterTest, ElementsComeInTreeOrderWithTheirMasks) {
    const auto written = BlockWriter::FromTree(SmallTree(), {0, 0, 30, 0});
    const std::vector<std::pair<std::vector<int>, std::string>> expected = {
        {{-1}, "\u0101"}, {{0}, "\u0107"}, {{0, 0}, "\u0109"}, {{0, 1}, "\u0101"}, {{1}, "\u0109"}};
    // Stops the test on a wrong count, because the loop indexes both lists by the same i.
    ASSERT_EQ(written->maskElementsData.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& element = written->maskElementsData[i];
        EXPECT_EQ(element.pathToRootTransform, expected[i].first) << i;
        EXPECT_EQ(element.componentsMaskStr, expected[i].second) << i;
        EXPECT_EQ(element.componentsInfo.front().componentName, "Transform") << "the transform comes first";
    }
    // The file carries the values as objects under their record keys, and its class name.
    const std::string text = BlockWriter::ToText(*written);
    EXPECT_NE(text.find("\"type\": \"Tavrin.Serialization.SerializedBlockData\""), std::string::npos);
    EXPECT_NE(text.find("\"sharedMaterialPath\": \"Materials/plain\""), std::string::npos);
    EXPECT_NE(text.find("\"sharedMeshPath\": \"Models/parts%Cube\""), std::string::npos);
    EXPECT_EQ(text.find("serializedJson"), std::string::npos);
}

TEST_F(BlockWriterTest, WhatCannotBeStoredFailsNamingTheObject) {
    struct Case {
        const char* what;
        // Makes one valid tree impossible to store; it receives the floor, child 0 of the root,
        // whose path [0] appears in the expected message.
        std::function<void(engine::SceneObject&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"a component outside the configured types",
         [](engine::SceneObject& floor) { floor.AddComponent<engine::physics::SphereCollider>(); },
         "object [0] \"floor\": component engine::physics::SphereCollider is not one of the configured "
         "serialization types"},
        {"a mesh made in code, with no path to store",
         [](engine::SceneObject& floor) {
             floor.GetComponent<engine::render::MeshFilter>()->SetSharedMesh(
                 engine::render::Mesh::Create("loose"));
         },
         "object [0] \"floor\": The Mesh was not loaded by resource path, so it cannot be stored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tree for each case, so the exception can only come from that case's own change.
        engine::SceneObject& root = SmallTree();
        c.spoil(*root.GetChild(0));
        try {
            BlockWriter::FromTree(root, {0, 0, 30, 0});
            // Records the failure and carries on. FAIL() would return from the test, skipping the
            // cleanup below and the remaining cases.
            ADD_FAILURE() << "stored";
        } catch (const std::exception& error) {
            // Compares the whole text, so any rewording of these messages has to be repeated in
            // the cases above.
            EXPECT_STREQ(error.what(), c.message);
        }
        engine::SceneObject::DestroyImmediate(&root);
    }
}

// The colliders the blocks of the fixture configuration do not carry, through their records alone.
TEST_F(BlockWriterTest, ColliderRecordsReadBackWhatTheyApply) {
    using engine::physics::CapsuleCollider;
    using engine::physics::SphereCollider;
    struct Case {
        const char* key;
        std::function<engine::Component&(engine::SceneObject&)> make;  // off every default
        // Adds the same component type with its defaults to the second object, so values that
        // match the original's must have come through the record.
        std::function<engine::Component&(engine::SceneObject&)> add;
        std::function<std::string(const engine::Component&)> read;
    };
    const Case cases[] = {
        {"SphereCollider",
         [](engine::SceneObject& o) -> engine::Component& {
             auto& c = o.AddComponent<SphereCollider>();
             c.SetCenter({1, 2, 3});
             c.SetRadius(4);
             c.SetTrigger(true);
             c.SetContactOffset(0.2f);
             c.SetEnabled(false);
             return c;
         },
         [](engine::SceneObject& o) -> engine::Component& { return o.AddComponent<SphereCollider>(); },
         [](const engine::Component& c) {
             // An unchecked downcast, valid because the loop hands read only the components that
             // make and add of the same case returned.
             const auto& s = static_cast<const SphereCollider&>(c);
             return Text(s.center()) + " r " + std::to_string(s.radius()) + " t " +
                    std::to_string(s.isTrigger()) + " o " + std::to_string(s.contactOffset()) + " e " +
                    std::to_string(s.enabled());
         }},
        {"CapsuleCollider",
         [](engine::SceneObject& o) -> engine::Component& {
             // Just the four values set here are read back for the capsule; trigger, contact
             // offset and enabled are exercised by the sphere case.
             auto& c = o.AddComponent<CapsuleCollider>();
             c.SetCenter({0, 1, 0});
             c.SetRadius(0.25f);
             c.SetHeight(3);
             c.SetDirection(2);
             return c;
         },
         [](engine::SceneObject& o) -> engine::Component& { return o.AddComponent<CapsuleCollider>(); },
         [](const engine::Component& c) {
             const auto& s = static_cast<const CapsuleCollider&>(c);
             return Text(s.center()) + " r " + std::to_string(s.radius()) + " h " +
                    std::to_string(s.height()) + " d " + std::to_string(s.direction());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        engine::SceneObject& from = Child(nullptr, "from");
        engine::SceneObject& to = Child(nullptr, "to");
        engine::Component& original = c.make(from);
        engine::Component& copy = c.add(to);
        auto written = Tavrin::Serialization::SerializersManager::Create(c.key);
        written->Serialize({&from, &original});
        // A second record, so the text is the only link between the two sides: a value missing
        // from WriteJson() cannot get through by staying in the first record.
        auto read = Tavrin::Serialization::SerializersManager::Create(c.key);
        read->ReadJson(written->WriteJson(), c.key);
        read->Deserialize({&to, &copy});
        EXPECT_EQ(c.read(copy), c.read(original));
        EXPECT_EQ(to.name(), "from") << "the records carry the object's name";
    }
}

// Records without an authoring side refuse rather than store their defaults for a live value.
TEST_F(BlockWriterTest, ARecordThatCannotReadAComponentBackRefuses) {
    engine::SceneObject& object = Child(nullptr, "lamp");
    auto& light = object.AddComponent<engine::render::Light>();
    auto record = Tavrin::Serialization::SerializersManager::Create("Light");
    // The component is of the type the record is for, so the refusal comes from the record being
    // unable to capture and not from a mismatch.
    EXPECT_THROW(record->Serialize({&object, &light}), Tavrin::Exception);
    auto box = Tavrin::Serialization::SerializersManager::Create("BoxCollider");
    // The box record can capture, as SmallTree() shows; here it is handed a light, and the wrong
    // type has to raise InvalidCast.
    EXPECT_THROW(box->Serialize({&object, &light}), Tavrin::Serialization::InvalidCast);
}

}  // namespace
