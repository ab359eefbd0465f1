/*
 * Tests skinning from bone transforms to pixels, using a small two-bone bar. Bending or moving the
 * bones changes their transforms, UpdateSkin turns these into skin matrices, and the matrices are
 * then applied to the vertices on the CPU or used for a drawn frame. The CPU tests compare
 * positions, bounding boxes and allocation counts, while the render tests read back pixels and
 * draw counts. A world has to exist before a bar is built, and the skin has to be updated after a
 * pose changes before its matrices are read.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "render_fixture.h"
#include "support/allocation_counter.h"

#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/skinning.h"

namespace engine::render::testing {
namespace {

// A bar two units tall on two bones: "Lower" at the origin and "Upper" at the knee (0, 1, 0).
// Rows of two vertices (x = ±0.25) at y = 0 and 1 follow the lower bone, y = 1.5 is shared half
// and half, y = 2 follows the upper bone. Both windings, so it shows from either side.
struct Bar {
    SceneObject* root = nullptr;
    SceneObject* lower = nullptr;
    SceneObject* upper = nullptr;
    SkinnedMeshRenderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;

    static constexpr float kRows[] = {0.f, 1.f, 1.5f, 2.f};

    // Builds the bar straight, so the bind poses record the unbent bones. A null material leaves
    // the renderer's material as it was.
    explicit Bar(std::shared_ptr<Material> material = nullptr) {
        root = SceneObject::Create("rig");
        lower = SceneObject::Create("Lower");
        lower->SetParent(root, false);
        upper = SceneObject::Create("Upper");
        upper->SetParent(lower, false);
        upper->transform().SetLocalPosition({0, 1, 0});

        std::vector<Vertex> vertices;
        std::vector<BoneWeights> weights;
        for (float y : kRows)
            for (float x : {-0.25f, 0.25f}) {
                vertices.push_back({{x, y, 0}, {0, 0, -1}, {0, 0}, {1, 1, 1, 1}});
                // The rows at y = 0 and 1 keep the default entry, which has to mean full weight on
                // bone 0, the lower one.
                BoneWeights w;
                if (y == 1.5f)
                    w = {{0, 1, 0, 0}, {0.5f, 0.5f, 0, 0}};
                else if (y == 2.f)
                    w = {{1, 0, 0, 0}, {1, 0, 0, 0}};
                weights.push_back(w);
            }
        std::vector<std::uint32_t> indices;
        for (std::uint32_t row = 0; row + 1 < std::size(kRows); ++row) {
            // a and b are the left and right ends of this row, c and d those of the next. Row 1
            // gives 2, 3, 4, 5. The first six indices make two triangles, the last six the same
            // two with reversed winding.
            const std::uint32_t a = row * 2, b = a + 1, c = a + 2, d = a + 3;
            for (std::uint32_t i : {a, c, d, a, d, b, a, d, c, a, b, d}) indices.push_back(i);
        }
        mesh = Mesh::Create("Bar");
        mesh->Set(std::move(vertices), std::move(indices));
        const glm::mat4 at = root->transform().localToWorld();
        // The order of the poses and names sets the bone numbers that the weights use: 0 is Lower,
        // 1 is Upper. Swapping one list without the other would bind vertices to the wrong bone.
        EXPECT_TRUE(mesh->SetSkin(std::move(weights),
                                  {BindPose(at, lower->transform().localToWorld()),
                                   BindPose(at, upper->transform().localToWorld())},
                                  {"Lower", "Upper"}));

        renderer = &root->AddComponent<SkinnedMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        if (material) renderer->SetSharedMaterial(std::move(material));
        EXPECT_EQ(renderer->BindBonesByName(*root), 2);
    }

    void Bend(float degrees) {
        // Upper's own origin is the knee, so a local turn about z swings the top around (0, 1, 0);
        // positive angles take it toward negative x.
        upper->transform().SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
    }
    std::vector<glm::vec3> Skinned() {
        // Has to come first: SkinPositions works from the matrices as they stand and knows nothing
        // of the bones.
        renderer->UpdateSkin();
        std::vector<glm::vec3> out;
        SkinPositions(*mesh, renderer->skinMatrices(), out);
        return out;
    }
};

::testing::AssertionResult Close(glm::vec3 actual, glm::vec3 expected) {
    if (glm::length(actual - expected) < 1e-4f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ") want (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

class SkinningTest : public ::testing::Test {
  protected:
    World world_;
};

TEST_F(SkinningTest, BentUpperBoneMovesOnlyTheVerticesItWeighs) {
    Bar bar;
    bar.Bend(90.f);
    const std::vector<glm::vec3> p = bar.Skinned();
    ASSERT_EQ(p.size(), 8u);
    struct Expect {
        // Vertices are numbered row * 2 + side, so 5 is the right end of row 2, at (0.25, 1.5).
        int vertex;
        glm::vec3 at;
        const char* why;
    };
    // A quarter turn about z at the knee (0, 1) takes (0.25, 2) to (-1, 1.25).
    const Expect cases[] = {
        {0, {-0.25f, 0, 0}, "foot row on the lower bone stays"},
        {3, {0.25f, 1, 0}, "knee row on the lower bone stays"},
        {5, {-0.125f, 1.375f, 0}, "shared row: halfway between (0.25, 1.5) and (-0.5, 1.25)"},
        {6, {-1, 0.75f, 0}, "top row turns about the knee"},
        {7, {-1, 1.25f, 0}, "top row turns about the knee"},
    };
    for (const Expect& c : cases) EXPECT_TRUE(Close(p[static_cast<size_t>(c.vertex)], c.at)) << c.why;
}

TEST_F(SkinningTest, MovingTheWholeRigBendsNothing) {
    Bar bar;
    // The renderer sits on the root, so moving, turning and scaling the root carries renderer and
    // bones together. Skinned positions are relative to the renderer, which is why they have to
    // equal the modelled ones.
    bar.root->transform().SetPosition({3, -2, 7});
    bar.root->transform().SetRotation(glm::angleAxis(glm::radians(40.f), glm::normalize(glm::vec3(1, 2, 0))));
    bar.root->transform().SetLocalScale(glm::vec3(2.f));
    const std::vector<glm::vec3> p = bar.Skinned();
    for (size_t i = 0; i < p.size(); ++i) EXPECT_TRUE(Close(p[i], bar.mesh->vertices()[i].position)) << i;
}

TEST_F(SkinningTest, ALostBoneHoldsItsVerticesAtTheBindPose) {
    Bar bar;
    bar.Bend(90.f);
    // Upper hangs below Lower, so it is moved to the root first and just one bone is lost. Both
    // parents sit at the origin, so the knee stays at (0, 1, 0).
    bar.upper->SetParent(bar.root, true);
    SceneObject::DestroyImmediate(bar.lower);
    const std::vector<glm::vec3> p = bar.Skinned();
    EXPECT_TRUE(Close(p[0], {-0.25f, 0, 0})) << "the lower bone is gone: its vertices stay as modelled";
    EXPECT_TRUE(Close(p[7], {-1, 1.25f, 0})) << "the upper bone still bends its own";
}

TEST_F(SkinningTest, ARendererLeftWithoutBonesFindsThemByTheMeshsNames) {
    Bar bar;
    // This second renderer sits beside Lower, under the same root, and BindBonesByName is not
    // called for it. Its first UpdateSkin has to find the bones through the names given to
    // SetSkin.
    SceneObject* holder = SceneObject::Create("mesh", bar.root);
    auto& renderer = holder->AddComponent<SkinnedMeshRenderer>();
    renderer.SetSharedMesh(bar.mesh);
    bar.Bend(90.f);
    renderer.UpdateSkin();
    std::vector<glm::vec3> p;
    SkinPositions(*bar.mesh, renderer.skinMatrices(), p);
    EXPECT_TRUE(Close(p[7], {-1, 1.25f, 0})) << "the bones beside it, below its parent, bend it";
    ASSERT_EQ(renderer.bones.size(), 2u);
    EXPECT_EQ(renderer.bones[1], bar.upper->id());
}

TEST_F(SkinningTest, AWarmRendererComputesItsSkinWithoutAllocating) {
    Bar bar;
    // Lets the renderer make its buffers before the count is taken, so the loop measures repeated
    // updates alone.
    bar.renderer->UpdateSkin();
    const std::size_t before = tavrin::test::AllocationCount();
    for (int i = 0; i < 10; ++i) {
        // The angle runs from 0 to 81 degrees in steps of 9, so the updates meet changing poses
        // rather than one that could be reused.
        bar.Bend(static_cast<float>(i * 9));
        bar.renderer->UpdateSkin();
    }
    EXPECT_EQ(tavrin::test::AllocationCount(), before);
}

// Wherever the bones take the bar, its box holds every vertex the skin puts anywhere; weights
// that reach past their bones allow no box at all.
TEST_F(SkinningTest, SkinnedBoundsHoldEveryVertexWhereverTheBonesTakeIt) {
    struct Pose {
        const char* what;
        float bend;
        glm::vec3 lowerAt;
        float lowerTurn;
    };
    const Pose poses[] = {
        {"as modelled", 0.f, {0, 0, 0}, 0.f},
        {"bent a quarter turn", 90.f, {0, 0, 0}, 0.f},
        {"folded back", 180.f, {0, 0, 0}, 0.f},
        {"carried aside and turned", 45.f, {40, -3, 12}, 130.f},
    };
    for (const Pose& pose : poses) {
        SCOPED_TRACE(pose.what);
        Bar bar;
        bar.Bend(pose.bend);
        bar.lower->transform().SetLocalPosition(pose.lowerAt);
        bar.lower->transform().SetLocalRotation(
            glm::angleAxis(glm::radians(pose.lowerTurn), glm::normalize(glm::vec3(1, 1, 0))));
        const std::vector<glm::vec3> p = bar.Skinned();
        glm::vec3 min, max;
        ASSERT_TRUE(SkinnedBounds(*bar.mesh, bar.renderer->skinMatrices(), min, max));
        for (const glm::vec3& v : p)
            EXPECT_TRUE(glm::all(glm::lessThanEqual(min, v)) && glm::all(glm::lessThanEqual(v, max)))
                << v.x << ", " << v.y << ", " << v.z;
        // A huge box would pass the check above, so its diagonal is limited too. For the straight
        // bar p[0] and p[7] are about 2.06 apart, which allows a diagonal just under 5.06.
        EXPECT_LT(glm::length(max - min), glm::length(p[0] - p[7]) + 3.f) << "and stays close around them";
    }

    struct Weights {
        const char* what;
        glm::vec4 weights;
        bool boxed;
        bool holdsOrigin;
    };
    // With identity bones, weights of 0.25 + 0.25 take (5, 5, 5) to (2.5, 2.5, 2.5), so the box
    // has to reach back to the origin. A sum of 1.5 gives (7.5, 7.5, 7.5), beyond both bones'
    // boxes. The negative pair adds up to 1 but can still push a vertex outside them once the
    // bones part.
    const Weights cases[] = {
        {"adding up to 1", {0.5f, 0.5f, 0, 0}, true, false},
        {"short of 1: drawn toward the origin", {0.25f, 0.25f, 0, 0}, true, true},
        {"past 1", {0.75f, 0.75f, 0, 0}, false, false},
        {"negative", {1.5f, -0.5f, 0, 0}, false, false},
    };
    for (const Weights& c : cases) {
        SCOPED_TRACE(c.what);
        auto mesh = Mesh::Create();
        mesh->Set({{{5, 5, 5}}, {{6, 5, 5}}, {{5, 6, 5}}}, {0, 1, 2});
        ASSERT_TRUE(mesh->SetSkin(std::vector<BoneWeights>(3, {{0, 1, 0, 0}, c.weights}),
                                  {glm::mat4(1.f), glm::mat4(1.f)}));
        // Identity matrices leave the vertices between 5 and 6, so a box that reaches zero got
        // there through the weights.
        const glm::mat4 skin[] = {glm::mat4(1.f), glm::mat4(1.f)};
        glm::vec3 min, max;
        EXPECT_EQ(SkinnedBounds(*mesh, skin, min, max), c.boxed);
        if (c.boxed) {
            EXPECT_EQ(glm::all(glm::lessThanEqual(min, glm::vec3(0.f))), c.holdsOrigin);
        }
    }
}

struct BadSkin {
    const char* why;
    std::vector<BoneWeights> weights;
    int bones;
    bool accepted;
};

TEST_F(SkinningTest, SetSkinRefusesWeightsThatDoNotFitAndLeavesTheMeshRigid) {
    // With two bones the valid indices are 0 and 1, so the entry naming bone 2 with weight 0.5 is
    // refused. The last case is one bone over the limit.
    const BadSkin cases[] = {
        {"one entry per vertex", {{}, {}, {}}, 1, true},
        {"too few entries", {{}, {}}, 1, false},
        {"a weight on a bone that is not there", {{}, {}, {{0, 2, 0, 0}, {0.5f, 0.5f, 0, 0}}}, 2, false},
        {"more bones than the vertex stage holds", {{}, {}, {}}, Mesh::kMaxBones + 1, false},
    };
    for (const BadSkin& c : cases) {
        // A fresh mesh for each case, so a skin accepted earlier cannot make a refused one look
        // skinned.
        auto mesh = Mesh::Create();
        mesh->Set(std::vector<Vertex>(3), {0, 1, 2});
        EXPECT_EQ(mesh->SetSkin(c.weights, std::vector<glm::mat4>(static_cast<size_t>(c.bones))), c.accepted)
            << c.why;
        EXPECT_EQ(mesh->isSkinned(), c.accepted) << c.why;
    }
    auto mesh = Mesh::Create();
    mesh->Set(std::vector<Vertex>(3), {0, 1, 2});
    ASSERT_TRUE(mesh->SetSkin(std::vector<BoneWeights>(3), {glm::mat4(1.f)}));
    mesh->Set(std::vector<Vertex>(4), {0, 1, 2});
    EXPECT_FALSE(mesh->isSkinned()) << "new geometry of another size drops weights that no longer fit";
}

// The same bar drawn by the GPU: its top turns out to the left, its foot stays.
using SkinnedRenderTest = RenderFixture;

TEST_F(SkinnedRenderTest, BentBoneMovesOnlyItsWeightedPixels) {
    Camera& camera = MakeCamera({0, 1, -4});
    // Without perspective, the bar's size on screen does not depend on its distance from the
    // camera.
    camera.orthographic = true;
    camera.orthographicSize = 1.6f;
    Bar bar(Flat({1, 0, 0, 1}));

    auto pixel = [&](glm::vec3 world) {
        const glm::vec3 p = camera.WorldToScreenPoint(world);
        return glm::ivec2(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const glm::vec4 red(1, 0, 0, 1), black(0, 0, 0, 1);
    // The bend takes top from (0, 1.85) to (-0.85, 1), close to left, which lies inside the turned
    // part. No part of the bent bar is higher than 1.375, so top then shows the background.
    const glm::vec3 top{0, 1.85f, 0}, foot{0, 0.2f, 0}, left{-0.85f, 1.1f, 0};
    Bitmap straight = Frame();
    EXPECT_TRUE(Near(At(straight, pixel(top).x, pixel(top).y), red)) << "the straight bar's top";
    EXPECT_TRUE(Near(At(straight, pixel(left).x, pixel(left).y), black));

    bar.Bend(90.f);
    // Set before the second frame, which has to show the bend made since the first one.
    bar.renderer->forceMatrixRecalculationPerRender = true;
    Bitmap bent = Frame();
    EXPECT_TRUE(Near(At(bent, pixel(top).x, pixel(top).y), black)) << "the top has turned away";
    EXPECT_TRUE(Near(At(bent, pixel(left).x, pixel(left).y), red)) << "and lies out to the left";
    EXPECT_TRUE(Near(At(bent, pixel(foot).x, pixel(foot).y), red)) << "the foot on the lower bone stays";
    // Writes both pictures for a look by eye when the variable names a directory; unset, the test
    // leaves no files.
    if (const char* dir = std::getenv("TAVRIN_SKIN_SHOTS")) {
        straight.WritePng(std::string(dir) + "/bar_straight.png");
        bent.WritePng(std::string(dir) + "/bar_bent.png");
    }
}

// A skinned draw is left out where its bones carry it out of view, and kept where they carry it
// in from out of view; weights that allow no box keep it drawn.
TEST_F(SkinnedRenderTest, IsDrawnWhereItsBonesCarryIt) {
    struct Case {
        const char* what;
        glm::vec3 rigAt;
        glm::vec3 lowerAt;
        float weightScale;
        int drawCalls;
    };
    // What counts is where the bones end up, not the renderer: a rig at 50 with Lower at -50 puts
    // the bar back at 0 and in view. Scaling the weights by 1.5 makes them add up to 1.5, which
    // allows no box, so that bar is drawn even far aside.
    const Case cases[] = {
        {"in view as modelled", {0, 0, 0}, {0, 0, 0}, 1.f, 1},
        {"the rig in view, its bones far aside", {0, 0, 0}, {50, 0, 0}, 1.f, 0},
        {"the rig far aside, its bones back in view", {50, 0, 0}, {-50, 0, 0}, 1.f, 1},
        {"far aside with weights past 1", {0, 0, 0}, {50, 0, 0}, 1.5f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Ends the old world before the new one is made; assigning directly would construct the
        // second while the first still lived. The camera goes with it, so each case makes its own.
        world_.reset();
        world_ = std::make_unique<World>();
        MakeCamera({0, 1, -4});
        Bar bar(Flat({1, 0, 0, 1}));
        if (c.weightScale != 1.f) {
            // Weights and poses are copied out first because SetSkin replaces the mesh's skin and
            // takes over the vectors it is given. The poses go back unchanged.
            std::vector<BoneWeights> weights(bar.mesh->boneWeights().begin(), bar.mesh->boneWeights().end());
            for (BoneWeights& w : weights) w.weights *= c.weightScale;
            std::vector<glm::mat4> poses(bar.mesh->bindPoses().begin(), bar.mesh->bindPoses().end());
            ASSERT_TRUE(bar.mesh->SetSkin(std::move(weights), std::move(poses), {"Lower", "Upper"}));
        }
        bar.root->transform().SetPosition(c.rigAt);
        bar.lower->transform().SetLocalPosition(c.lowerAt);
        // The draw count read next belongs to this frame, so the transforms and weights have to be
        // in place by now.
        Frame();
        EXPECT_EQ(RenderSystem::stats().drawCalls, c.drawCalls);
    }
}

}  // namespace
}  // namespace engine::render::testing
