/*
 * Checks how a renderer holds its materials and property blocks, and what a material starts out
 * with. The fixture puts one object with two shared materials into a world, and its tests then go
 * through the renderer's slots. Asking for a slot's own material swaps a copy into that slot, so
 * reads of the shared material after it see the copy. The last test needs no fixture, since it
 * builds its materials directly.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"

namespace engine::render {
namespace {

class RendererMaterials : public ::testing::Test {
  protected:
    void SetUp() override {
        shared[0] = Material::Create(ShaderKind::Lit, "track");
        shared[1] = Material::Create(ShaderKind::Lit, "rim");
        SceneObject* o = SceneObject::Create("block");
        renderer = &o->AddComponent<MeshRenderer>();
        renderer->SetSharedMaterials({shared[0], shared[1]});
    }
    // Constructed with the fixture, so a world already exists when SetUp creates the block.
    World world;
    std::shared_ptr<Material> shared[2];
    MeshRenderer* renderer = nullptr;
};

TEST_F(RendererMaterials, OwnCopyIsMadeOnceAndLeavesTheSharedMaterialAlone) {
    Material* own = renderer->material();
    ASSERT_NE(own, shared[0].get());
    EXPECT_EQ(own->name(), "track (Instance)");
    own->SetColor({1, 0, 0, 1});
    EXPECT_EQ(shared[0]->color(), glm::vec4(1.f));
    EXPECT_EQ(renderer->material(), own) << "the second call gives the same copy";
    EXPECT_EQ(renderer->sharedMaterial().get(), own) << "the copy now sits in the slot";
    EXPECT_EQ(renderer->sharedMaterials()[1], shared[1]) << "other slots stay shared until asked";

    // Putting the original back replaces the red copy in slot 0, so the next material() call has
    // to copy again and starts from white.
    renderer->SetSharedMaterial(shared[0]);
    EXPECT_EQ(renderer->material()->color(), glm::vec4(1.f)) << "a new shared material gets a fresh copy";
}

TEST_F(RendererMaterials, MaterialsCopiesEverySlotAndMissingSlotsGiveNothing) {
    auto copies = renderer->materials();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[1], shared[1]);
    EXPECT_EQ(renderer->GetMaterial(2), nullptr);
    EXPECT_EQ(renderer->GetMaterial(-1), nullptr);
}

TEST_F(RendererMaterials, PropertyBlocksAreKeptPerSlotAndClearedByAnEmptyBlock) {
    MaterialPropertyBlock block;
    block.SetColor("_FinalColor", {0, 0, 0, 0.5f});
    renderer->SetPropertyBlock(block, 1);
    // Without an index the question is about the renderer as a whole, which a block on slot 1 does
    // not answer.
    EXPECT_FALSE(renderer->HasPropertyBlock());
    EXPECT_FALSE(renderer->HasPropertyBlock(0));
    ASSERT_TRUE(renderer->HasPropertyBlock(1));
    MaterialPropertyBlock read;
    renderer->GetPropertyBlock(read, 1);
    EXPECT_EQ(read.GetColor("_FinalColor"), glm::vec4(0, 0, 0, 0.5f));
    // read still holds slot 1's colour here, so the empty result shows that asking for a missing
    // slot clears the caller's block.
    renderer->GetPropertyBlock(read, 5);
    EXPECT_TRUE(read.isEmpty());

    renderer->SetPropertyBlock(MaterialPropertyBlock(), 1);
    EXPECT_FALSE(renderer->HasPropertyBlock(1));
}

TEST(MaterialDefaults, EveryShaderPropertyHasAValueAndTheQueueFollowsTheKind) {
    Material lit(ShaderKind::Lit), fade(ShaderKind::Transparent);
    EXPECT_EQ(lit.color(), glm::vec4(1.f));
    EXPECT_EQ(lit.GetVector("_FinalColor"), glm::vec4(1, 1, 1, 0));
    EXPECT_EQ(lit.GetInt("_BendEnabled"), 0);
    EXPECT_FALSE(lit.transparent());
    EXPECT_TRUE(fade.transparent());
    lit.SetShader(ShaderKind::Sprite);
    EXPECT_EQ(lit.renderQueue(), 3000);
    lit.EnableKeyword("_ALPHATEST_ON");
    // Keywords are a set, not a count: enabled twice, one disable is enough to remove it.
    lit.EnableKeyword("_ALPHATEST_ON");
    EXPECT_EQ(lit.keywords().size(), 1u);
    lit.DisableKeyword("_ALPHATEST_ON");
    EXPECT_FALSE(lit.IsKeywordEnabled("_ALPHATEST_ON"));
}

}  // namespace
}  // namespace engine::render
