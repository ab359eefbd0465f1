#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/render/static_batch.h"
#include "render_fixture.h"

namespace engine::render::testing {
namespace {

class StaticBatchTest : public RenderFixture {
  protected:
    // Lit and bent under fog, as the race draws its blocks.
    static std::shared_ptr<Material> Block(glm::vec4 colour) {
        auto m = Flat(colour, ShaderKind::Lit);
        m->SetInt("_BendEnabled", 1);
        m->SetVector("_BendValue", {0, 0.01f, 0, 0});
        m->SetVector("_BendPosition", {0, 0, 4, 0});
        return m;
    }
    void SetUpScene() {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogEndDistance(30.f);
        RenderSettings::SetFogColor({0.6f, 0.7f, 0.9f, 1});
        MakeCamera({0, 2, -1}, {0.2f, 0.2f, 0.2f, 1}).transform().SetEulerAngles({20, 0, 0});
        SceneObject* sun = SceneObject::Create("sun");
        sun->transform().SetEulerAngles({50, 30, 0});
        sun->AddComponent<Light>();
    }
    // Pixels not of the camera's background.
    static int Covered(const Bitmap& b) {
        int covered = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (glm::ivec4(b.GetPixel(x, y)) != glm::ivec4(51, 51, 51, 255)) ++covered;
        return covered;
    }
    // Largest difference of any channel over the picture, in 1/255 steps.
    static int MaxDifference(const Bitmap& a, const Bitmap& b) {
        int worst = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const glm::ivec4 d = glm::abs(glm::ivec4(a.GetPixel(x, y)) - glm::ivec4(b.GetPixel(x, y)));
                worst = std::max({worst, d.r, d.g, d.b, d.a});
            }
        return worst;
    }
};

// Pieces turned, scaled, one mirrored, over two materials, below a turned and moved origin: merged
// they draw the picture their own renderers drew, with one draw per material.
TEST_F(StaticBatchTest, MergedPiecesDrawTheSamePixelsAsTheirOwnRenderersOneDrawPerMaterial) {
    SetUpScene();
    auto red = Block({0.9f, 0.3f, 0.3f, 1});
    auto blue = Block({0.3f, 0.4f, 0.9f, 1});
    SceneObject* origin = SceneObject::Create("origin");
    origin->transform().SetPosition({0.5f, -0.5f, 2});
    origin->transform().SetEulerAngles({0, 15, 0});
    struct Piece {
        PrimitiveType shape;
        glm::vec3 position, angles, scale;
        bool red;
    };
    const Piece table[] = {
        {PrimitiveType::Cube, {0, 0, 3}, {0, 0, 0}, {4, 0.5f, 8}, true},
        {PrimitiveType::Cube, {-2, 1, 6}, {0, 30, 10}, {1, 2, 1}, false},
        {PrimitiveType::Sphere, {1.5f, 1, 4}, {0, 0, 0}, {-1, 1, 1}, true},  // mirrored
        {PrimitiveType::Cylinder, {2, 1, 12}, {20, 0, 0}, {1, 3, 1}, false},
    };
    std::vector<MeshRenderer*> renderers;
    std::vector<StaticPiece> pieces;
    for (const Piece& p : table) {
        SceneObject& o = MakeShape(p.shape, {}, p.red ? red : blue);
        o.SetParent(origin, false);
        o.transform().SetLocalPosition(p.position);
        o.transform().SetLocalEulerAngles(p.angles);
        o.transform().SetLocalScale(p.scale);
        renderers.push_back(o.GetComponent<MeshRenderer>());
    }
    const Bitmap own = Frame();

    const glm::mat4 toOrigin = glm::inverse(origin->transform().localToWorld());
    for (MeshRenderer* r : renderers)
        pieces.push_back({r->GetComponent<MeshFilter>()->sharedMesh().get(), r->sharedMaterials(),
                          toOrigin * r->transform().localToWorld()});
    auto batch = StaticBatch::Merge(pieces, "merged");
    ASSERT_EQ(batch->materials.size(), 2u);
    EXPECT_EQ(batch->pieceCount, 4);
    for (MeshRenderer* r : renderers) r->SetEnabled(false);
    SceneObject::Create("batch")->AddComponent<StaticBatchRenderer>().Set(batch, &origin->transform());
    const Bitmap merged = Frame();
    EXPECT_EQ(RenderSystem::stats().drawCalls, 2);
    EXPECT_LE(MaxDifference(own, merged), 2);
    EXPECT_GT(Covered(merged), kSize * kSize / 4) << "the pieces fill a good part of the picture";
}

// The same mesh and material many times over is one instanced draw; a copy of the material, a
// property block or a mirroring scale each keep their own draw, and the picture stays the one
// drawn one by one.
TEST_F(StaticBatchTest, RepeatedMeshesDrawInstancedWithTheSamePixels) {
    SetUpScene();
    auto shared = Block({0.4f, 0.8f, 0.5f, 1});
    std::vector<SceneObject*> cubes;
    for (int i = 0; i < 12; ++i) {
        SceneObject& o =
            MakeShape(PrimitiveType::Cube, {(i % 4) * 1.5f - 2.25f, (i / 4) * 1.2f - 0.5f, 3.f + i}, shared);
        o.transform().SetEulerAngles({0, i * 20.f, 0});
        cubes.push_back(&o);
    }
    cubes[5]->transform().SetLocalScale({-1, 1, 1});
    MaterialPropertyBlock tint;
    tint.SetColor("_BaseColor", {1, 0.2f, 0.2f, 1});
    cubes[7]->GetComponent<MeshRenderer>()->SetPropertyBlock(tint);
    const Bitmap instanced = Frame();
    // Ten plain cubes in one draw, the mirrored one and the tinted one on their own.
    EXPECT_EQ(RenderSystem::stats().drawCalls, 3);

    for (SceneObject* o : cubes) {
        auto* r = o->GetComponent<MeshRenderer>();
        r->SetSharedMaterial(shared->Clone());
    }
    const Bitmap single = Frame();
    EXPECT_EQ(RenderSystem::stats().drawCalls, 12);
    EXPECT_LE(MaxDifference(instanced, single), 1);
}

}  // namespace
}  // namespace engine::render::testing

namespace engine::render::testing {
namespace {

using ShaderVariantTest = RenderFixture;

// The alpha test lives in a program of its own: with the keyword, fragments under the cutoff are
// dropped and the one behind shows; without it they draw as any opaque fragment.
TEST_F(ShaderVariantTest, TheAlphaTestDropsFragmentsUnderTheCutoffOnlyWithItsKeyword) {
    MakeCamera();
    MakeShape(PrimitiveType::Cube, {0, 0, 8}, Flat({0, 0, 1, 1}));
    auto faint = Flat({1, 0, 0, 0.3f});
    faint->SetFloat("_Cutoff", 0.5f);
    MakeShape(PrimitiveType::Cube, {0, 0, 4}, faint);
    EXPECT_TRUE(Near(Centre(Frame()), glm::vec4(1, 0, 0, 0.3f)));
    faint->EnableKeyword("_ALPHATEST_ON");
    EXPECT_TRUE(Near(Centre(Frame()), glm::vec4(0, 0, 1, 1))) << "the far cube shows through";
}

}  // namespace
}  // namespace engine::render::testing
