#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/physics/collider.h"
#include "framework/entities/i_poolable.h"
#include "framework/entities/node.h"
#include "framework/entities/probe_node.h"
#include "framework/managers/pools_manager.h"
#include "serializer/components_mask.h"
#include "serializer/poolable_block.h"
#include "serializer_fixture.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::Managers::PoolsManager;
using Tavrin::Serialization::ComponentsMask;
using Tavrin::Serialization::PoolableBlock;
using Tavrin::Serialization::SerializedBlockData;

// A pooled entity with a box of its own, and an entity that lives on bare objects and counts what
// the block does to it.
struct Crate : Tavrin::Entities::Node, Tavrin::Entities::IPoolable {};
struct Lamp : tavrin::test::ProbeNode {};

// A folder of its own: the fixtures' shapes and a configuration whose types take the two entities
// too (after the fixtures' four, so the stored masks keep their meaning).
class BlockEntitiesTest : public ::testing::Test {
  protected:
    static fs::path Folder() {
        const fs::path folder =
            fs::temp_directory_path() / ("tavrin-block-entities-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "Settings");
        fs::copy(std::string(TAVRIN_TEST_FIXTURES) + "/../serializer/fixtures/Models", folder / "Models");
        if (!Tavrin::Templates::ComponentTypes::Find("Tavrin.Entities.Node"))
            Tavrin::Templates::ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        Tavrin::Templates::ComponentTypes::Register<Crate, Tavrin::Entities::Node>("Game.Crate");
        Tavrin::Templates::ComponentTypes::Register<Lamp, Tavrin::Entities::Node>("Game.Lamp");
        // The masks: bare roots (Transform) and lamps (Transform, Lamp).
        std::ofstream(folder / "Settings/config.serialization.json") << R"({
  "type": "Tavrin.Serialization.SerializationRuntimeConfig",
  "serializationTypes": ["engine.Transform", "engine.render.MeshFilter", "engine.render.MeshRenderer",
                         "engine.physics.BoxCollider", "Game.Crate", "Game.Lamp"],
  "componentMasksData": [{"mask": "\u0101", "startElementsCount": 2}, {"mask": "\u0121", "startElementsCount": 2}]})";
        return folder;
    }
    void SetUp() override {
        PoolsManager::RegisterTemplate(
            {"Game.Crate", [] {
                 engine::SceneObject* object = engine::SceneObject::Create("crate");
                 object->SetActive(false);
                 object->AddComponent<engine::physics::BoxCollider>();
                 return static_cast<Tavrin::Entities::Node*>(&object->AddComponent<Crate>());
             }});
    }
    void TearDown() override { fs::remove_all(folder); }

    static std::string Mask(std::initializer_list<std::type_index> types) {
        return ComponentsMask(types).ToString();
    }

    // A block of a root and, below it, one crate whose stored values would resize its box, and two
    // lamps on bare objects, the first stored active and the second inactive.
    std::shared_ptr<SerializedBlockData> Block(bool crateValuesSaved) {
        const std::string crateMask =
            Mask({typeid(engine::Transform), typeid(engine::physics::BoxCollider), typeid(Crate)});
        auto lamp = [](int index, bool active) {
            return R"({"pathToRootTransform": [)" + std::to_string(index) + R"(], "componentsMaskStr": ")" +
                   Mask({typeid(engine::Transform), typeid(Lamp)}) + R"(", "componentsInfo": [
              {"componentName": "Transform", "fullComponentName": "engine.Transform",
               "values": {"name": "lamp", "isEnabled": )" +
                   (active ? "true" : "false") + "}}]}";
        };
        const std::string text =
            R"({"maskElementsData": [
            {"pathToRootTransform": [-1], "componentsMaskStr": ")" +
            Mask({typeid(engine::Transform)}) +
            R"(", "componentsInfo": [
              {"componentName": "Transform", "fullComponentName": "engine.Transform", "values": {"name": "yard"}}]},
            )" +
            lamp(1, true) + ", " + lamp(2, false) + R"(],
          "poolableElementsData": [{"pathToRootTransform": [0], "typeName": "Game.Crate",
            "transformData": {"name": "crate.a", "localPosition": [1, 0, 2]},
            "isValuesSaved": )" +
            (crateValuesSaved ? "true" : "false") +
            R"(, "mainElementsValues": [{"pathToRootTransform": [-1], "componentsMaskStr": ")" + crateMask +
            R"(", "componentsInfo": [
              {"componentName": "BoxCollider", "fullComponentName": "engine.physics.BoxCollider",
               "values": {"size": [2, 3, 4]}}]}]}]})";
        auto data = std::make_shared<SerializedBlockData>();
        engine::data::ReadJson(text, *data);
        data->Initialize();
        return data;
    }

    fs::path folder = Folder();
    SerializerWorld scene{folder.string()};
};

// Only an element with its values saved has them written into its entity; otherwise the entity
// gets its placement and keeps what the pool left.
TEST_F(BlockEntitiesTest, AnEntityTakesItsStoredValuesOnlyWhenTheyAreSaved) {
    struct Case {
        bool valuesSaved;
        glm::vec3 box;
    };
    for (const Case& c : {Case{false, {1, 1, 1}}, Case{true, {2, 3, 4}}, Case{false, {2, 3, 4}}}) {
        SCOPED_TRACE(c.valuesSaved);
        PoolableBlock& block = PoolableBlock::Create({0, 0, 10}, *Block(c.valuesSaved));
        ASSERT_EQ(block.nodePoolElements().size(), 1u);
        Tavrin::Entities::Node& crate = *block.nodePoolElements()[0];
        EXPECT_EQ(crate.object().name(), "crate.a") << "the placement comes either way";
        EXPECT_EQ(crate.transform().localPosition(), glm::vec3(1, 0, 2));
        EXPECT_EQ(crate.GetComponent<engine::physics::BoxCollider>()->size(), c.box)
            << "the last case lays the crate the second one resized";
        block.Dispose();
    }
}

// An entity on a bare object that its stored record leaves inactive is neither created nor
// subscribed when the block is laid, and still goes through the block's taking apart.
TEST_F(BlockEntitiesTest, AnEntityOnAnInactiveBareObjectWaitsAndIsStillTakenApart) {
    PoolableBlock& block = PoolableBlock::Create({0, 0, 10}, *Block(false));
    Lamp* lit = block.root()->object().GetChild(1)->GetComponent<Lamp>();
    Lamp* dark = block.root()->object().GetChild(2)->GetComponent<Lamp>();
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(lit->isCreated());
    EXPECT_EQ(lit->subscribed, 1);
    EXPECT_FALSE(dark->object().activeSelf());
    EXPECT_FALSE(dark->isCreated());
    EXPECT_EQ(dark->created, 0);
    EXPECT_EQ(dark->subscribed, 0);
    block.Dispose();
    EXPECT_FALSE(lit->isCreated());
    EXPECT_EQ(lit->disposed, 1);
    EXPECT_EQ(lit->unsubscribed, 1);
    EXPECT_EQ(dark->unsubscribed, 1) << "taken apart like the one laid";
    EXPECT_EQ(dark->created, 0);
}

}  // namespace
