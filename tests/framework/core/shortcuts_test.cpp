/*
 * Covers helper functions that change materials and particle systems in one call. The material
 * tests compare colours and keyword lists after each call. The particle tests build a system
 * inside a world owned by the fixture, advance it by hand with Simulate or Emit, and look at the
 * particles that result.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/fx/particle_system.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "framework/core/shortcuts.h"

namespace {

using engine::render::Material;
using engine::render::ShaderKind;
namespace fx = engine::fx;

TEST(MaterialShortcuts, ColourIsAlwaysOpaque) {
    Material material(ShaderKind::Transparent);
    // Starts from a partly transparent colour, so that an alpha of 1 afterwards must come from the
    // shortcut and not from the old value.
    material.SetColor(glm::vec4(0.f, 0.f, 0.f, 0.25f));
    Tavrin::Material_Color::SetColor(material, 0.1f, 0.2f, 0.3f);
    EXPECT_EQ(material.color(), glm::vec4(0.1f, 0.2f, 0.3f, 1.f));
    Tavrin::Material_Color::SetColor(material, glm::vec4(0.5f, 0.6f, 0.7f, 0.f));
    EXPECT_EQ(material.color(), glm::vec4(0.5f, 0.6f, 0.7f, 1.f));
}

TEST(MaterialShortcuts, KeywordIsListedOnceAndRemovedWhenOff) {
    Material material;
    // An unrelated keyword comes first, to show that switching the other one on and off leaves it
    // in place.
    material.EnableKeyword("_OTHER");
    const struct {
        bool state;
        std::vector<std::string> expected;
    } steps[] = {
        {true, {"_OTHER", "_ALPHATEST_ON"}},
        {true, {"_OTHER", "_ALPHATEST_ON"}},
        {false, {"_OTHER"}},
        {false, {"_OTHER"}},
    };
    for (const auto& step : steps) {
        Tavrin::Material_Keywords::UpdateKeyword(material, "_ALPHATEST_ON", step.state);
        EXPECT_EQ(material.keywords(), step.expected) << step.state;
    }
}

class ParticleShortcuts : public ::testing::Test {
  protected:
    // A lifetime of 10 outlasts the simulated time in these tests, so no particle expires and the
    // counts change only by spawning. Zero start speed keeps particles where they appear unless a
    // test sets another.
    fx::ParticleSystem& System() {
        auto* object = engine::SceneObject::Create("particles");
        auto& system = object->AddComponent<fx::ParticleSystem>();
        system.settings().startLifetime = fx::MinMax(10.f);
        system.settings().startSpeed = fx::MinMax(0.f);
        return system;
    }
    engine::World world;
};

// A system with emission off keeps playing (the previews show what is there) but spawns nothing.
TEST_F(ParticleShortcuts, EmissionOffStopsSpawningButNotPlaying) {
    fx::ParticleSystem& system = System();
    Tavrin::ParticleSystem_Emission::SetEmissionRate(system, 100.f);
    // A burst is added besides the steady rate, so that switching emission off has to silence both
    // sources.
    system.settings().bursts.push_back({});
    system.Play();
    system.Simulate(0.1f);
    const int spawned = system.particleCount();
    EXPECT_GT(spawned, 0);

    Tavrin::ParticleSystem_Emission::SetEmission(system, false);
    EXPECT_FALSE(Tavrin::ParticleSystem_Emission::GetEmission(system));
    // At a rate of 100, one more second would add about a hundred particles if emission were still
    // on.
    system.Simulate(1.f);
    EXPECT_EQ(system.particleCount(), spawned);
    EXPECT_TRUE(system.isPlaying());

    Tavrin::ParticleSystem_Emission::SetEmission(system, true);
    system.Simulate(0.1f);
    EXPECT_GT(system.particleCount(), spawned);
}

TEST_F(ParticleShortcuts, MeshShapeEmitsFromTheVerticesAlongTheirNormals) {
    fx::ParticleSystem& system = System();
    system.settings().startSpeed = fx::MinMax(2.f);
    engine::render::Mesh mesh;
    // Each vertex is a position followed by a normal: one at x = 1 facing along x, one at y = 3
    // facing along y. The different positions let a particle be traced back to its vertex.
    mesh.Set({{{1.f, 0.f, 0.f}, {1.f, 0.f, 0.f}}, {{0.f, 3.f, 0.f}, {0.f, 1.f, 0.f}}}, {0, 1, 0});
    // Sets another shape first, so the Mesh value checked below must come from SetShapeMesh.
    Tavrin::ParticleSystem_Shape::SetShapeType(system, fx::EmitShape::Box);
    Tavrin::ParticleSystem_Shape::SetShapeMesh(system, mesh);
    EXPECT_EQ(system.settings().shape, fx::EmitShape::Mesh);
    system.Emit(20);
    bool seen[2] = {false, false};
    for (const fx::Particle& p : system.particles()) {
        const bool first = p.position == glm::vec3(1.f, 0.f, 0.f);
        ASSERT_TRUE(first || p.position == glm::vec3(0.f, 3.f, 0.f)) << "off the mesh";
        // Velocity is the vertex normal times the start speed of 2, so the first vertex gives (2,
        // 0, 0).
        EXPECT_EQ(p.velocity, first ? glm::vec3(2.f, 0.f, 0.f) : glm::vec3(0.f, 2.f, 0.f));
        seen[first ? 0 : 1] = true;
    }
    // With 20 particles, both vertices are expected to have been used at least once.
    EXPECT_TRUE(seen[0] && seen[1]);
}

}  // namespace
