/*
 * Checks how world objects answer contacts: which parts a touch runs, what kind of contact an
 * object counts as, which element a collider belongs to, and when a repeated touch is ignored. The
 * fixture's helpers build objects whose parts count their own runs. The tests then either call the
 * interaction hooks directly or step physics until the engine makes the contact itself. The
 * remaining tests follow a particle effect to the end of its lifetime, cast down for a drum, and
 * read the table of registered classes. Engine state is set again before each test, and the game
 * is reset after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/tween/tweens.h"
#include "framework/core/exception.h"
#include "framework/entities/node.h"
#include "framework/settings/asset_folder.h"
#include "framework/templates/component_types.h"
#include "game/layers.h"
#include "game/racers/character/character.h"
#include "game/world/entities/boosts/boost_air.h"
#include "game/world/entities/boosts/boost_ground.h"
#include "game/world/entities/breakables/aerostat_asian.h"
#include "game/world/entities/breakables/barrel.h"
#include "game/world/entities/breakables/barrel_part.h"
#include "game/world/entities/breakables/mine.h"
#include "game/world/entities/breakables/rope_window.h"
#include "game/world/entities/breakables/window.h"
#include "game/world/entities/contacts/contact.h"
#include "game/world/entities/contacts/contact_memory.h"
#include "game/world/entities/contacts/ip_play_particle.h"
#include "game/world/entities/decor/particles.h"
#include "game/world/entities/obstacles/box.h"
#include "game/world/entities/obstacles/drum.h"
#include "game/world/entities/obstacles/obstacle.h"
#include "game/world/entities/obstacles/road_limiter.h"
#include "game/world/entities/pickups/coin.h"
#include "game/world/entities/pickups/key.h"
#include "game/world/entities/registration.h"
#include "game/world/entities/triggers/change_mechanic_trigger.h"
#include "game/world/entities/triggers/change_position_x_trigger.h"
#include "game/world/entities/triggers/controll_disable_trigger.h"
#include "game/world/entities/triggers/trigger_slowmotion_enter.h"
#include "game/world/entities/triggers/trigger_slowmotion_exit.h"
#include "game/world/settings/registration.h"
#include "support/reset_game.h"

namespace {

namespace physics = engine::physics;
using engine::SceneObject;
using namespace Tavrin::Application::Entities;
using InvokeType = InteractablePart::InvokeType;

// The kinds whose reactions other code fills in, made concrete with neutral answers.
struct TestRacer : Character {};
struct TestBoostAir : BoostAir {
    std::string_view GetAnimationName() const override { return "ring"; }
};
struct TestBoostGround : BoostGround {
    std::string_view GetAnimationName() const override { return "pad"; }
};
// One template serves both the coin and the key, because both bases declare the same three magnet
// getters.
template <class Base>
struct Pickup : Base {
    float GetMagnetDistance() const override { return 1.f; }
    float GetMagnetSpeed() const override { return 1.f; }
    float GetMagnetEpsilon() const override { return 0.1f; }
};
using TestCoin = Pickup<Coin>;
using TestKey = Pickup<Key>;
// The empty OnBlow means a blast does nothing to the racer through this hook, and the same body
// fits the mine, the barrel and the balloon.
template <class Base>
struct Blast : Base {
    void OnBlow(Character&) override {}
};
using TestMine = Blast<Mine>;
using TestBarrel = Blast<Barrel>;
using TestAerostat = Blast<AerostatAsian>;

// Counts how often its Action runs.
struct CountingPart : InteractablePart {
    // Runs since the part was made. It is not reset between calls, so a test that calls two hooks
    // has to subtract the earlier count.
    int actions = 0;
    void Action() override { ++actions; }
};

// Members are public because Build, a free function outside the class, has to call Interactable on
// the fixture.
class InteractionContractTest : public ::testing::Test {
  public:
    void SetUp() override {
        // Time, layer collisions and gravity are shared by the whole process, so each test sets
        // them again instead of inheriting what an earlier test left behind.
        engine::Time::Reset();
        physics::ResetLayerCollisions();
        physics::SetGravity({0.f, -9.81f, 0.f});
        Tavrin::Application::NameGameLayers();
        // A coin's touch reads the tuning record.
        Tavrin::Application::Settings::RegisterDataAssets();
        settings_ = std::make_unique<TavrinTests::AssetFolder>(
            TavrinTests::Files{{"Settings/settings.yaml", "data: {index: v1}\n"},
                               {"Settings/settings.application.json",
                                R"({"type": "Tavrin.Application.Settings.Application"})"}});
    }
    void TearDown() override {
        // The game is reset while the settings folder still exists; only then is the folder
        // dropped.
        tavrin::test::ResetGame();
        settings_.reset();
    }

    // Adds T to an object that is already active, so T is enabled before a part can join it. Where
    // T must find its parts at that moment, use Interactable instead.
    template <class T>
    T& Make(const char* name, SceneObject* parent = nullptr) {
        SceneObject* o = SceneObject::Create(name);
        if (parent) o->SetParent(parent, false);
        return o->AddComponent<T>();
    }

    static CountingPart& Part(SceneObject& o, InvokeType type) {
        auto& part = o.AddComponent<CountingPart>();
        part.invokeType = type;
        return part;
    }

    // An interactable built before activation, as templates and blocks are.
    template <class T>
    T& Interactable(const char* name, InvokeType partType, CountingPart** part) {
        SceneObject* o = SceneObject::Create(name);
        // Kept inactive while it is built, so the part is already in place when T is first
        // enabled. The parts list is gathered on enable, and a part added after that would stay
        // out of it until the next one.
        o->SetActive(false);
        *part = &Part(*o, partType);
        T& x = o->AddComponent<T>();
        o->SetActive(true);
        return x;
    }

    // As a member it is constructed before SetUp runs, so it stands before the first scene object
    // is created.
    engine::World world;
    // Makes the collider on first use and returns the same one afterwards, so a test can pass it
    // repeatedly without filling the scene. It has no entity on it or above it, which the
    // FindElement test relies on for its null answer.
    physics::SphereCollider* anyCollider() {
        if (!collider_) collider_ = &SceneObject::Create("other")->AddComponent<physics::SphereCollider>();
        return collider_;
    }

  private:
    // Not owned here; the collider belongs to the scene object it was added to.
    physics::SphereCollider* collider_ = nullptr;
    std::unique_ptr<TavrinTests::AssetFolder> settings_;
};

// Wraps Interactable<T> as a plain function that returns the common base, so a table of cases can
// hold one function pointer per class.
template <class T>
Tavrin::Application::Entities::Interactable& Build(InteractionContractTest& t, InvokeType type,
                                                   CountingPart** part) {
    return t.Interactable<T>("x", type, part);
}

// The list follows the hierarchy and not the order of adding: inChild is added before own, yet own
// has to come first.
TEST_F(InteractionContractTest, PartsListHoldsOwnPartsFirstThenDescendantsEachOnceAndIsRebuiltOnEnable) {
    SceneObject* root = SceneObject::Create("box");
    root->SetActive(false);
    SceneObject* child = SceneObject::Create("child");
    child->SetParent(root, false);
    SceneObject* hidden = SceneObject::Create("hidden");
    hidden->SetParent(child, false);
    // An inactive descendant still counts. Its part must appear in the list although the object
    // itself is never switched on.
    hidden->SetActive(false);
    CountingPart& inChild = Part(*child, InvokeType::Interaction);
    CountingPart& own = Part(*root, InvokeType::Interaction);
    CountingPart& inHidden = Part(*hidden, InvokeType::Interaction);
    Box& box = root->AddComponent<Box>();
    root->SetActive(true);
    EXPECT_EQ(box.interactableParts(), (std::vector<InteractablePart*>{&own, &inChild, &inHidden}));

    // Joins child after inChild. After the rebuild the order is own, inChild, late, inHidden: both
    // parts of child, in the order they were added, come before those of the deeper object.
    CountingPart& late = Part(*child, InvokeType::Interaction);
    EXPECT_EQ(box.interactableParts().size(), 3u);  // not before the next enable
    // Switching the root off and on is the new enable that gathers the list again.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(box.interactableParts(), (std::vector<InteractablePart*>{&own, &inChild, &late, &inHidden}));
}

// Which hook runs a part of each invoke type: the racer hook on a plain obstacle, on a kind that
// extends it (boost) and on kinds that replace it (coin, blowables, barrel, balloon with barrel).
TEST_F(InteractionContractTest, EachHookRunsOnlyThePartsOfItsInvokeType) {
    TestRacer& racer = Make<TestRacer>("racer");
    physics::Collider& other = *anyCollider();
    struct Case {
        const char* name;
        Tavrin::Application::Entities::Interactable& (*make)(InteractionContractTest&, InvokeType,
                                                             CountingPart**);
        // False for the kinds whose racer hook runs no InteractionWithCharacter part. Their
        // collider hook must still run Interaction parts like that of the others.
        bool racerHookRunsParts;
    };
    const Case cases[] = {
        {"Obstacle", &Build<Obstacle>, true},
        {"BoostAir", &Build<TestBoostAir>, true},
        {"Drum", &Build<Drum>, true},
        {"Key", &Build<TestKey>, true},
        {"Coin", &Build<TestCoin>, false},
        {"Window", &Build<Window>, false},
        {"Mine", &Build<TestMine>, false},
        {"Barrel", &Build<TestBarrel>, false},
        {"AerostatAsian", &Build<TestAerostat>, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass builds a fresh object with a single part, so its count starts at zero and the
        // three invoke types cannot mix.
        for (InvokeType type : {InvokeType::Interaction, InvokeType::InteractionWithCharacter,
                                InvokeType::InteractionWithPlayer}) {
            CountingPart* part = nullptr;
            auto& x = c.make(*this, type, &part);
            x.OnInteractionWithCharacter(racer);
            // The part has one counter for both hooks, so the collider hook's share is the
            // difference. For an Obstacle with an Interaction part the count is 0 after the racer
            // hook and 1 after the collider hook, which gives 0 and 1.
            const int afterRacer = part->actions;
            x.OnInteraction(other);
            const int afterCollider = part->actions - afterRacer;
            EXPECT_EQ(afterRacer,
                      type == InvokeType::InteractionWithCharacter && c.racerHookRunsParts ? 1 : 0);
            // An InteractionWithPlayer part expects 0 from both hooks: the racer here is a bare
            // Character, and neither call may run such a part for it.
            EXPECT_EQ(afterCollider, type == InvokeType::Interaction ? 1 : 0);
        }
    }
}

// The queries are called through base pointers or on the built object, so each kind's own override
// answers. Kinds may agree on one query and differ on another: Window and RopeWindow both fire no
// hit event, but only Window disables the main object.
TEST_F(InteractionContractTest, QueriesAnswerByTheFirstOverridingClass) {
    struct Case {
        const char* name;
        Tavrin::Application::Entities::Interactable* x;
        bool events;
    };
    // Interactable has to hand back a part. The queries do not use it, so one pointer is simply
    // overwritten by each call.
    CountingPart* p = nullptr;
    const Case events[] = {
        {"Obstacle", &Interactable<Obstacle>("a", InvokeType::Interaction, &p), true},
        {"Box", &Interactable<Box>("b", InvokeType::Interaction, &p), true},
        {"Coin", &Interactable<TestCoin>("c", InvokeType::Interaction, &p), true},
        {"Trigger", &Interactable<Trigger>("d", InvokeType::Interaction, &p), false},
        {"ChangeMechanicTrigger", &Interactable<ChangeMechanicTrigger>("e", InvokeType::Interaction, &p),
         false},
        {"TriggerSlowmotionExit", &Interactable<TriggerSlowmotionExit>("f", InvokeType::Interaction, &p),
         false},
    };
    for (const Case& c : events) EXPECT_EQ(c.x->IsInteractableEventsRequired(), c.events) << c.name;

    struct PhysicCase {
        const char* name;
        // The hit query is asked through PhysicObject, so a kind that does not derive from it,
        // such as Drum, cannot stand in this table.
        PhysicObject* x;
        bool fires;
    };
    const PhysicCase hits[] = {
        {"Box", &Interactable<Box>("g", InvokeType::Interaction, &p), true},
        {"RoadLimiter", &Interactable<RoadLimiter>("h", InvokeType::Interaction, &p), true},
        {"Brakeable", &Interactable<Brakeable>("i", InvokeType::Interaction, &p), true},
        {"BrakeablePart", &Interactable<BrakeablePart>("j", InvokeType::Interaction, &p), false},
        {"BarrelPart", &Interactable<BarrelPart>("k", InvokeType::Interaction, &p), false},
        {"Window", &Interactable<Window>("l", InvokeType::Interaction, &p), false},
        {"RopeWindow", &Interactable<RopeWindow>("m", InvokeType::Interaction, &p), false},
        {"Mine", &Interactable<TestMine>("n", InvokeType::Interaction, &p), false},
        {"AerostatAsian", &Interactable<TestAerostat>("o", InvokeType::Interaction, &p), false},
    };
    for (const PhysicCase& c : hits) EXPECT_EQ(c.x->IsShouldFireCharacterHitEvent(), c.fires) << c.name;

    EXPECT_TRUE(Interactable<Window>("q", InvokeType::Interaction, &p).IsShouldDisableMainObject());
    EXPECT_TRUE(Interactable<TestBarrel>("r", InvokeType::Interaction, &p).IsShouldDisableMainObject());
    EXPECT_FALSE(Interactable<RopeWindow>("s", InvokeType::Interaction, &p).IsShouldDisableMainObject());
}

// An object can fit more than one kind, so the order of the checks decides. A mine is a
// PhysicObject as well but has to come out as Mine, while the balloon has no kind of its own and
// falls through to PhysicObject. A change to the order in Classify shows up here.
TEST_F(InteractionContractTest, ClassifyPicksTheFirstMatchingKindInReactionOrder) {
    using Kind = Contact::Kind;
    CountingPart* p = nullptr;
    const std::pair<Tavrin::Application::Entities::Interactable*, Kind> cases[] = {
        {&Interactable<ChangeMechanicTrigger>("a", InvokeType::Interaction, &p), Kind::ChangeMechanicTrigger},
        {&Interactable<ChangePositionXTrigger>("b", InvokeType::Interaction, &p),
         Kind::ChangePositionXTrigger},
        {&Interactable<ControllDisableTrigger>("c", InvokeType::Interaction, &p),
         Kind::ControllDisableTrigger},
        {&Interactable<TriggerSlowmotionEnter>("d", InvokeType::Interaction, &p), Kind::Trigger},
        {&Interactable<TestBoostAir>("e", InvokeType::Interaction, &p), Kind::BoostAir},
        {&Interactable<TestBoostGround>("f", InvokeType::Interaction, &p), Kind::BoostGround},
        {&Interactable<TestMine>("g", InvokeType::Interaction, &p), Kind::Mine},
        {&Interactable<TestBarrel>("h", InvokeType::Interaction, &p), Kind::Barrel},
        {&Interactable<TestAerostat>("i", InvokeType::Interaction, &p), Kind::PhysicObject},
        {&Interactable<BarrelPart>("j", InvokeType::Interaction, &p), Kind::PhysicObject},
        {&Interactable<Box>("k", InvokeType::Interaction, &p), Kind::PhysicObject},
        {&Interactable<Obstacle>("l", InvokeType::Interaction, &p), Kind::None},
        {&Interactable<Drum>("m", InvokeType::Interaction, &p), Kind::None},
        {&Interactable<TestCoin>("n", InvokeType::Interaction, &p), Kind::None},
        {&Interactable<TestKey>("o", InvokeType::Interaction, &p), Kind::None},
    };
    // The one-letter object name in the failure message tells which row went wrong.
    for (const auto& [x, kind] : cases) EXPECT_EQ(Contact::Classify(*x), kind) << x->object().name();
}

// The box has both a plain child with a collider and a racer with a collider, so one hierarchy
// covers an element found further up and one found on the collider's own object.
TEST_F(InteractionContractTest, FindElementTakesTheNearestElementUpTheHierarchy) {
    Box& box = Make<Box>("box");
    SceneObject* plain = SceneObject::Create("plain");
    plain->SetParent(&box.object(), false);
    auto& deep = plain->AddComponent<physics::BoxCollider>();
    // The racer stands under the box, so its collider has two elements above or beside it. The
    // nearer one, the racer, must win.
    TestRacer& racer = Make<TestRacer>("racer", &box.object());
    auto& onRacer = racer.object().AddComponent<physics::CapsuleCollider>();
    EXPECT_EQ(Contact::FindElement(deep), &box);
    EXPECT_EQ(Contact::FindElement(onRacer), &racer);
    // With no element anywhere up the hierarchy the answer is null, so callers have to check it.
    EXPECT_EQ(Contact::FindElement(*anyCollider()), nullptr);
}

TEST_F(InteractionContractTest, ContactMemoryHandlesACollidersContactOnceInARow) {
    physics::Collider& a = Make<physics::SphereCollider>("a");
    physics::Collider& b = Make<physics::SphereCollider>("b");
    ContactMemory memory;
    // As the racer uses it: asked, then told, whatever the answer.
    const auto contact = [&memory](const physics::Collider& collider, bool frozen) {
        // Handles only answers and Remember does the storing. Remember is called even after a
        // refusal, and the frozen case below depends on that.
        const bool handled = memory.Handles(&collider, frozen);
        memory.Remember(&collider);
        return handled;
    };
    // A, A, B, A: three handled.
    EXPECT_TRUE(contact(a, false));
    EXPECT_FALSE(contact(a, false));
    EXPECT_TRUE(contact(b, false));
    // Only the last collider is remembered. Once b has come in between, a counts as new again.
    EXPECT_TRUE(contact(a, false));
    // Frozen racers refuse but still remember the collider.
    EXPECT_FALSE(contact(b, true));
    EXPECT_EQ(memory.last(), &b);
    // b was refused while frozen but was remembered, so the same contact after thawing is a repeat
    // and stays unhandled. Another collider or Forget makes b count again.
    EXPECT_FALSE(contact(b, false));
    memory.Forget();
    EXPECT_TRUE(contact(b, false));
}

// The engine's contacts reach the object's Interaction parts for any collider, racer or not:
// a ball falling through a trigger and another landing on a solid box.
TEST_F(InteractionContractTest, EngineContactsRunInteractionPartsForAnyCollider) {
    CountingPart* triggerPart = nullptr;
    TriggerSlowmotionEnter& zone =
        Interactable<TriggerSlowmotionEnter>("zone", InvokeType::Interaction, &triggerPart);
    // The zone is a slab 1 high around y 2, so it spans 1.5 to 2.5. The box below spans -0.5 to
    // 0.5 around the origin, which leaves a gap for the ball to leave the zone before it lands.
    zone.object().transform().SetPosition({0.f, 2.f, 0.f});
    auto& volume = zone.object().AddComponent<physics::BoxCollider>();
    volume.SetSize({4.f, 1.f, 4.f});
    volume.SetTrigger(true);

    CountingPart* boxPart = nullptr;
    Box& box = Interactable<Box>("box", InvokeType::Interaction, &boxPart);
    box.object().AddComponent<physics::BoxCollider>().SetSize({4.f, 1.f, 4.f});

    SceneObject* ball = SceneObject::Create("ball");
    // With a radius of 0.3 the ball's lowest point starts at 3.7, clear of the zone's top at 2.5,
    // so the entry happens while physics steps.
    ball->transform().SetPosition({0.f, 4.f, 0.f});
    ball->AddComponent<physics::SphereCollider>().SetRadius(0.3f);
    ball->AddComponent<physics::RigidBody>();
    // 100 steps of 0.02 s make 2 s. The ball falls 3.2, from 4 to its rest at 0.8, in about 0.8 s,
    // so it has time to land. The steps left over show that lying on the box does not count as a
    // second contact.
    for (int i = 0; i < 100; ++i) physics::Step(0.02f);
    EXPECT_EQ(triggerPart->actions, 1);
    EXPECT_EQ(boxPart->actions, 1);
}

TEST_F(InteractionContractTest, PlayParticlePartPlaysTheNamedEffectForThreeSeconds) {
    SceneObject* root = SceneObject::Create("barrel");
    root->SetActive(false);
    Particles& near = Make<Particles>("near", root);
    Particles& named = Make<Particles>("named", root);
    auto& byPath = root->AddComponent<IP_PlayParticle>();
    // The name has to pick the effect and not the order: near is the first child, and a search
    // that ignored the name would be likely to stop there.
    byPath.ApplyValues({InvokeType::Interaction, "named"});
    Box& box = root->AddComponent<Box>();
    root->SetActive(true);
    // The call goes through the box, so it also needs the part to be in the list that the box
    // gathered on enable.
    box.OnInteraction(*anyCollider());
    EXPECT_EQ(named.lifetime(), IP_PlayParticle::kLifetime);
    EXPECT_EQ(near.lifetime(), 0.f);
}

TEST_F(InteractionContractTest, ParticlesDisposeThemselvesWhenTheirLifetimeEnds) {
    // The effect's lifetime runs on a tween, and tweens are shared by the process, so they are
    // cleared before and after the test.
    engine::tween::Reset();
    Particles& effect = Make<Particles>("effect");
    effect.Create(true);
    effect.Play(3.f);
    auto advance = [](float seconds) {
        // The margin of 1e-4 keeps rounding in the running sum from adding a step: 2.9 s gives 29
        // steps of 0.1 s and 0.2 s gives 2. The effect is therefore looked at just before its 3 s
        // are over and just after.
        for (float t = 0.f; t < seconds - 1e-4f; t += 0.1f) engine::tween::Update(0.1f, 0.1f);
    };
    advance(2.9f);
    EXPECT_TRUE(effect.isCreated());
    advance(0.2f);
    EXPECT_FALSE(effect.isCreated());
    engine::tween::Reset();
}

TEST_F(InteractionContractTest, LandingCastFindsTheDrumBelowOnlyOnTheInteractableLayer) {
    auto drumAt = [&](const char* name, float z, int layer) -> Drum& {
        Drum& drum = Make<Drum>(name);
        drum.object().SetLayer(layer);
        drum.object().transform().SetPosition({0.f, -20.f, z});
        // Each drum's top lies at y -19.5, the centre at -20 plus half the height. In z it reaches
        // 1.5 either way, so the drum at z 2 covers 0.5 to 3.5. A ray straight down from the racer
        // at z 0 would miss it, and only a cast from further ahead can hit.
        drum.object().AddComponent<physics::BoxCollider>().SetSize({3.f, 1.f, 3.f});
        return drum;
    };
    // Below the racer + 2 forward, far down: found without a length limit.
    Drum& drum = drumAt("drum", 2.f, 9);
    // Stands right under the second cast, which starts at 48 + 2 = 50, so only its layer can keep
    // it from being found.
    drumAt("ground-drum", 50.f, 8);
    // The drums were placed through their transforms with no physics step since, so the new
    // positions are passed to physics before the casts.
    physics::SyncTransforms();
    physics::RaycastHit hit;
    EXPECT_EQ(Contact::CastLandingDrum({0.f, 0.f, 0.f}, hit), &drum);
    EXPECT_NEAR(hit.point.y, -19.5f, 1e-3f);
    // Above a drum on another layer: nothing.
    EXPECT_EQ(Contact::CastLandingDrum({0.f, 0.f, 48.f}, hit), nullptr);
    // The same hit is used for both casts, so this also shows that a miss clears the collider left
    // by the earlier one.
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(InteractionContractTest, RegisteredClassesNameTheirBasesAndAbstractOnesRefuseToBeAdded) {
    using Tavrin::Templates::ComponentTypes;
    // The table is shared by the process. It is emptied here so that the test sees only its own
    // entries, and again at the end so that they do not reach other tests.
    ComponentTypes::Reset();
    // The world's classes walk up to the framework's entity, as in the game.
    ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
    RegisterWorldEntityTypes();
    // A class is found by its full name or by the last part alone, as the queries here use both
    // forms.
    EXPECT_TRUE(ComponentTypes::IsA("Tavrin.Application.Entities.RopeWindow", typeid(PhysicObject)));
    EXPECT_TRUE(ComponentTypes::IsA("Window", typeid(GenerationElement)));
    EXPECT_TRUE(ComponentTypes::IsA("IP_PlayParticle", typeid(InteractablePart)));
    // A drum is an Obstacle without being a PhysicObject, which agrees with Classify giving
    // Kind::None for it.
    EXPECT_FALSE(ComponentTypes::IsA("Drum", typeid(PhysicObject)));
    const auto* blowable = ComponentTypes::Find("Blowable");
    ASSERT_NE(blowable, nullptr);
    SceneObject* o = SceneObject::Create("mine");
    // Blowable has an entry so that it can be looked up, but it is abstract, so adding it to an
    // object has to throw.
    EXPECT_THROW(blowable->add(*o), Tavrin::Exception);

    const auto* obstacle = ComponentTypes::Find("Obstacle");
    ASSERT_NE(obstacle, nullptr);
    auto& added = static_cast<Obstacle&>(obstacle->add(*o));
    // Values reach a component in two steps: read turns the JSON into stored values, and ApplyTo
    // writes them onto the component. Both happen inside the callback, where the node and the read
    // context are at hand.
    engine::data::ParseJson(R"({"isDeadly": true})", "test.prefab",
                            [&](const engine::data::Node& values, engine::data::ReadContext& context) {
                                obstacle->read(values, context)->ApplyTo(added, *o);
                            });
    EXPECT_TRUE(added.isDeadly);
    Tavrin::Templates::ComponentTypes::Reset();
}

}  // namespace
