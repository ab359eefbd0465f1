/*
 * Plays the game's particle effects from the shipped object templates and checks where they come
 * from, how long they last and where they end up. An effect is taken from the pool of its kind,
 * stays under its owner or is detached from it, and goes back when it is disposed or its lifetime
 * ends, so many tests read the pool's count. Time moves only through Advance, which runs starts,
 * tweens and particle systems frame by frame. The later tests use the same fixture for the record
 * flag, for joints laid with a block and for the planes spawner.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/fx/animation.h"
#include "engine/fx/fx.h"
#include "engine/fx/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/particle_system_renderer.h"
#include "engine/render/texture.h"
#include "engine/tween/tweens.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "game/progression/economy/particles_currency.h"
#include "game/racers/character/character.h"
#include "game/world/entities/breakables/aerostat_simple.h"
#include "game/world/entities/breakables/barrel.h"
#include "game/world/entities/breakables/mine.h"
#include "game/world/entities/decor/new_record_flag.h"
#include "game/world/entities/decor/particles_kinds.h"
#include "game/world/entities/decor/planes_with_loops_spawner.h"
#include "game/world/entities/obstacles/drum.h"
#include "game/world/entities/obstacles/joint_fix.h"
#include "game/world/entities/pickups/coin.h"
#include "game/world/settings/registration.h"
#include "game/world/shipped_world.h"
#include "support/allocation_counter.h"

namespace {

namespace Entities = Tavrin::Application::Entities;
using engine::SceneObject;
using Entities::Particles;
using Tavrin::Managers::PoolsManager;

// Compares each axis with a tolerance of 1e-4, because world positions are computed through parent
// transforms and pick up rounding. At the largest coordinate used here, 300, neighbouring floats
// lie about 3e-5 apart, so the tolerance still covers it.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// The shipped object templates of the particle kinds, their pools built as at start-up.
class ParticlesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::tween::Reset();
        Tavrin::Templates::Template::RegisterLoader(scene.store);
        engine::fx::RegisterAssetLoaders(scene.store);
        Tavrin::Templates::ComponentTypes::Register<Entities::ParticlesCurrency, Tavrin::Entities::Node>(
            "Tavrin.Application.Entities.ParticlesCurrency");
        // The pools are built last, with the loaders and the currency's component type already in
        // place.
        Tavrin::Managers::PrefabsManager::RegisterPoolTemplates();
    }
    // Runs before the fixture's members are destroyed, so lifetimes still counting down are
    // dropped while the effects they would dispose still exist.
    void TearDown() override { engine::tween::Reset(); }

    // An entity of class T on a fresh live object, as the blocks lay them.
    template <class T>
    T& Owner(const char* name, glm::vec3 at = glm::vec3(0.f)) {
        SceneObject* o = SceneObject::Create(name);
        o->transform().SetPosition(at);
        T& owner = o->AddComponent<T>();
        owner.Create(true);
        return owner;
    }

    // Frames of 1/20 s: the world's starts, tweens (the effects' lifetimes) and particle systems.
    void Advance(float seconds) {
        // The margin of 1e-4 absorbs rounding in the running sum, so Advance(0.2) makes four
        // frames and not five. Over long spans the sum drifts further than that, so leave a frame
        // or two of slack around the end of a lifetime.
        for (float t = 0.f; t < seconds - 1e-4f; t += 0.05f) {
            // Starts run before tweens and particles, so whatever was created since the last frame
            // is started before it moves.
            scene.world.RunStarts();
            engine::tween::Update(0.05f, 0.05f);
            engine::fx::UpdateParticles(0.05f, 0.05f);
        }
    }

    Tavrin::Pool& PoolOf(std::type_index kind) {
        Tavrin::Pool* pool = PoolsManager::Find(kind);
        EXPECT_NE(pool, nullptr);
        return *pool;
    }

    // Supplies the asset store that the loaders are registered on and the world whose starts
    // Advance runs.
    ShippedWorld scene;
};

struct Kind {
    std::type_index type;
    const char* name;
};

std::vector<Kind> AllKinds() {
    std::vector<Kind> kinds;
// Takes both the type and the class name from the same list entry, so a kind added to the list
// joins the tests that loop over AllKinds, under its own name in the trace.
#define TAVRIN_KIND(K) kinds.push_back({typeid(Entities::K), #K});
    TAVRIN_FOR_EACH_PARTICLES_KIND(TAVRIN_KIND)
#undef TAVRIN_KIND
    return kinds;
}

TEST_F(ParticlesTest, EveryKindComesFromItsOwnPoolWithAQuietSystemOfItsOwnSeed) {
    const std::vector<Kind> kinds = AllKinds();
    // A kind added to the list has to raise this number, and the checks below then ask for a
    // pooled template with a seed of its own.
    ASSERT_EQ(kinds.size(), 22u) << "with the currency's coin flight, the game's 23 kinds";
    std::vector<Tavrin::Pool*> seen;
    std::vector<std::uint32_t> seeds;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        Tavrin::Pool* pool = PoolsManager::Find(kind.type);
        ASSERT_NE(pool, nullptr) << "no template of this kind under Prefabs";
        // typeid on the reference gives the real class of the pooled object, so a pool filled with
        // another kind, or only with the base, is caught here.
        EXPECT_EQ(std::type_index(typeid(pool->GetReference())), kind.type);
        EXPECT_EQ(std::find(seen.begin(), seen.end(), pool), seen.end());
        seen.push_back(pool);

        auto& effect = dynamic_cast<Particles&>(pool->Create());
        auto* system = effect.GetComponent<engine::fx::ParticleSystem>();
        ASSERT_NE(system, nullptr);
        // A light glows as soon as it is laid (the blocks lay it from its pool as it is); every
        // other kind waits for its Play.
        EXPECT_EQ(system->isPlaying(), kind.type == typeid(Entities::AsianLight));
        EXPECT_FALSE(system->useAutoRandomSeed) << "its numbers must not come from the race's stream";
        seeds.push_back(system->randomSeed);
        effect.Play(true);
        Advance(0.2f);
        int alive = 0;
        std::vector<engine::fx::ParticleSystem*> systems;
        effect.object().GetComponentsInChildren(systems);
        // Counted over the whole hierarchy, since an effect may be built from several systems and
        // the one on the root need not emit.
        for (auto* s : systems) alive += s->particleCount();
        EXPECT_GT(alive, 0) << "playing shows particles";
        effect.Dispose();
    }
    // Sorting puts equal seeds next to each other, so adjacent_find reaches the end only if all of
    // them differ.
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(std::adjacent_find(seeds.begin(), seeds.end()), seeds.end()) << "each kind its own seed";
}

TEST_F(ParticlesTest, PuffsAreSoftRoundDotsAndTheEffectsARacerCarriesStayAboutItsSize) {
    // What a racer wears (burning, boosted): the camera follows it from just behind.
    const std::vector<std::type_index> carried = {typeid(Entities::ParticlesDeathFireTrail),
                                                  typeid(Entities::ParticlesFireTrail),
                                                  typeid(Entities::ParticlesVehicleBubble)};
    constexpr float kRiderHeight = 2.f;
    for (const Kind& kind : AllKinds()) {
        SCOPED_TRACE(kind.name);
        auto& effect = dynamic_cast<Particles&>(PoolOf(kind.type).Create());
        std::vector<engine::render::ParticleSystemRenderer*> renderers;
        effect.object().GetComponentsInChildren(renderers, true);
        ASSERT_FALSE(renderers.empty());
        for (const auto* renderer : renderers) {
            const auto* system = renderer->object().GetComponent<engine::fx::ParticleSystem>();
            const engine::fx::ParticleSettings& settings = system->settings();
            // Pieces of paper or rope turn as they fall, and may be square; puffs do not turn.
            const bool pieces = settings.angularVelocity.max != settings.angularVelocity.min;
            const auto& dot = renderer->sharedMaterial()->mainTexture();
            // Pieces are told apart by their range of spin alone: a range with equal ends counts
            // as not turning. They skip the checks below, including the one for a missing texture.
            if (pieces) continue;
            ASSERT_NE(dot, nullptr) << renderer->object().name() << ": a flat square";
            const engine::render::Bitmap& pixels = dot->pixels();
            const int w = pixels.width(), h = pixels.height();
            // With a width of at least 9, a quarter of it is at least 2 pixels, so the sample
            // taken half way out differs from the centre.
            ASSERT_GT(w, 8);
            EXPECT_EQ(pixels.GetPixel(w / 2, h / 2).a, 255) << "solid at the centre";
            // Four corners and the middle of the top edge: a filled square would fail at the
            // corners, and a dot cut off by the border would fail at the edge.
            for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {w / 2, 0}})
                EXPECT_EQ(pixels.GetPixel(x, y).a, 0) << "clear at the rim and the corners";
            // Half way from the centre to the right rim; in a dot 64 pixels wide that is x 48 on
            // the middle row. The bounds rule out a hard disc, which would still be 255 there, and
            // a dot that has already faded out.
            const int halfway = pixels.GetPixel(w / 2 + w / 4, h / 2).a;
            EXPECT_GT(halfway, 40) << "soft: fading between centre and rim";
            EXPECT_LT(halfway, 230);
            if (std::find(carried.begin(), carried.end(), kind.type) != carried.end()) {
                // The largest size a puff reaches: the top of its start size, times the end
                // multiplier if that makes it grow. A start of 1.2 with a multiplier of 1.5 gives
                // 1.8 and passes. A multiplier of 0.5 counts as 1, because such a puff is largest
                // when it appears.
                EXPECT_LE(settings.startSize.max * std::max(1.f, settings.endSizeMultiplier), kRiderHeight)
                    << renderer->object().name() << ": a puff bigger than the racer hides it";
            }
        }
        effect.Dispose();
    }
}

TEST_F(ParticlesTest, EveryPoolHoldsItsRaceShareUpFrontAndHandsItOutWithoutMakingMore) {
    for (const Kind& kind : AllKinds()) {
        SCOPED_TRACE(kind.name);
        Tavrin::Pool& pool = PoolOf(kind.type);
        // The pooled kind itself states its start share. The capacity is what the pool has made
        // and the count is what is handed out, so taking the whole share must raise the count to
        // start and leave the capacity as it was.
        const int start = pool.GetReference().GetPoolStartElementsCount();
        EXPECT_GT(start, 0);
        EXPECT_EQ(pool.capacity(), start);
        std::vector<Particles*> taken;
        for (int i = 0; i < start; ++i) taken.push_back(Particles::Take(kind.type, nullptr));
        EXPECT_EQ(pool.capacity(), start) << "handing out the start share makes nothing";
        EXPECT_EQ(pool.count(), start);
        // Given back so that the fire taken below comes from a full pool.
        for (Particles* effect : taken) effect->Dispose();
    }
    // Noted before the first death so that the capacity can be compared after the fire has been
    // taken.
    const int fires = PoolOf(typeid(Entities::ParticlesDeathFireTrail)).capacity();
    // The death plays it for 99 s under the racer; the first death makes nothing new.
    auto& racer = Owner<Entities::Element>("racer", {3.f, 4.f, 50.f});
    auto* fire = Particles::Take<Entities::ParticlesDeathFireTrail>(&racer);
    ASSERT_NE(fire, nullptr);
    fire->Play(Entities::ParticlesDeathFireTrail::kDeathLifetime);
    EXPECT_EQ(PoolOf(typeid(Entities::ParticlesDeathFireTrail)).capacity(), fires);
    // Played with a lifetime and without detaching, the fire stays a child of the racer and moves
    // with it.
    EXPECT_EQ(fire->object().parent(), &racer.object());
    EXPECT_TRUE(Near(fire->GetPosition(), racer.GetPosition()));
    // One second short of the 99 s lifetime; the next 1.1 s go past it. The gap on each side is
    // wider than a frame, so rounding in Advance cannot decide the result.
    Advance(98.f);
    EXPECT_TRUE(fire->isCreated());
    Advance(1.1f);
    EXPECT_FALSE(fire->isCreated());
}

// Both cases play the same effect from the same place and then dispose of the owner, so the detach
// flag is the only difference between them.
TEST_F(ParticlesTest, KeptUnderItsOwnerAnEffectLeavesWithItDetachedItOutlivesIt) {
    struct Case {
        const char* name;
        bool detach;
    };
    for (const Case& c : {Case{"kept", false}, Case{"detached", true}}) {
        SCOPED_TRACE(c.name);
        Tavrin::Pool& pool = PoolOf(typeid(Entities::ParticlesBoostAir));
        auto& owner = Owner<Entities::Element>("ring", {0.f, 5.f, 40.f});
        auto* effect = Particles::Take<Entities::ParticlesBoostAir>(&owner);
        ASSERT_NE(effect, nullptr);
        // An offset within the owner's space: (1, 0, 0) under an owner at (0, 5, 40) is (1, 5, 40)
        // in the world. Detaching must keep that world position, so both cases expect the same
        // point.
        effect->SetLocalPosition({1.f, 0.f, 0.f});
        effect->Play(c.detach);
        EXPECT_EQ(effect->object().parent() == &owner.object(), !c.detach);
        EXPECT_TRUE(Near(effect->GetPosition(), {1.f, 5.f, 40.f})) << "where it was played";

        // Disposing the owner takes its children along, so the kept effect is back in the pool at
        // once and the count is 0. The detached one no longer has this owner and stays handed out.
        owner.Dispose();
        EXPECT_EQ(effect->isCreated(), c.detach);
        EXPECT_EQ(pool.count(), c.detach ? 1 : 0) << "a kept effect went back to its pool";
        // Only the detached effect still has a lifetime to run out here. For the kept one the
        // checks show that it stays gone and is not returned a second time.
        Advance(Particles::kDetachedLifetime + 0.1f);
        EXPECT_FALSE(effect->isCreated());
        EXPECT_EQ(pool.count(), 0);
    }
}

TEST_F(ParticlesTest, WorldObjectsPlayTheirKindAndRepeatedPlaysDoNotPileUp) {
    // The coin reads the shipped game settings.
    engine::audio::RegisterAssetLoaders(scene.store);
    Tavrin::Application::Settings::RegisterDataAssets();
    auto& coin = Owner<Entities::Coin>("coin", {2.f, 3.f, 30.f});
    coin.Collect();
    Tavrin::Pool& pickups = PoolOf(typeid(Entities::ParticlesCoinPickup));
    ASSERT_EQ(pickups.count(), 1);
    // The count above is exactly 1, so the first element is the pick-up this coin has just played.
    auto& pickup = pickups.Element(0);
    EXPECT_EQ(pickup.object().parent(), nullptr) << "a pick-up plays detached";
    EXPECT_TRUE(Near(pickup.GetPosition(), {2.f, 3.f, 30.f}));

    // Every racer landing on a drum plays its particles; they are the same ones, restarted.
    auto& drum = Owner<Entities::Drum>("drum");
    // For works with the effect held in drum.particles. The first landing takes one from the pool
    // and the next two play the same one again, so the count is 1 after three landings.
    for (int landing = 0; landing < 3; ++landing)
        Particles::For<Entities::ParticlesDrum>(drum.particles, drum)
            ->Play(Entities::Drum::kParticlesLifetime);
    Tavrin::Pool& drums = PoolOf(typeid(Entities::ParticlesDrum));
    EXPECT_EQ(drums.count(), 1);
    // The drum's particles were not detached, so they leave with it, unlike the coin's pick-up,
    // which has no parent.
    drum.Dispose();
    EXPECT_EQ(drums.count(), 0) << "they went with the drum";
}

// Blocks store no explosion of their own: a blowable plays its kind's pooled one, detached, where
// it blew up.
TEST_F(ParticlesTest, BlowablesWithoutAnAuthoredExplosionPlayTheirKindWhereTheyBlewUp) {
    struct Case {
        const char* name;
        // A std::function, because each lambda captures the fixture and the position and returns a
        // different class as its Blowable base.
        std::function<Entities::Blowable&()> make;
        std::type_index kind;
    };
    // Off the origin on each axis, so an explosion left at the origin or moved along one axis only
    // would not pass.
    const glm::vec3 at{1.f, 2.f, 40.f};
    const Case cases[] = {
        {"mine", [&]() -> Entities::Blowable& { return Owner<Entities::Mine>("mine", at); },
         typeid(Entities::ParticlesMineExplosion)},
        {"barrel", [&]() -> Entities::Blowable& { return Owner<Entities::Barrel>("barrel", at); },
         typeid(Entities::ParticlesBarrelExplosion)},
        {"balloon", [&]() -> Entities::Blowable& { return Owner<Entities::AerostatSimple>("balloon", at); },
         typeid(Entities::ParticlesAerostatExplosion)},
    };
    SceneObject* racerObject = SceneObject::Create("racer");
    struct Racer : Entities::Character {};
    auto& racer = racerObject->AddComponent<Racer>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entities::Blowable& blowable = c.make();
        blowable.Blow(racer);
        Tavrin::Pool& effects = PoolOf(c.kind);
        // Each case has a kind and a pool of its own. Explosions from earlier cases are still out,
        // as no time passes in this test, but they do not add to this count.
        ASSERT_EQ(effects.count(), 1);
        auto& effect = effects.Element(0);
        EXPECT_EQ(effect.object().parent(), nullptr) << "an explosion plays detached";
        EXPECT_TRUE(Near(effect.GetPosition(), at));
        blowable.Dispose();
        EXPECT_EQ(effects.count(), 1) << "it outlives what blew up";
    }
}

TEST_F(ParticlesTest, RunningEffectsAllocateNothingOnceWarm) {
    auto& owner = Owner<Entities::Element>("track");
    // One detached effect and one kept under its owner with a lifetime of 1 s, so both ways back
    // to the pool are covered.
    auto play = [&owner] {
        Particles::Take<Entities::ParticlesCoinPickup>(&owner)->Play(true);
        Particles::Take<Entities::ParticlesFireTrail>(&owner)->Play(1.f);
    };
    // The first rounds may allocate while pools, tweens and particle buffers grow to the size they
    // need. Each round runs past the detached lifetime, so the pick-up is back before the next one
    // is taken.
    for (int warm = 0; warm < 3; ++warm) {
        play();
        Advance(Particles::kDetachedLifetime + 0.1f);
    }
    // Read only after the warm-up. The measured round repeats a warm-up round exactly, stepping
    // included, so an allocation in taking, playing, updating or disposing makes the two counts
    // differ.
    const std::size_t before = tavrin::test::AllocationCount();
    play();
    Advance(Particles::kDetachedLifetime + 0.1f);
    EXPECT_EQ(tavrin::test::AllocationCount(), before);
}

TEST_F(ParticlesTest, TheCoinFlightTemplateFindsItsTwoSystems) {
    auto& flight = PoolsManager::CreateElement<Entities::ParticlesCurrency>();
    // The template has to fill both pointers on creation, and with two different systems: one that
    // plays during the flight and one that waits for its end.
    ASSERT_NE(flight.particlesMove, nullptr);
    ASSERT_NE(flight.particlesStop, nullptr);
    EXPECT_NE(flight.particlesMove, flight.particlesStop);
    EXPECT_TRUE(flight.particlesMove->isPlaying()) << "the coins trail from the start";
    EXPECT_FALSE(flight.particlesStop->isPlaying());
    // One frame more than the flight takes, so the arrival has been handled when the flash is
    // checked.
    Advance(Entities::ParticlesCurrency::kFlightTime + 0.05f);
    EXPECT_TRUE(flight.particlesStop->isPlaying()) << "the flash where they arrive";
}

TEST_F(ParticlesTest, TheNewRecordFlagRaisesItsStoredClipOnEveryCreation) {
    SceneObject* o = SceneObject::Create("flag");
    o->SetActive(false);
    SceneObject::Create("cloth", o);
    auto& flag = o->AddComponent<Entities::NewRecordFlag>();
    // Creates and disposes the flag twice on one object, since a second showing could fail to
    // start the clip or could add another player.
    for (int shown = 0; shown < 2; ++shown) {
        o->SetActive(true);
        flag.Create(true);
        ASSERT_NE(flag.animation, nullptr);
        EXPECT_TRUE(flag.animation->IsPlaying(Entities::NewRecordFlag::flagAnimationName));
        flag.Dispose();
    }
    // Counts the players left on the object after both rounds. The second creation must use the
    // one that is there already.
    std::vector<engine::fx::Animation*> players;
    o->GetComponents(players);
    EXPECT_EQ(players.size(), 1u) << "the reused object keeps one clip player";
}

// A joint authored at the origin, laid with its block far along the track.
TEST_F(ParticlesTest, AJointIsAnchoredWhereItsBlockWasLaid) {
    struct Case {
        const char* name;
        bool connected;
        glm::vec3 expected;
    };
    // The rope's place in the world: its block at z 300 plus the local offset (4, 2, 0) set below.
    const glm::vec3 laid{4.f, 2.f, 300.f};
    const glm::vec3 bodyAt{4.f, 10.f, 290.f};
    // The connected anchor is given in the space of what the joint is tied to. For the world that
    // is the laid position itself. For a holder that is not rotated it is the difference: (4, 2,
    // 300) - (4, 10, 290) = (0, -8, 10).
    for (const Case& c : {Case{"to the world", false, laid}, Case{"to a body", true, laid - bodyAt}}) {
        SCOPED_TRACE(c.name);
        SceneObject* block = SceneObject::Create("block");
        block->transform().SetPosition({0.f, 0.f, 300.f});
        SceneObject* o = SceneObject::Create("rope", block);
        // Inactive until the body, the joint and JointFix are all in place, so the fix finds a
        // finished joint when it is created.
        o->SetActive(false);
        o->transform().SetLocalPosition({4.f, 2.f, 0.f});
        o->AddComponent<engine::physics::RigidBody>();
        auto& joint = o->AddComponent<engine::physics::FixedJoint>();
        joint.SetConnectedAnchor({4.f, 2.f, 0.f});  // as authored, at the origin
        if (c.connected) {
            SceneObject* holder = SceneObject::Create("holder");
            holder->transform().SetPosition(bodyAt);
            joint.SetConnectedBody(&holder->AddComponent<engine::physics::RigidBody>());
        }
        auto& fix = o->AddComponent<Entities::JointFix>();
        o->SetActive(true);
        fix.Create(true);
        EXPECT_TRUE(Near(joint.connectedAnchor(), c.expected));
    }
}

// The planes spawner over a zone at (100, 40, 50) sized 20 × 6 × 10, with 1.5 s between planes.
class PlanesSpawnerTest : public ParticlesTest {
  protected:
    Entities::PlanesWithLoopsSpawner& Spawner() {
        SceneObject* o = SceneObject::Create("planes");
        // Handed to the caller still inactive. Enabling sends the first plane at once, so the
        // delay has to be set before that.
        o->SetActive(false);
        o->transform().SetPosition({100.f, 40.f, 50.f});
        // The collider keeps its default size, so the scale gives the zone its extent: x 90 to
        // 110, y 37 to 43 and z 45 to 55, the bounds the test checks.
        o->transform().SetLocalScale({20.f, 6.f, 10.f});
        o->AddComponent<engine::physics::BoxCollider>().SetTrigger(true);
        auto& spawner = o->AddComponent<Entities::PlanesWithLoopsSpawner>();
        spawner.delayBetweenPlanes = 1.5f;
        return spawner;
    }
    Tavrin::Pool& Planes() { return PoolOf(typeid(Entities::ParticlesPlanesWithLoops)); }
};

TEST_F(PlanesSpawnerTest, PlanesAppearInsideTheZoneEveryDelayWhileEnabled) {
    auto& spawner = Spawner();
    spawner.object().SetActive(true);
    ASSERT_EQ(Planes().count(), 1) << "the first plane at once";
    EXPECT_FALSE(spawner.GetComponent<engine::physics::Collider>()->enabled()) << "the zone is no body";

    // (time since enabling, planes flying): each lives 2 s, a new one every 1.5 s.
    struct Step {
        float at;
        int flying;
    };
    // Planes start at 0, 1.5 and 3.0 s and leave 2 s later. At 1.4 s only the first flies and at
    // 1.6 s the second has joined it. At 2.1 s the first is gone, and at 3.1 s the second and
    // third are out.
    float now = 0.f;
    for (const Step& step : {Step{1.4f, 1}, Step{1.6f, 2}, Step{2.1f, 1}, Step{3.1f, 2}}) {
        // The steps hold times since enabling, while Advance takes a span, so only the difference
        // is played: 1.4, 0.2, 0.5 and 1.0 s.
        Advance(step.at - now);
        now = step.at;
        EXPECT_EQ(Planes().count(), step.flying) << "at " << step.at << " s";
    }
    // The points are random, so many are drawn: a wrong extent on one axis would be very unlikely
    // to stay hidden over 200 of them.
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = spawner.RandomPointInZone();
        ASSERT_TRUE(p.x >= 90.f && p.x <= 110.f && p.y >= 37.f && p.y <= 43.f && p.z >= 45.f && p.z <= 55.f)
            << p.x << ", " << p.y << ", " << p.z;
    }
    for (Tavrin::Entities::Node* plane : Planes().GetActiveElements()) {
        const glm::vec3 p = plane->GetPosition();
        EXPECT_TRUE(p.x >= 90.f && p.x <= 110.f && p.z >= 45.f && p.z <= 55.f);
        // As a child of the zone's object, a plane would take on its scale of 20 × 6 × 10.
        EXPECT_EQ(plane->GetScale(), glm::vec3(1.f)) << "not sized by the zone's object";
    }

    spawner.object().SetActive(false);
    // Longer than a plane's 2 s and the 1.5 s delay together, so the planes already out have
    // ended, and a timer still running would have sent new ones by now.
    Advance(4.f);
    EXPECT_EQ(Planes().count(), 0) << "disabled, it sends no more";
    spawner.object().SetActive(true);
    // The first plane again comes at once on enabling, with no delay to wait for and no frame
    // advanced.
    EXPECT_EQ(Planes().count(), 1) << "and starts again when enabled";
}

}  // namespace
