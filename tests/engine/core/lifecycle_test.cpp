/*
 * Checks when components and objects get their lifecycle calls, by having small components write
 * each call to a log that is compared whole. Most tests drive the world by hand with RunStarts,
 * RunUpdate and FlushDestroyed instead of running a loop, so each can stop between steps and look.
 * Further tests cover finding objects, reparenting, angle conversion and the serials that tell one
 * world from another. Objects are made through static calls and land in the world the fixture
 * holds, which therefore has to exist first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/main_loop.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

using engine::SceneObject;

// Records every lifecycle call as "<tag>:<call>".
struct Recorder : engine::Component {
    std::vector<std::string>* log;
    std::string tag;
    Recorder(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {
        // Only the frame and application calls are asked for by flag. Awake, OnEnable, Start and
        // OnDisable need none: Scripted and Starts below get them without calling Wants.
        Wants(engine::kUpdate | engine::kLateUpdate | engine::kFixedUpdate | engine::kApplicationEvents);
    }
    void Say(const char* what) { log->push_back(tag + ":" + what); }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void FixedUpdate() override { Say("FixedUpdate"); }
    void OnDisable() override { Say("OnDisable"); }
    void OnDestroy() override { Say("OnDestroy"); }
    void OnApplicationQuit() override { Say("Quit"); }
};

class LifecycleTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::Time::Reset(); }
    std::vector<std::string> log;  // outlives the world, whose teardown still logs
    engine::World world;
    engine::HeadlessPlatform platform;
};

TEST_F(LifecycleTest, ActiveObjectAwakesAndEnablesAtOnceAndStartsBeforeFirstUpdate) {
    SceneObject* o = SceneObject::Create("a");
    o->AddComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    log.clear();
    // Start is paid out by RunStarts, not by AddComponent or RunUpdate, so it has to be called
    // before the first update for the log to begin with Start.
    world.RunStarts();
    world.RunUpdate();
    world.RunUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:Update"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    SceneObject* parent = SceneObject::Create("parent");
    // Switched off before the child exists, so the child is inactive through its parent alone
    // while its own flag stays on.
    parent->SetActive(false);
    SceneObject* child = SceneObject::Create("child", parent);
    child->AddComponent<Recorder>(&log, "c");
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    log.clear();
    parent->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
    world.RunUpdate();
    EXPECT_EQ(log.size(), 1u) << "an inactive component must not update";
}

TEST_F(LifecycleTest, DisabledComponentAwakesButNeverEnablesOrStarts) {
    SceneObject* o = SceneObject::Create("a");
    // Off first, so that the component can be disabled before it is woken; on an active object
    // AddComponent would call Awake and OnEnable at once.
    o->SetActive(false);
    auto& r = o->AddComponent<Recorder>(&log, "a");
    r.SetEnabled(false);
    o->SetActive(true);
    world.RunStarts();
    world.RunUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake"}));
    // Enabling makes up what was held back: OnEnable comes at once and Start at the next
    // RunStarts, while Awake is not repeated.
    r.SetEnabled(true);
    world.RunStarts();
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable", "a:Start"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndStaleIdsResolveToNothing) {
    SceneObject* o = SceneObject::Create("a");
    o->AddComponent<Recorder>(&log, "a");
    SceneObject* child = SceneObject::Create("b", o);
    child->AddComponent<Recorder>(&log, "b");
    // Both ids are taken while the objects live, since the child goes with its parent and neither
    // pointer may be used after the flush.
    engine::ObjectId id = o->id(), childId = child->id();
    log.clear();
    SceneObject::Destroy(o);
    EXPECT_EQ(world.Resolve(id), o) << "still there until the frame ends";
    world.FlushDestroyed();
    // The whole subtree is disabled before any of it is destroyed, parent before child in both
    // rounds, so OnDisable can still count on every object of the subtree being there.
    EXPECT_EQ(log, (std::vector<std::string>{"a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy"}));
    EXPECT_EQ(world.Resolve(id), nullptr);
    EXPECT_EQ(world.Resolve(childId), nullptr);
    // The new object may be given a slot just freed, which is when an id made of the slot alone
    // would wrongly answer for it.
    SceneObject* reused = SceneObject::Create("c");
    EXPECT_EQ(world.Resolve(id), nullptr) << "a reused slot must not answer an old id";
    EXPECT_EQ(world.Resolve(reused->id()), reused);
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(LifecycleTest, ComponentRemovedDuringUpdateIsNotCalledAgain) {
    struct Killer : engine::Component {
        SceneObject* victim;
        explicit Killer(SceneObject* v) : victim(v) { Wants(engine::kUpdate); }
        // Runs in both updates. The second call finds the victim already off and must not log
        // another OnDisable.
        void Update() override { victim->SetActive(false); }
    };
    SceneObject* victim = SceneObject::Create("victim");
    SceneObject* killer = SceneObject::Create("killer");
    // Added before the victim's Recorder so that it updates first. The Recorder is then still due
    // in the same pass when it is switched off, and v:Update must not appear.
    killer->AddComponent<Killer>(victim);
    victim->AddComponent<Recorder>(&log, "v");
    log.clear();
    world.RunStarts();
    world.RunUpdate();
    world.RunUpdate();
    EXPECT_EQ(log, (std::vector<std::string>{"v:Start", "v:OnDisable"}));
}

// Switching an object on follows what its components' callbacks do on the way: a component
// switched off or added by an earlier one, or the object itself switched off again, is called
// exactly as that leaves it, and a second switch finds every component as the first left it.
TEST_F(LifecycleTest, SwitchingOnFollowsWhatEarlierCallbacksChange) {
    // Records like Recorder and runs a step of the case on its first Awake or OnEnable.
    struct Scripted : engine::Component {
        std::vector<std::string>* log;
        std::string tag;
        std::function<void(Scripted&)> onAwake, onEnable;
        Scripted(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
        void Say(const char* what) { log->push_back(tag + ":" + what); }
        void Awake() override {
            Say("Awake");
            // The step is moved out of the member before it runs, so it runs once even if it
            // brings the same callback about again, and the second switch logs plain behaviour.
            if (auto step = std::exchange(onAwake, nullptr)) step(*this);
        }
        void OnEnable() override {
            Say("OnEnable");
            if (auto step = std::exchange(onEnable, nullptr)) step(*this);
        }
        void OnDisable() override { Say("OnDisable"); }
    };
    struct Case {
        const char* name;
        // Sets a's or b's steps; b sits after a on the object, c on its child.
        std::function<void(SceneObject& o, Scripted& a, Scripted& b)> script;
        std::vector<std::string> first, second;  // logs of the first switch on, then of off and on
    };
    // In the case where a switches the object off, b is still woken but not enabled, and c on the
    // child is not reached. The second switch then enables a and b and gives c its first Awake,
    // which shows that nothing was lost or done twice.
    const Case cases[] = {
        {"plain",
         [](SceneObject&, Scripted&, Scripted&) {},
         {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "c:Awake", "c:OnEnable"},
         {"a:OnDisable", "b:OnDisable", "c:OnDisable", "a:OnEnable", "b:OnEnable", "c:OnEnable"}},
        {"a switches the object off again",
         [](SceneObject& o, Scripted& a, Scripted&) { a.onEnable = [&o](Scripted&) { o.SetActive(false); }; },
         {"a:Awake", "a:OnEnable", "a:OnDisable", "b:Awake"},
         {"a:OnEnable", "b:OnEnable", "c:Awake", "c:OnEnable"}},
        {"a switches b off before b is reached",
         [](SceneObject&, Scripted& a, Scripted& b) {
             // Runs inside a's OnEnable, before b's turn: b is woken but not enabled, and because
             // its own flag stays off it is missing from the second log altogether.
             a.onEnable = [&b](Scripted&) { b.SetEnabled(false); };
         },
         {"a:Awake", "a:OnEnable", "b:Awake", "c:Awake", "c:OnEnable"},
         {"a:OnDisable", "c:OnDisable", "a:OnEnable", "c:OnEnable"}},
        {"b switches itself off while awaking",
         [](SceneObject&, Scripted&, Scripted& b) {
             // The flag changes between b's Awake and the OnEnable that would follow, so it has to
             // be read after Awake returns.
             b.onAwake = [](Scripted& self) { self.SetEnabled(false); };
         },
         {"a:Awake", "a:OnEnable", "b:Awake", "c:Awake", "c:OnEnable"},
         {"a:OnDisable", "c:OnDisable", "a:OnEnable", "c:OnEnable"}},
        {"a adds a component, which is switched on once",
         [](SceneObject& o, Scripted& a, Scripted&) {
             // The object is already active, so the new component is woken and enabled inside this
             // call, ahead of b. It sits last in the object's list, and the pass that gets there
             // later must not enable it again; the second switch then takes a, b, added.
             a.onEnable = [&o](Scripted& self) { o.AddComponent<Scripted>(self.log, "added"); };
         },
         {"a:Awake", "a:OnEnable", "added:Awake", "added:OnEnable", "b:Awake", "b:OnEnable", "c:Awake",
          "c:OnEnable"},
         {"a:OnDisable", "b:OnDisable", "added:OnDisable", "c:OnDisable", "a:OnEnable", "b:OnEnable",
          "added:OnEnable", "c:OnEnable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also drops anything logged while the last case's object was being destroyed.
        log.clear();
        SceneObject* o = SceneObject::Create("o");
        // Kept off while it is built, so no callback fires before the script has set its steps.
        o->SetActive(false);
        SceneObject* child = SceneObject::Create("child", o);
        auto& a = o->AddComponent<Scripted>(&log, "a");
        auto& b = o->AddComponent<Scripted>(&log, "b");
        child->AddComponent<Scripted>(&log, "c");
        c.script(*o, a, b);
        o->SetActive(true);
        EXPECT_EQ(log, c.first);
        log.clear();
        // A step may have left the object off already. That case's second log therefore starts
        // with a:OnEnable and has no OnDisable before it.
        if (o->activeSelf()) o->SetActive(false);
        o->SetActive(true);
        EXPECT_EQ(log, c.second);
        // The steps hold references to this object and its components, so all of them go together
        // before the next case builds its own.
        SceneObject::DestroyImmediate(o);
    }
}

// Start is owed to every class with one of its own, wherever it sits in the class chain and
// however it is declared; switching the object on and off before the first frame owes it once.
TEST_F(LifecycleTest, StartRunsOnceForEveryClassThatHasOne) {
    struct Starts : engine::Component {
        std::vector<std::string>* log;
        explicit Starts(std::vector<std::string>* l) : log(l) {}
        void Start() override { log->push_back("Start"); }
    };
    // Declares no Start itself; the one owed is found in its base class.
    struct Inherits : Starts {
        using Starts::Starts;
    };
    class Hidden : public engine::Component {
      public:
        explicit Hidden(std::vector<std::string>* l) : log(l) {}

      private:
        // Still reachable through the base's virtual call, but code that looked for it by naming
        // Hidden::Start from outside would be refused access and could miss it.
        void Start() override { log->push_back("Start"); }
        std::vector<std::string>* log;
    };
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> add;
    };
    const Case cases[] = {
        {"its own", [this](SceneObject& o) { o.AddComponent<Starts>(&log); }},
        {"a base class's", [this](SceneObject& o) { o.AddComponent<Inherits>(&log); }},
        {"a private one", [this](SceneObject& o) { o.AddComponent<Hidden>(&log); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool addedWhileOff : {false, true}) {
            SCOPED_TRACE(addedWhileOff ? "added while off" : "added while on");
            log.clear();
            SceneObject* o = SceneObject::Create("o");
            if (addedWhileOff) o->SetActive(false);
            c.add(*o);
            // Off and on before any RunStarts. A component added while on has now been enabled
            // twice, yet is owed a single Start.
            o->SetActive(false);
            o->SetActive(true);
            world.RunStarts();
            // The same switch after Start has run, to show that enabling again does not owe
            // another.
            o->SetActive(false);
            o->SetActive(true);
            world.RunStarts();
            EXPECT_EQ(log, (std::vector<std::string>{"Start"}));
            SceneObject::DestroyImmediate(o);
        }
    }
}

TEST_F(LifecycleTest, FindSeesOnlyActiveObjectsAndChildPathsResolve) {
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = SceneObject::Create("a", root);
    SceneObject* b = SceneObject::Create("b", a);
    EXPECT_EQ(SceneObject::Find("b"), b);
    // The path is followed from root by name, one child for each part; a part that is not found
    // gives null.
    EXPECT_EQ(root->FindChild("a/b"), b);
    EXPECT_EQ(root->FindChild("a/x"), nullptr);
    // b's own flag stays on; it drops out of Find because its parent is off.
    a->SetActive(false);
    EXPECT_EQ(SceneObject::Find("b"), nullptr);
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
    SceneObject* parent = SceneObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    SceneObject* o = SceneObject::Create("o");
    o->transform().SetPosition({1, 2, 3});
    // Keeping the pose means undoing the parent's move, turn and scale. The offset (-9, 2, 3)
    // turned back by 90 degrees is (-3, 2, -9), and halved it gives a local position of (-1.5, 1,
    // -4.5).
    o->SetParent(parent);
    glm::vec3 p = o->transform().position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 2, 1e-4);
    EXPECT_NEAR(p.z, 3, 1e-4);
    // The parent's scale of 2 has to be met by a local scale of 0.5 to leave 1.
    EXPECT_NEAR(o->transform().lossyScale().x, 1, 1e-4);
    // A null parent makes o a root again, placed after the other roots.
    o->SetParent(nullptr, false);
    EXPECT_EQ(world.roots().back(), o);
}

TEST(TransformEuler, AnglesRoundTripInTheGameConvention) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 270, 5}};
    for (glm::vec3 e : cases) {
        glm::vec3 back = engine::QuatToEuler(engine::EulerToQuat(e));
        // Rotations are compared rather than angles, since different angles can describe the same
        // rotation and the way back may pick others than it was given.
        glm::quat q1 = engine::EulerToQuat(e), q2 = engine::EulerToQuat(back);
        // A quaternion and its negative are the same rotation, so a dot product near -1 is as good
        // as one near 1.
        EXPECT_GT(std::abs(glm::dot(q1, q2)), 0.99999f) << e.x << "," << e.y << "," << e.z;
    }
    // Yaw turns forward (+z) toward +x, pitch turns it down.
    glm::vec3 f = engine::EulerToQuat({0, 90, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1, 1e-5);
    glm::vec3 down = engine::EulerToQuat({90, 0, 0}) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(down.y, -1, 1e-5);
}

}  // namespace

TEST(WorldSerial, EveryWorldHasItsOwnAndItDiesWithTheWorldWhateverIsCurrent) {
    // Held in an optional so that it can end in the middle of the test, before the next world is
    // made.
    std::optional<engine::World> outer(std::in_place);
    const std::uint64_t outerSerial = outer->serial();
    std::uint64_t innerSerial = 0;
    {
        // Ends with this block while outer lives on, so each serial is checked both with and
        // without the other world.
        engine::World inner;
        innerSerial = inner.serial();
        EXPECT_NE(innerSerial, outerSerial);
        EXPECT_TRUE(engine::World::IsAlive(outerSerial)) << "not current, still alive";
    }
    EXPECT_FALSE(engine::World::IsAlive(innerSerial));
    EXPECT_TRUE(engine::World::IsAlive(outerSerial));
    outer.reset();
    engine::World next;
    EXPECT_FALSE(engine::World::IsAlive(outerSerial)) << "a later world never takes an old serial";
    EXPECT_NE(next.serial(), outerSerial);
    // Asked while a world is alive, so zero is shown to name none.
    EXPECT_FALSE(engine::World::IsAlive(0));
}
