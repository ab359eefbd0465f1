#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"

namespace engine::fx {

// A value drawn uniformly from [min, max] for each particle; equal ends give a constant.
struct MinMax {
    float min = 0.f;
    float max = 0.f;
    MinMax() = default;
    MinMax(float constant) : min(constant), max(constant) {}  // NOLINT: a constant reads as a value
    MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// A colour drawn between two colours (RGBA, 0..1) for each particle.
struct ColorRange {
    glm::vec4 min{1.f};
    glm::vec4 max{1.f};
    ColorRange() = default;
    ColorRange(const glm::vec4& constant) : min(constant), max(constant) {}  // NOLINT
    ColorRange(const glm::vec4& a, const glm::vec4& b) : min(a), max(b) {}
};

// `count` particles at `time` seconds into each cycle of the system, repeated `cycles` times
// every `interval` seconds.
struct ParticleBurst {
    float time = 0.f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

enum class SimulationSpace { Local, World };
enum class EmitShape { Point, Sphere, Hemisphere, Cone, Box, Mesh };

// One vertex of a mesh emitter shape: particles start there and fly along the normal.
struct ShapePoint {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 0.f, 1.f};
};
enum class StopBehavior { StopEmitting, StopEmittingAndClear };

// One live particle. Position and velocity are in the system's simulation space.
struct Particle {
    glm::vec3 position{0.f};
    glm::vec3 velocity{0.f};
    glm::vec4 color{1.f};  // current, after colour over lifetime
    glm::vec4 startColor{1.f};
    float size = 1.f;  // current world size of the quad's side
    float startSize = 1.f;
    float rotation = 0.f;  // degrees about the view axis
    float angularVelocity = 0.f;
    float age = 0.f;       // seconds lived
    float lifetime = 1.f;  // seconds it lives
};

// Everything that shapes a system; set once from content, changed rarely.
struct ParticleSettings {
    // Main
    float duration = 5.f;  // seconds of one emission cycle
    bool looping = true;
    MinMax startDelay{0.f};
    MinMax startLifetime{5.f};
    MinMax startSpeed{5.f};
    MinMax startSize{1.f};
    MinMax startRotation{0.f};    // degrees
    MinMax angularVelocity{0.f};  // degrees per second
    ColorRange startColor;
    float gravityModifier = 0.f;  // × 9.81 m/s² downward
    float drag = 0.f;             // fraction of speed lost per second
    SimulationSpace simulationSpace = SimulationSpace::Local;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    int maxParticles = 1000;
    // Emission; off, a playing system keeps its clock and particles but spawns nothing by itself
    bool emissionEnabled = true;
    float rateOverTime = 10.f;     // particles per second
    float rateOverDistance = 0.f;  // particles per unit the emitter travels (trails)
    std::vector<ParticleBurst> bursts;
    // Shape: particles start on the shape and fly outward (along +z for a cone and a point)
    EmitShape shape = EmitShape::Cone;
    float radius = 1.f;
    float coneAngle = 25.f;  // degrees from +z
    glm::vec3 boxSize{1.f};
    std::vector<ShapePoint> shapePoints;  // EmitShape::Mesh; none emits from the origin
    // Over lifetime: multipliers from birth to death
    float endSizeMultiplier = 1.f;
    glm::vec4 endColorMultiplier{1.f};  // e.g. alpha 0 fades out
};

// A CPU particle emitter. The renderer draws each live particle as a camera-facing quad of side
// `size`, turned by `rotation`, tinted by `color`, with the material named by materialName, at
// particleToWorld() × position.
class ParticleSystem : public Component {
  public:
    // The most particles one system has room for, whatever its settings ask.
    static constexpr int kMostParticles = 10000;

    ParticleSystem();
    ~ParticleSystem() override;

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }
    // Call after changing maxParticles, so the pool is sized outside the frame.
    void SettingsChanged();

    // Material the renderer draws the quads with. Default "Particles/Default".
    std::string materialName = "Particles/Default";
    // Seed of the system's own random numbers; drawn from engine::Random on Play when auto.
    std::uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;

    // Starts (or restarts) emission here and, with withChildren, on systems below.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, StopBehavior behavior = StopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    // Kills every particle now.
    void Clear(bool withChildren = true);
    // Spawns count particles now, playing or not.
    void Emit(int count);
    // Advances by `seconds` (scaled or unscaled as settings say); the fx hook calls it.
    void Simulate(float seconds);

    // Emitting, or still showing particles after the last cycle.
    bool isPlaying() const { return playing_ && !paused_ && (emitting_ || !particles_.empty()); }
    bool isEmitting() const { return playing_ && emitting_; }
    bool isPaused() const { return paused_; }
    // Playing or holding particles.
    bool IsAlive() const { return isPlaying() || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    std::span<const Particle> particles() const { return particles_; }
    // Particles the system has room for without allocating: maxParticles once SettingsChanged ran.
    std::size_t particleRoom() const { return particles_.capacity(); }
    // Seconds into the current cycle.
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }

    // Identity in world space; the emitter's local-to-world matrix in local space.
    glm::mat4 particleToWorld() const;

    void OnEnable() override;
    void OnDisable() override;

    // Advances every enabled system by its frame time.
    static void UpdateAll(float scaledSeconds, float unscaledSeconds);

  private:
    void ForEach(bool withChildren, void (ParticleSystem::*fn)());
    void DoPlay();
    void DoStop();
    void DoStopAndClear();
    void DoClear();
    void DoPause();
    float Random01();
    float Sample(const MinMax& m) { return m.min + (m.max - m.min) * Random01(); }
    void Spawn();
    // Random numbers Spawn draws for a particle's place on the emitter shape.
    int ShapeDraws() const;
    // A particle that only ages: what it would draw is drawn, only its lifetime kept.
    void SpawnUnseen();
    // Ages every particle, killing those past their lifetime; `moved` also moves, turns, sizes
    // and colours the rest.
    void Age(float dt, bool moved);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::uint64_t rng_ = 1;
    float time_ = 0.f;
    float delay_ = 0.f;
    float emitAccumulator_ = 0.f;
    glm::vec3 lastEmitterPos_{0.f};
    std::vector<int> burstFired_;  // firings done this cycle, per burst
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    int registry_ = -1;
};

}  // namespace engine::fx
