/*
 * Emits and ages particles on the CPU. UpdateAll steps the enabled systems through Simulate, which
 * ages the living particles, then waits out the start delay, then spawns from the rates and
 * bursts. Play, Stop, Pause and Clear go through ForEach to one system or its whole subtree and
 * mostly set flags that the next Simulate reads. While nothing is drawn, particles are counted and
 * aged but not moved, and the random sequence is kept in step so that their lifetimes come out the
 * same.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/drawing.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/fx/detail/enabled_list.h"

namespace engine::fx {

using Enabled = detail::EnabledList<ParticleSystem>;
namespace {

constexpr float kGravity = 9.81f;
constexpr float kPi = 3.14159265f;

}  // namespace

// No room yet: content sets its own maximum and SettingsChanged makes the room for it, so a pool of
// systems never holds the default's thousand each.
ParticleSystem::ParticleSystem() {
    Enabled::Made();
}

ParticleSystem::~ParticleSystem() {
    // Leaves the list if still enabled, or UpdateAll would later follow a dangling pointer; does
    // nothing if already out of it.
    OnDisable();
    Enabled::Unmade();
}

void ParticleSystem::SettingsChanged() {
    // The room is made at once, so a broken maximum in some record must not ask for gigabytes.
    if (settings_.maxParticles > kMostParticles) {
        spdlog::warn("particle system on '{}': maxParticles {} is more than {}, {} are kept", object().name(),
                     settings_.maxParticles, kMostParticles, kMostParticles);
        settings_.maxParticles = kMostParticles;
    }
    // A negative maximum must become 0 before the cast, which would turn it into a huge size.
    settings_.maxParticles = std::max(0, settings_.maxParticles);
    const auto room = std::size_t(settings_.maxParticles);
    if (particles_.size() > room) particles_.resize(room);
    // Room for exactly the maximum: what a larger one left (the default thousand, before content
    // sets its own few dozen) is memory no particle uses, times every pooled system.
    if (particles_.capacity() != room) {
        // A new vector is needed because reserve does not shrink an existing one.
        std::vector<Particle> sized;
        sized.reserve(room);
        sized.assign(particles_.begin(), particles_.end());
        particles_.swap(sized);
    }
    burstFired_.assign(settings_.bursts.size(), 0);
}

void ParticleSystem::OnEnable() {
    Enabled::Add(this, registry_);
    if (settings_.playOnAwake) DoPlay();
}

// Particles and play state are kept, so a system enabled again carries on from where it stood.
void ParticleSystem::OnDisable() {
    Enabled::Remove(registry_, &ParticleSystem::registry_);
}

void ParticleSystem::UpdateAll(float scaledSeconds, float unscaledSeconds) {
    auto& list = Enabled::items();
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i]->Simulate(list[i]->settings_.useUnscaledTime ? unscaledSeconds : scaledSeconds);
}

void ParticleSystem::ForEach(bool withChildren, void (ParticleSystem::*fn)()) {
    if (!withChildren) {
        (this->*fn)();
        return;
    }
    // Not a per-frame path; a shared buffer keeps it from allocating each call all the same.
    static std::vector<ParticleSystem*> scratch;
    // Starting at the buffer's present end lets `fn` itself call ForEach: the inner call works
    // past this one's entries and removes only its own. Indices are used because the buffer may be
    // reallocated meanwhile.
    const std::size_t start = scratch.size();
    object().GetComponentsInChildren<ParticleSystem>(scratch, true);
    for (std::size_t i = start; i < scratch.size(); ++i) (scratch[i]->*fn)();
    scratch.resize(start);
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, &ParticleSystem::DoPlay);
}
void ParticleSystem::Stop(bool withChildren, StopBehavior behavior) {
    ForEach(withChildren, behavior == StopBehavior::StopEmittingAndClear ? &ParticleSystem::DoStopAndClear
                                                                         : &ParticleSystem::DoStop);
}
void ParticleSystem::Pause(bool withChildren) {
    ForEach(withChildren, &ParticleSystem::DoPause);
}
void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, &ParticleSystem::DoClear);
}

// A paused system just resumes, and one still emitting is left alone. Otherwise emission starts
// afresh, while particles left from an earlier play live on.
void ParticleSystem::DoPlay() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_ && emitting_) return;
    if (useAutoRandomSeed) randomSeed = std::uint32_t(Random::Range(1, 0x7FFFFFFF));
    // The generator would stay at zero forever if its state were zero, so the lowest bit is set.
    // Shifting first keeps neighbouring seeds apart: 6 gives 13 and 7 gives 15.
    rng_ = (std::uint64_t(randomSeed) << 1) | 1u;
    playing_ = emitting_ = true;
    time_ = 0.f;
    emitAccumulator_ = 0.f;
    delay_ = Sample(settings_.startDelay);
    burstFired_.assign(settings_.bursts.size(), 0);
    // Distance is measured from here, so moving the emitter between plays spawns nothing.
    lastEmitterPos_ = transform().position();
}

// playing_ stays set while the remaining particles live out their time; Simulate clears it once
// none are left.
void ParticleSystem::DoStop() {
    emitting_ = false;
}
void ParticleSystem::DoStopAndClear() {
    emitting_ = false;
    particles_.clear();
}
// Ignored unless playing, so that a later Play starts the system instead of merely lifting the
// pause.
void ParticleSystem::DoPause() {
    if (playing_) paused_ = true;
}
void ParticleSystem::DoClear() {
    particles_.clear();
}

// An xorshift generator with a final multiplication. The top 24 bits divided by 2^24 give a value
// from 0 up to but not including 1, which a float holds exactly.
float ParticleSystem::Random01() {
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    return float((rng_ * 0x2545F4914F6CDD1Dull) >> 40) / float(1u << 24);
}

glm::mat4 ParticleSystem::particleToWorld() const {
    return settings_.simulationSpace == SimulationSpace::World ? glm::mat4(1.f) : transform().localToWorld();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

// Must equal the number of Random01 calls in the matching case of Spawn, or lifetimes differ
// between drawn and undrawn frames.
int ParticleSystem::ShapeDraws() const {
    switch (settings_.shape) {
        case EmitShape::Point:
            return 0;
        case EmitShape::Sphere:
        case EmitShape::Hemisphere:
        case EmitShape::Cone:
        case EmitShape::Box:
            return 3;
        case EmitShape::Mesh:
            return settings_.shapePoints.empty() ? 0 : 1;
    }
    return 0;
}

// Skips the draws whose results only a picture needs. For a cone that is 3 + 5 = 8, and the next
// draw sets the lifetime, as in Spawn.
void ParticleSystem::SpawnUnseen() {
    const ParticleSettings& s = settings_;
    if (int(particles_.size()) >= s.maxParticles) return;
    // The draws Spawn makes before the lifetime: its shape's, then speed, size, rotation, angular
    // velocity and colour.
    for (int i = ShapeDraws() + 5; i > 0; --i) Random01();
    Particle p;
    p.lifetime = std::max(1e-4f, Sample(s.startLifetime));
    particles_.push_back(p);
}

void ParticleSystem::Spawn() {
    const ParticleSettings& s = settings_;
    if (int(particles_.size()) >= s.maxParticles) return;
    glm::vec3 offset(0.f), dir(0.f, 0.f, 1.f);
    switch (s.shape) {
        case EmitShape::Point:
            break;
        case EmitShape::Sphere:
        case EmitShape::Hemisphere: {
            // A uniform height and a uniform angle cover the sphere's surface evenly. The cube
            // root below does the same for its volume: a draw of 0.125 lands at half the radius,
            // which encloses an eighth of it.
            const float z = 2.f * Random01() - 1.f;
            const float phi = 2.f * kPi * Random01();
            const float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = glm::vec3(r * std::cos(phi), r * std::sin(phi),
                            s.shape == EmitShape::Hemisphere ? std::abs(z) : z);
            offset = dir * s.radius * std::cbrt(Random01());
            break;
        }
        case EmitShape::Cone: {
            // The tilt and the offset share `phi`, so particles lean outwards from the axis. The
            // square root spreads them evenly over the base disc: a draw of 0.25 lands at half the
            // radius.
            const float a = glm::radians(s.coneAngle) * Random01();
            const float phi = 2.f * kPi * Random01();
            dir = glm::vec3(std::sin(a) * std::cos(phi), std::sin(a) * std::sin(phi), std::cos(a));
            offset = glm::vec3(std::cos(phi), std::sin(phi), 0.f) * s.radius * std::sqrt(Random01());
            break;
        }
        case EmitShape::Box:
            offset = (glm::vec3(Random01(), Random01(), Random01()) - 0.5f) * s.boxSize;
            break;
        case EmitShape::Mesh:
            if (!s.shapePoints.empty()) {
                const auto last = s.shapePoints.size() - 1;
                // With 4 points a draw of 0.6 gives 2.4, so index 2; the minimum holds the index
                // to the last point.
                const auto i =
                    std::min(last, static_cast<std::size_t>(Random01() * float(s.shapePoints.size())));
                offset = s.shapePoints[i].position;
                dir = s.shapePoints[i].normal;
            }
            break;
    }
    Particle p;
    const float speed = Sample(s.startSpeed);
    // World particles take the emitter's transform once, now, and then stay independent of it;
    // local ones follow it through particleToWorld.
    if (s.simulationSpace == SimulationSpace::World) {
        p.position = transform().TransformPoint(offset);
        p.velocity = transform().TransformDirection(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    p.startSize = p.size = Sample(s.startSize);
    p.rotation = Sample(s.startRotation);
    p.angularVelocity = Sample(s.angularVelocity);
    // One draw serves all channels, so the colour lies on the line between the two ends.
    p.startColor = p.color = glm::mix(s.startColor.min, s.startColor.max, Random01());
    p.lifetime = std::max(1e-4f, Sample(s.startLifetime));
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (!playing_ || paused_ || dt <= 0.f) return;
    const ParticleSettings& s = settings_;
    // With nothing drawn a particle only ages: how many live, and so when the system stops
    // playing, still follows the same clock.
    const bool unseen = NothingIsDrawn();
    // Ageing comes before spawning, so new particles do not age in the step that made them.
    Age(dt, !unseen);
    if (emitting_) {
        // The part of the step left after the delay still emits: with 0.01 s to wait and a step of
        // 0.03, dt becomes 0.02.
        if (delay_ > 0.f) {
            delay_ -= dt;
            if (delay_ > 0.f) return;
            dt = -delay_;
            delay_ = 0.f;
        }
        time_ += dt;
        // Unseen, only a trail's emitter is followed: how far it went says how many particles live.
        float travelled = 0.f;
        if (!unseen || s.rateOverDistance != 0.f) {
            const glm::vec3 pos = transform().position();
            travelled = glm::length(pos - lastEmitterPos_);
            lastEmitterPos_ = pos;
        }
        // The fraction is carried over: 10 a second with steps of 0.25 s gives 2.5, so 2 now and
        // 0.5 kept, then 3. It is used up even with emission disabled, so enabling it later
        // releases no backlog.
        emitAccumulator_ += s.rateOverTime * dt + s.rateOverDistance * travelled;
        const int n = int(emitAccumulator_);
        emitAccumulator_ -= float(n);
        const auto spawn = unseen ? &ParticleSystem::SpawnUnseen : &ParticleSystem::Spawn;
        if (s.emissionEnabled)
            for (int i = 0; i < n; ++i) (this->*spawn)();
        // Capped so that a long step fires no burst due after the end. With time 0, interval 0.5
        // and 3 cycles, reaching 0.6 has fired two; a step that passes several repeats fires them
        // all.
        const float reached = std::min(time_, s.duration);
        for (std::size_t b = 0; s.emissionEnabled && b < s.bursts.size() && b < burstFired_.size(); ++b) {
            const ParticleBurst& burst = s.bursts[b];
            while (burstFired_[b] < burst.cycles &&
                   burst.time + float(burstFired_[b]) * burst.interval <= reached) {
                for (int i = 0; i < burst.count; ++i) (this->*spawn)();
                ++burstFired_[b];
            }
        }
        if (time_ >= s.duration) {
            if (s.looping) {
                // Keeps the overshoot, 1.1 of a 1 s loop becoming 0.1, and avoids fmod by zero.
                time_ = s.duration > 0.f ? std::fmod(time_, s.duration) : 0.f;
                std::fill(burstFired_.begin(), burstFired_.end(), 0);
            } else {
                emitting_ = false;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Age(float dt, bool moved) {
    const ParticleSettings& s = settings_;
    // Local velocities are in the emitter's axes, so world-down gravity is turned into them, once
    // for all particles.
    glm::vec3 g(0.f, -kGravity * s.gravityModifier, 0.f);
    if (moved && s.simulationSpace == SimulationSpace::Local && s.gravityModifier != 0.f)
        g = transform().InverseTransformDirection(g);
    // Drag 2 over 0.1 s keeps 0.8 of the velocity. The clamp stops a large drag or step from
    // reversing it.
    const float keep = s.drag > 0.f ? std::max(0.f, 1.f - s.drag * dt) : 1.f;
    // Backwards: a dead particle takes the last one's place, which has been advanced already.
    for (std::size_t i = particles_.size(); i-- > 0;) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (!moved) continue;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        // Size and colour are derived from their start values, so no error builds up: an
        // endSizeMultiplier of 0.5 gives 0.75 of the start size at half the lifetime.
        const float t = p.age / p.lifetime;
        p.size = p.startSize * (1.f + (s.endSizeMultiplier - 1.f) * t);
        p.color = p.startColor * glm::mix(glm::vec4(1.f), s.endColorMultiplier, t);
    }
}

}  // namespace engine::fx
