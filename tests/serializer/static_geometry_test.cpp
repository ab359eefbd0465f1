#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/static_batch.h"
#include "framework/managers/pools_manager.h"
#include "framework/pools/pool.h"
#include "serializer/poolable_block.h"
#include "serializer/static_geometry.h"
#include "serializer_fixture.h"
#include "support/allocation_counter.h"

namespace {

using engine::SceneObject;
using engine::render::Material;
using engine::render::MeshRenderer;
using Tavrin::Serialization::IsStaticPiece;
using Tavrin::Serialization::PoolableBlock;
using Tavrin::Serialization::SerializedBlockData;

// Something with behaviour of its own.
class Spinner : public engine::Component {};

class StaticGeometryTest : public SerializerTest {};

// What may be merged: only what can never move, change or be drawn out of order by itself.
TEST_F(StaticGeometryTest, OnlyPiecesThatNeverMoveOrChangeAloneAreStatic) {
    struct Case {
        const char* what;
        std::function<void(SceneObject& root, SceneObject& piece)> change;
        bool isStatic;
    };
    const Case cases[] = {
        {"a mesh with a collider",
         [](SceneObject&, SceneObject& p) { p.AddComponent<engine::physics::BoxCollider>(); }, true},
        {"a kinematic body, which can turn dynamic",
         [](SceneObject&, SceneObject& p) {
             p.AddComponent<engine::physics::RigidBody>().SetKinematic(true);
         },
         false},
        {"a body above it",
         [](SceneObject& r, SceneObject&) { r.AddComponent<engine::physics::RigidBody>(); }, false},
        {"a behaviour", [](SceneObject&, SceneObject& p) { p.AddComponent<Spinner>(); }, false},
        {"a piece switched off", [](SceneObject&, SceneObject& p) { p.SetActive(false); }, false},
        {"a root switched off", [](SceneObject& r, SceneObject&) { r.SetActive(false); }, false},
        {"a disabled renderer",
         [](SceneObject&, SceneObject& p) { p.GetComponent<MeshRenderer>()->SetEnabled(false); }, false},
        {"a property block",
         [](SceneObject&, SceneObject& p) {
             engine::render::MaterialPropertyBlock tint;
             tint.SetColor("_BaseColor", {1, 0, 0, 1});
             p.GetComponent<MeshRenderer>()->SetPropertyBlock(tint);
         },
         false},
        {"a transparent material",
         [](SceneObject&, SceneObject& p) {
             auto fade = Material::Create(engine::render::ShaderKind::Transparent);
             fade->SetRenderQueue(3000);
             p.GetComponent<MeshRenderer>()->SetSharedMaterial(fade);
         },
         false},
    };
    for (const Case& c : cases) {
        SceneObject* root = SceneObject::Create("root");
        SceneObject* piece = SceneObject::Create("piece", root);
        piece->AddComponent<engine::render::MeshFilter>(
            engine::render::GetPrimitiveMesh(engine::render::PrimitiveType::Cube));
        piece->AddComponent<MeshRenderer>(Material::Create(engine::render::ShaderKind::Lit));
        c.change(*root, *piece);
        EXPECT_EQ(IsStaticPiece(*piece, root->transform()), c.isStatic) << c.what;
    }
}

// The fixture's two pieces share a material (one of them mirrored): laid, the block draws them
// merged and their own renderers rest; every lay shares the record's one batch and, warm,
// allocates nothing; taken apart, the pieces draw themselves again.
TEST_F(StaticGeometryTest, ALaidBlockDrawsItsSharedMaterialPiecesMergedAndGivesThemBack) {
    auto data = std::dynamic_pointer_cast<SerializedBlockData>(Tavrin::DataAssets::Load("Data/Blocks/pair"));
    data->Initialize();
    Tavrin::Managers::MaskedPoolsManager::EnsureInitialized();
    PoolableBlock& block = PoolableBlock::Create({0, 0, 40}, *data);
    ASSERT_NE(block.staticRenderer(), nullptr);
    const engine::render::StaticBatch* batch = block.staticRenderer()->batch();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->pieceCount, 2);
    EXPECT_EQ(batch->materials.size(), 1u);
    std::vector<MeshRenderer*> own;
    for (std::size_t i = 1; i < block.maskPoolControllers().size(); ++i)
        own.push_back(block.maskPoolControllers()[i]->gameObject().GetComponent<MeshRenderer>());
    ASSERT_EQ(own.size(), 2u);
    for (MeshRenderer* r : own) EXPECT_FALSE(r->enabled());
    // A mirrored piece keeps its triangles facing out: wound the other way.
    const auto indices = batch->mesh->indices();
    EXPECT_EQ(std::vector<std::uint32_t>(indices.begin(), indices.end()),
              (std::vector<std::uint32_t>{0, 1, 2, 3, 5, 4}));

    block.Dispose();
    for (MeshRenderer* r : own) EXPECT_TRUE(r->enabled());
    EXPECT_EQ(block.staticRenderer()->batch(), nullptr);

    Frame();
    PoolableBlock::Create({0, 0, 60}, *data).Dispose();
    Frame();
    const std::size_t before = tavrin::test::AllocationCount();
    PoolableBlock& again = PoolableBlock::Create({0, 0, 80}, *data);
    EXPECT_EQ(again.staticRenderer()->batch(), batch) << "built once per record";
    again.Dispose();
    Frame();
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);

    // Prepared again for the next race with the same meshes and materials, the first lay keeps
    // the merge and allocates nothing.
    data->Initialize();
    Frame();
    const std::size_t preparedAgain = tavrin::test::AllocationCount();
    PoolableBlock& fresh = PoolableBlock::Create({0, 0, 100}, *data);
    EXPECT_EQ(fresh.staticRenderer()->batch(), batch);
    EXPECT_EQ(tavrin::test::AllocationCount() - preparedAgain, 0u);
    fresh.Dispose();
}

// A record merged while the race is set up: its first lay, wherever and however turned, keeps
// that merge instead of building it again, and the merging took nothing out of the pools for good.
TEST_F(StaticGeometryTest, ARecordMergedBeforeItsFirstLayKeepsThatMergeWhereverItIsLaid) {
    auto data = std::dynamic_pointer_cast<SerializedBlockData>(Tavrin::DataAssets::Load("Data/Blocks/pair"));
    data->Initialize();
    Tavrin::Managers::MaskedPoolsManager::EnsureInitialized();
    PoolableBlock::PrepareStaticGeometry(*data);
    const auto prepared = data->staticGeometry;
    ASSERT_NE(prepared, nullptr);
    ASSERT_NE(prepared->batch, nullptr);
    EXPECT_EQ(prepared->batch->pieceCount, 2);
    EXPECT_TRUE(Tavrin::Managers::PoolsManager::GetPool<PoolableBlock>().GetActiveElements().empty());
    PoolableBlock::PrepareStaticGeometry(*data);
    EXPECT_EQ(data->staticGeometry, prepared) << "merged once";

    // Kept, not built again: far out and turned, the pieces' places in the block are the same.
    PoolableBlock& laid = PoolableBlock::Create({3.3f, -1.7f, 1552.9f}, {0.f, 37.f, 0.f}, *data);
    EXPECT_EQ(data->staticGeometry, prepared);
    ASSERT_NE(laid.staticRenderer(), nullptr);
    EXPECT_EQ(laid.staticRenderer()->batch(), prepared->batch.get());
    laid.Dispose();
}

// A merge is kept only while the block would merge to the same: a material loaded anew (or a
// piece moved) makes a fresh batch, and going back finds the kept one again.
TEST_F(StaticGeometryTest, AMergeIsKeptOnlyWhileItsPiecesMeshesMaterialsAndPlacesStay) {
    using Tavrin::Serialization::BlockStaticGeometry;
    auto data = std::dynamic_pointer_cast<SerializedBlockData>(Tavrin::DataAssets::Load("Data/Blocks/pair"));
    data->Initialize();
    Tavrin::Managers::MaskedPoolsManager::EnsureInitialized();
    PoolableBlock& block = PoolableBlock::Create({0, 0, 40}, *data);
    const auto kept = data->staticGeometry;
    ASSERT_NE(kept, nullptr);
    ASSERT_NE(kept->batch, nullptr);
    const auto& controllers = block.maskPoolControllers();
    std::vector<MeshRenderer*> own;
    for (std::size_t i = 1; i < controllers.size(); ++i) {
        own.push_back(controllers[i]->gameObject().GetComponent<MeshRenderer>());
        own.back()->SetEnabled(true);  // as they are when the block is laid
    }
    ASSERT_EQ(own.size(), 2u);
    const std::shared_ptr<Material> original = own[0]->sharedMaterial();
    EXPECT_EQ(BlockStaticGeometry::Build(controllers, "pair", kept), kept) << "unchanged";

    const std::shared_ptr<Material> reloaded = original->Clone();
    for (MeshRenderer* r : own) r->SetSharedMaterial(reloaded);
    const auto remade = BlockStaticGeometry::Build(controllers, "pair", kept);
    EXPECT_NE(remade, kept);
    ASSERT_NE(remade->batch, nullptr);
    EXPECT_EQ(remade->batch->materials.at(0), reloaded);

    for (MeshRenderer* r : own) r->SetSharedMaterial(original);
    engine::Transform& moved = controllers[1]->transform();
    const glm::vec3 place = moved.localPosition();
    moved.SetLocalPosition(place + glm::vec3(0.f, 1.f, 0.f));
    EXPECT_NE(BlockStaticGeometry::Build(controllers, "pair", kept), kept) << "a piece moved";
    moved.SetLocalPosition(place);
    EXPECT_EQ(BlockStaticGeometry::Build(controllers, "pair", kept), kept) << "back as it was";
    block.Dispose();
}

}  // namespace
