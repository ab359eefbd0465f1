/*
 * Checks the pieces that turn stored block data into objects: the order of elements, the index
 * paths that place them below a root, the text form of component masks and the writing of values
 * by slot. Sorting and the pool count override work on plain data, so they run as bare tests. The
 * others use SerializerTest, because scene objects need a world and masks take their bits from the
 * loaded configuration.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "serializer/components_controller.h"
#include "serializer/serialized_block_data.h"
#include "serializer/transform_helper.h"
#include "serializer_fixture.h"

namespace {

using Tavrin::Serialization::ComponentData;
using Tavrin::Serialization::ComponentsController;
using Tavrin::Serialization::ComponentsMask;
using Tavrin::Serialization::MaskElementData;
using Tavrin::Serialization::SerializedBlockData;
using Tavrin::Serialization::SortElements;
using Tavrin::Serialization::TransformHelper;

std::vector<MaskElementData> Elements(const std::vector<std::vector<int>>& paths) {
    std::vector<MaskElementData> out;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        MaskElementData e;
        e.pathToRootTransform = paths[i];
        e.componentsMaskStr = std::to_string(i);  // marks the stored position
        out.push_back(e);
    }
    return out;
}

TEST(ElementOrder, SortsByDepthThenLastIndexKeepingEqualKeysInOrder) {
    struct Case {
        std::vector<std::vector<int>> paths;
        std::vector<std::vector<int>> sorted;
        std::vector<std::string> order;
    };
    // In the first case the one-step paths come before the two-step ones and sort by their index:
    // -1, 0, 1. Two-step paths then compare by last number alone, so {1, 0} goes before {0, 3}
    // although its parent index is larger. In the second case both keys are depth 2, last index 2,
    // so the stored order stands.
    const Case cases[] = {
        {{{1}, {0, 3}, {0}, {-1}, {1, 0}}, {{-1}, {0}, {1}, {1, 0}, {0, 3}}, {"3", "2", "0", "4", "1"}},
        {{{1, 2}, {0, 2}}, {{1, 2}, {0, 2}}, {"0", "1"}},
        {{{2}, {}, {1}}, {{2}, {}, {1}}, {"0", "1", "2"}},  // no path: a barrier that never moves
    };
    for (const Case& c : cases) {
        std::vector<MaskElementData> elements = Elements(c.paths);
        SortElements(elements);
        std::vector<std::vector<int>> paths;
        std::vector<std::string> order;
        for (const auto& e : elements) {
            paths.push_back(e.pathToRootTransform);
            order.push_back(e.componentsMaskStr);
        }
        // The tags show that whole records moved and not just their paths: "3" comes first because
        // {-1} was stored fourth.
        EXPECT_EQ(paths, c.sorted);
        EXPECT_EQ(order, c.order);
    }
}

using TransformHelperTest = SerializerTest;

// A path lists child indices from the root down; {-1} stands for the root itself and an empty path
// for no object. With a and b as children 0 and 1, {1, 0} goes to b and then to its first child,
// b0.
TEST_F(TransformHelperTest, ResolvesPathsBelowTheRoot) {
    engine::SceneObject* root = engine::SceneObject::Create("root");
    engine::SceneObject* a = engine::SceneObject::Create("a", root);
    engine::SceneObject* b = engine::SceneObject::Create("b", root);
    engine::SceneObject* b0 = engine::SceneObject::Create("b0", b);
    engine::Transform& t = root->transform();
    EXPECT_EQ(TransformHelper::GetChild<engine::SceneObject>(t, std::vector<int>{-1}), root);
    EXPECT_EQ(TransformHelper::GetChild<engine::SceneObject>(t, std::vector<int>{}), nullptr);
    EXPECT_EQ(TransformHelper::GetChild<engine::SceneObject>(t, std::vector<int>{1, 0}), b0);
    EXPECT_EQ(TransformHelper::GetChild<engine::Transform>(t, std::vector<int>{0}), &a->transform());
    // A missing component gives null, while an index past the last child throws: the root has
    // children 0 and 1, so 2 is the first one out of range.
    EXPECT_EQ(TransformHelper::GetChild<engine::render::MeshRenderer>(t, std::vector<int>{-1}), nullptr);
    EXPECT_THROW(TransformHelper::GetChild<engine::SceneObject>(t, std::vector<int>{2}), std::out_of_range);
    EXPECT_EQ(TransformHelper::GetChildPath(t, b0->transform()), (std::vector<int>{1, 0}));
    EXPECT_EQ(TransformHelper::GetChildPath(t, t), (std::vector<int>{-1}));

    // RestoreHierarchy takes the last number as the sibling index and those before it as the path
    // to the parent: {1, 1} puts the object under b, after b0.
    engine::SceneObject* moved = engine::SceneObject::Create("moved");
    TransformHelper::RestoreHierarchy(t, moved->transform(), std::vector<int>{1, 1});
    EXPECT_EQ(moved->parent(), b);
    EXPECT_EQ(moved->siblingIndex(), 1);
}

// Settings are matched by mask text, and a mask may be listed twice: both of its entries go to 30,
// from 4 and 8, while the mask the settings don't mention keeps its 2.
TEST(PoolSettingsOverride, EveryEntryOfTheMaskTakesTheCount) {
    Tavrin::Serialization::SerializationRuntimeConfig config;
    config.componentMasksData = {{"\u0101", 4}, {"\u0107", 2}, {"\u0101", 8}};
    Tavrin::Serialization::SerializationPoolSettings settings;
    settings.poolSettings = {{"\u0101", 30}};
    config.OverridePoolData(settings);
    EXPECT_EQ(config.componentMasksData[0].startElementsCount, 30);
    EXPECT_EQ(config.componentMasksData[1].startElementsCount, 2);
    EXPECT_EQ(config.componentMasksData[2].startElementsCount, 30);
}

using MaskTest = SerializerTest;

TEST_F(MaskTest, TextFormRoundTripsAndDropsOnlyTrailingZeroBytes) {
    EXPECT_EQ(ComponentsMask::BytesInMask(), 1);
    ComponentsMask mask;
    EXPECT_EQ(mask.ToString(), "");
    mask.Add(typeid(engine::physics::BoxCollider));  // type 3
    // Each byte is written as the character U+0100 plus its value: type 3 sets bit 3, value 8,
    // which gives U+0108.
    EXPECT_EQ(mask.ToString(), "\u0108");
    EXPECT_EQ(ComponentsMask(mask.ToString()).ToString(), "\u0108");
    EXPECT_TRUE(ComponentsMask("\u0108").IsContaining(typeid(engine::physics::BoxCollider)));
    EXPECT_EQ(ComponentsMask("\u0108\u0101").ToString(), "\u0108") << "cut to the mask's byte count";
    EXPECT_THROW(mask.Add(typeid(engine::render::Light)), Tavrin::Exception);
}

// A trailing zero byte adds no types but makes a different text, and pools are looked up by that
// text, so preparing must refuse the longer form.
TEST_F(MaskTest, PreparingRejectsANonCanonicalMaskAndNamesTheElement) {
    auto block =
        std::dynamic_pointer_cast<SerializedBlockData>(Tavrin::DataAssets::Load("Data/Blocks/straight"));
    ASSERT_NE(block, nullptr);
    SerializedBlockData copy = *block;
    copy.maskElementsData[2].componentsMaskStr += "\u0100";  // a trailing zero byte
    try {
        copy.Initialize();
        FAIL() << "expected an error";
    } catch (const Tavrin::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("Data/Blocks/straight"), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find("element [0]"), std::string::npos) << error.what();
    }
}

using ControllerTest = SerializerTest;

// Values are written by slot: a slot the object lacks, on either side of its table, fails naming
// the component and writes nothing.
TEST_F(ControllerTest, ValuesForASlotTheObjectLacksFailNamingTheComponent) {
    // One type in the mask gives a table of one slot, so 0 is valid and -1 and 1 lie just outside
    // it on either side.
    ComponentsMask mask;
    mask.Add(typeid(engine::physics::BoxCollider));
    engine::SceneObject& object = *engine::SceneObject::Create("piece");
    ComponentsController controller(mask, object);
    ASSERT_EQ(controller.componentCount(), 1);
    auto& box = *object.GetComponent<engine::physics::BoxCollider>();

    const struct Case {
        int slot;
        bool lands;
    } cases[] = {{-1, false}, {1, false}, {0, true}};
    // The landing case runs last: the failing ones check that the box still has its starting size
    // of 1, which a successful write changes.
    for (const Case& c : cases) {
        SCOPED_TRACE("slot " + std::to_string(c.slot));
        MaskElementData data;
        data.componentsMaskStr = mask.ToString();
        ComponentData& component = data.componentsInfo.emplace_back();
        component.componentName = "BoxCollider";
        component.fullComponentName = "engine.physics.BoxCollider";
        component.SetValuesText(R"({"size": [2, 3, 4]})");
        component.Initialize();
        component.slot = c.slot;
        if (c.lands) {
            controller.SetValues(data);
            EXPECT_EQ(box.size(), glm::vec3(2, 3, 4));
            continue;
        }
        try {
            controller.SetValues(data);
            ADD_FAILURE() << "expected an error";
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find("'BoxCollider'"), std::string::npos) << error.what();
        }
        EXPECT_EQ(box.size(), glm::vec3(1));
    }
}

}  // namespace
