/*
 * Measures two simulation costs without drawing: a physics step under a race-like load, and a
 * particle update. Each benchmark builds its scene in a local World, so nothing is shared between
 * them but the engine's static services. The physics loop steers the racers through ray casts and
 * velocities before each step. The particle loop only advances systems that were already brought
 * to their full count.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/fx/fx.h"
#include "engine/physics/physics.h"

namespace {

using engine::SceneObject;
namespace physics = engine::physics;

// The race's load: 400 units of track as static boxes (floor slabs and side rails every 4 units,
// obstacles as kinematic triggers), 30 racers as dynamic capsules driven by velocity, each casting
// one ground ray per step.
void BM_PhysicsStepRaceLoad(benchmark::State& state) {
    engine::World world;
    // The name must be set before GetMask looks the layer up by it.
    engine::Layers::SetName(9, "Ground");
    const std::uint32_t ground = engine::Layers::GetMask({"Ground"});
    // Slab centres run from z = 0 to 396, and each is 4 long, so they meet edge to edge.
    for (int i = 0; i < 100; ++i) {
        const float z = 4.f * float(i);
        SceneObject* block = SceneObject::Create("block");
        block->transform().SetPosition({0, 0, z});
        block->SetLayer(9);
        block->AddComponent<physics::BoxCollider>().SetSize({20, 1, 4});
        for (float x : {-10.f, 10.f}) {
            SceneObject* rail = SceneObject::Create("rail", block);
            rail->transform().SetLocalPosition({x, 1, 0});
            rail->AddComponent<physics::BoxCollider>().SetSize({0.5f, 2, 4});
        }
        // Every second block gets a crate, 50 in all. Its x cycles through -3 to 3: block 8 gives
        // 8 % 7 - 3 = -2. As a trigger it reports overlaps without stopping the racers.
        if (i % 2 == 0) {
            SceneObject* crate = SceneObject::Create("crate", block);
            crate->transform().SetLocalPosition({float(i % 7) - 3.f, 1.5f, 0});
            auto& box = crate->AddComponent<physics::BoxCollider>();
            box.SetTrigger(true);
            crate->AddComponent<physics::RigidBody>().SetKinematic(true);
        }
    }
    std::vector<physics::RigidBody*> racers;
    for (int i = 0; i < 30; ++i) {
        SceneObject* r = SceneObject::Create("racer");
        // Rows of six, 3 apart in x, each row one unit higher because i / 6 is an integer
        // division. Racer 13 starts at x = -4.5, y = 3.5, z = 13.
        r->transform().SetPosition({float(i % 6) * 3.f - 7.5f, 1.5f + float(i / 6), float(i)});
        auto& capsule = r->AddComponent<physics::CapsuleCollider>();
        capsule.SetRadius(0.4f);
        capsule.SetHeight(1.6f);
        capsule.SetDirection(2);
        auto& body = r->AddComponent<physics::RigidBody>();
        body.SetFreezeRotation(true);
        racers.push_back(&body);
    }
    physics::RaycastHit hit;
    int frame = 0;
    for (auto _ : state) {
        for (physics::RigidBody* b : racers) {
            const glm::vec3 p = b->transform().position();
            // The ray starts 1 above the body's position and is 2 long, so it looks 1 below it.
            // The mask limits it to the Ground layer; the hit record is required by the call but
            // not read.
            const bool grounded = physics::Raycast(p + glm::vec3(0, 1, 0), {0, -1, 0}, hit, 2.f, ground);
            // Racers that run off the end start over, as laid blocks do.
            if (p.z > 390.f) b->MovePosition({p.x, 2.f, 0.f});
            // Velocity is overwritten before each step, so falling speed does not build up from
            // one step to the next. At 15 units a second a step of 0.02 s covers 0.3 units, about
            // 1,300 steps for the 390 units before a restart.
            b->SetVelocity({0, grounded ? 0.f : -5.f, 15.f});
        }
        physics::Step(0.02f);
        benchmark::DoNotOptimize(++frame);
    }
    state.counters["steps/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsStepRaceLoad)->Unit(benchmark::kMicrosecond);

// 20 looping systems of 200 live particles each, advanced one 60 Hz frame per iteration.
void BM_Particles20x200(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < 20; ++i) {
        auto& ps = SceneObject::Create("fx")->AddComponent<engine::fx::ParticleSystem>();
        auto& s = ps.settings();
        s.startLifetime = 2.f;
        s.rateOverTime = 100.f;  // 200 alive in the steady state
        s.maxParticles = 200;
        s.gravityModifier = 0.5f;
        s.endSizeMultiplier = 0.2f;
        s.endColorMultiplier = {1, 1, 1, 0};
        // Odd systems simulate in world space and even ones in local space, ten of each, so both
        // paths are in the figure.
        s.simulationSpace = i % 2 ? engine::fx::SimulationSpace::World : engine::fx::SimulationSpace::Local;
        // Called once the edits made through the settings reference are complete.
        ps.SettingsChanged();
    }
    // 180 frames are 3 seconds, longer than the 2 second lifetime, so particles are already dying
    // as fast as they are born when timing starts.
    for (int i = 0; i < 180; ++i) engine::fx::UpdateParticles(1.f / 60.f, 1.f / 60.f);
    for (auto _ : state) engine::fx::UpdateParticles(1.f / 60.f, 1.f / 60.f);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Particles20x200)->Unit(benchmark::kMicrosecond);

}  // namespace
