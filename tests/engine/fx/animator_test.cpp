/*
 * Plays clips on a small object tree in fixed steps and checks the current state and the child's
 * transform afterwards. Most tests follow one path: Controller() builds a state machine from JSON,
 * an Animator on the root takes it, parameters are set, and Frames() advances the animation. A
 * changed parameter therefore shows in the state only after the next frame. Others drive the
 * name-based Animation player or a ClipSampler directly. Whether anything is drawn is a setting
 * outside the fixture, so tests that change it must put it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "engine/assets/asset_store.h"

#include "engine/core/drawing.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/fx/fx.h"
#include "support/allocation_counter.h"

namespace {

using engine::SceneObject;
namespace fx = engine::fx;

// Ten frames play a one-second clip once. 0.1 has no exact float, so the checks on poses mostly
// allow a small tolerance.
constexpr float kFrame = 0.1f;

// Two one-second clips on the child "Body": "Up" lifts it from 0 to 1, "Spin" turns it to 90° about y.
class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = SceneObject::Create("rider");
        body = SceneObject::Create("Body", root);
        // ClampForever holds the last pose after 1 s, whereas Spin's Loop starts over. The tests
        // rely on this difference when they run past the end.
        auto up = std::make_shared<fx::AnimationClip>("Up", 1.f, fx::WrapMode::ClampForever);
        up->AddCurve("Body", fx::AnimatedProperty::PositionY, fx::AnimationCurve::Linear(0, 0, 1, 1));
        auto spin = std::make_shared<fx::AnimationClip>("Spin", 1.f, fx::WrapMode::Loop);
        spin->AddCurve("Body", fx::AnimatedProperty::RotationY, fx::AnimationCurve::Linear(0, 0, 1, 90));
        // Body has no such child. A curve whose path leads nowhere must leave the clip's other
        // curves working.
        spin->AddCurve("Body/Missing", fx::AnimatedProperty::PositionX,
                       fx::AnimationCurve::Linear(0, 0, 1, 1));
        clips = {{"Up", up}, {"Spin", spin}};
    }

    // Clip names are looked up in the clips map, so a test that wants other clips must replace
    // them before calling this. An unknown name gives null, which the loader reports as an error
    // on the state's "clip" key.
    std::shared_ptr<fx::AnimatorController> Controller(const char* json) {
        return fx::AnimatorController::FromJson(json, "test.controller", [this](const std::string& name) {
            auto it = clips.find(name);
            return it == clips.end() ? nullptr : it->second;
        });
    }

    // Moves animation on by n times 0.1 s, so Frames(4) plays 0.4 s of a clip at speed 1.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) fx::UpdateAnimation(kFrame, kFrame);
    }

    // As a member, the world exists before SetUp creates the objects in it, and each test gets a
    // fresh one.
    engine::World world;
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    std::map<std::string, std::shared_ptr<fx::AnimationClip>> clips;
};

// The two transitions without "from" may fire from any state. Idle has no clip, so it moves
// nothing. VehicleIndex starts at 1, which keeps the last transition quiet until a test sets 3.
// Jump returns to Idle without a condition, once Spin has played through. With durations of 0,
// these transitions switch at once instead of blending.
constexpr const char* kRiderController = R"({
  "name": "Rider",
  "parameters": [{"name": "IsGrounded", "type": "Bool"}, {"name": "Jumped", "type": "Trigger"},
                 {"name": "VehicleIndex", "type": "Int", "default": 1}, {"name": "Speed", "type": "Float"}],
  "states": [{"name": "Idle"}, {"name": "Run", "clip": "Up"}, {"name": "Jump", "clip": "Spin"}],
  "defaultState": "Idle",
  "transitions": [
    {"from": "Idle", "to": "Run", "duration": 0, "conditions": [{"parameter": "IsGrounded", "mode": "If"}]},
    {"from": "Run", "to": "Idle", "duration": 0, "conditions": [{"parameter": "IsGrounded", "mode": "IfNot"}]},
    {"to": "Jump", "duration": 0, "conditions": [{"parameter": "Jumped"}]},
    {"from": "Jump", "to": "Idle", "duration": 0, "hasExitTime": true, "exitTime": 1},
    {"to": "Idle", "duration": 0, "conditions": [{"parameter": "VehicleIndex", "mode": "Equals", "threshold": 3}]}
  ]})";

TEST_F(AnimatorTest, BoolParameterSwitchesStatesAndTheClipMovesTheChildAlongItsCurve) {
    auto& animator = root->AddComponent<fx::Animator>();
    animator.SetController(Controller(kRiderController));
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(animator.GetInteger("VehicleIndex"), 1);
    Frames(2);
    EXPECT_EQ(animator.currentState(), "Idle");

    animator.SetBool("IsGrounded", true);
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Run");
    // The frame that entered Run already played 0.1 s of it, so four more reach 0.5 s, where Up
    // stands at height 0.5. The ten after that run to 1.5 s, past the end of the clip.
    Frames(4);
    EXPECT_NEAR(body->transform().localPosition().y, 0.5f, 1e-4f);
    Frames(10);
    EXPECT_NEAR(body->transform().localPosition().y, 1.f, 1e-4f) << "clamped at the clip's end";

    animator.SetBool("IsGrounded", false);
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(AnimatorTest, TriggerFiresOnceAndIntParameterIsCompared) {
    auto& animator = root->AddComponent<fx::Animator>();
    animator.SetController(Controller(kRiderController));
    animator.SetTrigger("Jumped");
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Jump");
    EXPECT_FALSE(animator.GetBool("Jumped")) << "consumed by the transition";
    // Jump has then played about 1.1 s, more than the one full pass that its exit time asks for.
    Frames(10);  // past exit time
    EXPECT_EQ(animator.currentState(), "Idle");
    Frames(3);
    EXPECT_EQ(animator.currentState(), "Idle") << "the trigger does not fire again";

    animator.SetBool("IsGrounded", true);
    Frames(1);
    ASSERT_EQ(animator.currentState(), "Run");
    animator.SetInteger("VehicleIndex", 3);
    // Just one frame, because IsGrounded is still true: a second one would find Idle's transition
    // to Run passing and leave again.
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Idle");
}

// An any-state transition leaves its own target alone unless it may enter itself again, which
// starts the state over each time it fires; one from a named state fires only from there.
TEST_F(AnimatorTest, AnyStateTransitionsEnterTheirOwnTargetAgainOnlyWhenAllowed) {
    struct Case {
        const char* transitions;
        // Spin turns 90° a second, so 9° a frame. Entered once, it reaches 4 * 9 = 36°. Started
        // over in each frame, it never gets past its first 9°. A transition that leaves from Spin
        // cannot fire while the animator is in Idle, so the yaw stays 0.
        float yawAfterFourFrames;
    };
    const Case cases[] = {
        {R"([{"to": "Spin", "duration": 0, "conditions": [{"parameter": "Go"}]}])", 36.f},
        {R"([{"to": "Spin", "duration": 0, "canTransitionToSelf": true, "conditions": [{"parameter": "Go"}]}])",
         9.f},
        {R"([{"from": "Idle", "to": "Spin", "duration": 0, "conditions": [{"parameter": "Go"}]}])", 36.f},
        {R"([{"from": "Spin", "to": "Spin", "duration": 0, "conditions": [{"parameter": "Go"}]}])", 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.transitions);
        // No "defaultState" is given, so the animator starts in the first state listed, Idle.
        const std::string json = std::string(R"({"parameters": [{"name": "Go", "type": "Bool"}],
            "states": [{"name": "Idle"}, {"name": "Spin", "clip": "Spin"}], "transitions": )") +
                                 c.transitions + "}";
        auto& animator = root->AddComponent<fx::Animator>();
        // Body keeps the yaw that the case before left on it, and the last case expects 0 with no
        // clip playing to write it.
        body->transform().SetLocalEulerAngles(glm::vec3(0.f));
        animator.SetController(Controller(json.c_str()));
        animator.SetBool("Go", true);
        Frames(4);
        EXPECT_NEAR(body->transform().localEulerAngles().y, c.yawAfterFourFrames, 1e-3f);
        // Without this, the animators of earlier cases would go on posing the same Body. The
        // reference is dead afterwards.
        root->DestroyComponent(&animator);
    }
}

// Of the transitions that may leave the current state, from it or from any state, the first in
// the controller's list whose conditions hold fires; one from another state never does. A
// controller built in code plays its transitions once resolved.
TEST_F(AnimatorTest, TheFirstPassingExitInListOrderFires) {
    constexpr const char* kToSpin = R"({"to": "Spin", "duration": 0, "conditions": [{"parameter": "Go"}]})";
    constexpr const char* kIdleToRun =
        R"({"from": "Idle", "to": "Run", "duration": 0, "conditions": [{"parameter": "Go"}]})";
    constexpr const char* kRunToJump =
        R"({"from": "Run", "to": "Jump", "duration": 0, "conditions": [{"parameter": "Go"}]})";
    struct Case {
        std::vector<const char*> transitions;
        const char* state;
    };
    // Go is true in each case, so the "from" state and the place in the list decide. In the third
    // case the exit from Run comes first but does not apply in Idle, so the any-state one, listed
    // before Idle's own, wins.
    const Case cases[] = {
        {{kToSpin, kIdleToRun}, "Spin"},
        {{kIdleToRun, kToSpin}, "Run"},
        {{kRunToJump, kToSpin, kIdleToRun}, "Spin"},
        {{kRunToJump}, "Idle"},
    };
    for (const Case& c : cases) {
        std::string list;
        for (const char* t : c.transitions) list += (list.empty() ? "" : ", ") + std::string(t);
        SCOPED_TRACE(list);
        const std::string json = R"({"parameters": [{"name": "Go", "type": "Bool"}],
            "states": [{"name": "Idle"}, {"name": "Run"}, {"name": "Jump"}, {"name": "Spin"}],
            "transitions": [)" + list +
                                 "]}";
        auto& animator = root->AddComponent<fx::Animator>();
        animator.SetController(Controller(json.c_str()));
        animator.SetBool("Go", true);
        // A second frame would spoil the second case: from Run, the any-state transition passes as
        // well and would lead on to Spin.
        Frames(1);
        EXPECT_EQ(animator.currentState(), c.state);
        root->DestroyComponent(&animator);
    }

    auto built = std::make_shared<fx::AnimatorController>();
    // The default of 1 makes Go true from the start, so no SetBool is needed below.
    built->parameters = {{"Go", fx::ParameterType::Bool, 1.f}};
    built->states.resize(2);
    built->states[0].name = "Idle";
    built->states[1].name = "Run";
    fx::AnimatorTransition toRun;
    toRun.from = "Idle";
    toRun.to = "Run";
    toRun.duration = 0.f;
    // The condition keeps its default mode, which passes for a Bool that is true, as it does for
    // the JSON conditions above that give no mode.
    toRun.conditions.resize(1);
    toRun.conditions[0].parameter = "Go";
    built->transitions = {toRun};
    // Comes last, when the parameters, states and transitions are in place, because the transition
    // refers to the others by name.
    built->ResolveNames();
    auto& animator = root->AddComponent<fx::Animator>();
    animator.SetController(built);
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Run");
}

TEST_F(AnimatorTest, CrossFadeBlendsTowardTheNextState) {
    auto& animator = root->AddComponent<fx::Animator>();
    animator.SetController(Controller(kRiderController));
    // Run leaves for Idle as soon as IsGrounded is false, so it must be true for the state to hold
    // until the cross-fade.
    animator.SetBool("IsGrounded", true);
    // The second argument is where in the clip to start: 1 is its end, so Body stands at full
    // height and stays there.
    animator.Play("Run", 1.f);
    Frames(1);
    ASSERT_NEAR(body->transform().localPosition().y, 1.f, 1e-4f);
    animator.CrossFade("Jump", 0.4f);
    Frames(2);  // half way through the fade
    EXPECT_TRUE(animator.IsInTransition());
    // After 0.2 s Spin alone would stand at 18°. It counts for half against a Run pose without
    // yaw, so about 9° is expected, and the bounds leave room around that.
    const float yaw = body->transform().localEulerAngles().y;
    EXPECT_GT(yaw, 5.f);
    EXPECT_LT(yaw, 18.f) << "half of Spin's 18° at 0.2 s";
    // Brings the fade to 0.5 s, past its length of 0.4 s.
    Frames(3);
    EXPECT_FALSE(animator.IsInTransition());
    EXPECT_EQ(animator.currentState(), "Jump");
}

// Two riders with the same controller, whose clips move the same properties: one poses every frame,
// the other is culled. With nothing drawn, the culled one leaves its pose behind, yet whenever
// someone may look (switched off, played, given another controller) it stands exactly where the
// other does, mid cross-fade too.
TEST_F(AnimatorTest, ACulledAnimatorWithNothingDrawnTakesUpThePoseItLeftBehind) {
    auto climb = std::make_shared<fx::AnimationClip>("Climb", 1.f, fx::WrapMode::Loop);
    climb->AddCurve("Body", fx::AnimatedProperty::PositionY, fx::AnimationCurve::Linear(0, 0, 1, 2));
    climb->AddCurve("Body", fx::AnimatedProperty::RotationY, fx::AnimationCurve::Linear(0, 0, 1, 60));
    auto dive = std::make_shared<fx::AnimationClip>("Dive", 1.f, fx::WrapMode::Loop);
    dive->AddCurve("Body", fx::AnimatedProperty::PositionY, fx::AnimationCurve::Linear(0, 1, 1, -1));
    dive->AddCurve("Body", fx::AnimatedProperty::RotationY, fx::AnimationCurve::Linear(0, 30, 1, -45));
    // Keeps the names that the controller asks for but puts other clips behind them. It has to
    // happen before rider() builds the controllers. Both clips now move height and yaw, so a
    // cross-fade mixes the same properties from two sides.
    clips = {{"Up", climb}, {"Spin", dive}};
    struct Rider {
        SceneObject* root;
        SceneObject* body;
        fx::Animator* animator;
    };
    const auto rider = [&](int culling) {
        SceneObject* r = SceneObject::Create("rider");
        SceneObject* b = SceneObject::Create("Body", r);
        auto& a = r->AddComponent<fx::Animator>();
        a.cullingMode = culling;
        a.SetController(Controller(kRiderController));
        a.SetBool("IsGrounded", true);
        return Rider{r, b, &a};
    };
    // The destructor puts the setting back even if the ASSERT_TRUE below ends the test early;
    // otherwise later tests would run with nothing drawn.
    struct NothingDrawn {
        NothingDrawn() { engine::SetNothingIsDrawn(true); }
        ~NothingDrawn() { engine::SetNothingIsDrawn(false); }
    } nothingDrawn;
    // Mode 0 poses in each frame. Mode 1 lets states and time run on but leaves the transforms
    // alone while nothing is drawn.
    const Rider posed = rider(0), culled = rider(1);
    // Compares exactly, without a tolerance: the culled rider must arrive at the very same floats,
    // not at a pose close to them.
    const auto sameStand = [&] {
        return posed.body->transform().localPosition() == culled.body->transform().localPosition() &&
               posed.body->transform().localRotation() == culled.body->transform().localRotation();
    };

    Frames(4);
    EXPECT_GT(posed.body->transform().localPosition().y, 0.f);
    EXPECT_EQ(culled.body->transform().localPosition(), glm::vec3(0.f)) << "nobody looks: not posed";
    // The fade needs a pose to start from, so the culled rider has to catch up before it begins.
    // Had it faded from its untouched transform, the two would differ from here on.
    for (const Rider& r : {posed, culled}) r.animator->CrossFade("Jump", 0.5f);
    EXPECT_TRUE(sameStand()) << "a cross-fade starts from the pose the rider stood in";
    // 0.3 s of a 0.5 s fade, so the pose to catch up with is a mix of two clips.
    Frames(3);  // into the fade
    ASSERT_TRUE(culled.animator->IsInTransition());
    for (const Rider& r : {posed, culled}) r.animator->SetEnabled(false);
    EXPECT_TRUE(sameStand()) << "switched off mid-fade";

    for (const Rider& r : {posed, culled}) r.animator->SetEnabled(true);
    Frames(7);
    for (const Rider& r : {posed, culled}) r.animator->Play("Run", 0.25f);
    EXPECT_TRUE(sameStand()) << "played";
    Frames(2);
    // Each rider gets a controller object of its own. The pose left behind comes from the old
    // controller, so it has to be applied before that one is let go.
    for (const Rider& r : {posed, culled}) r.animator->SetController(Controller(kRiderController));
    EXPECT_TRUE(sameStand()) << "given another controller";

    engine::SetNothingIsDrawn(false);
    Frames(1);
    EXPECT_TRUE(sameStand()) << "once frames are drawn, culled animators pose every frame";
}

TEST_F(AnimatorTest, ACompletelyCulledAnimatorStandsStillWhileNothingIsDrawn) {
    auto& animator = root->AddComponent<fx::Animator>();
    // Unlike mode 1, mode 2 stops the state machine as well: IsGrounded is already true, yet Idle
    // is kept until frames are drawn again. The parameter is not lost, so Run follows then.
    animator.cullingMode = 2;
    animator.SetController(Controller(kRiderController));
    animator.SetBool("IsGrounded", true);
    engine::SetNothingIsDrawn(true);
    EXPECT_TRUE(animator.isCulled());
    Frames(3);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_EQ(body->transform().localPosition(), glm::vec3(0.f));
    engine::SetNothingIsDrawn(false);
    EXPECT_FALSE(animator.isCulled());
    Frames(2);
    EXPECT_EQ(animator.currentState(), "Run");
    EXPECT_GT(body->transform().localPosition().y, 0.f);
}

// Templates add an object's components before its children: the clips must still find them.
TEST_F(AnimatorTest, ClipsMoveChildrenMadeAfterTheControllerOnceEnabled) {
    SceneObject* rig = SceneObject::Create("rig");
    // While the rig is inactive, SetController cannot find Body, which does not exist yet. The
    // clips have to look up their targets when the rig is switched on.
    rig->SetActive(false);
    auto& animator = rig->AddComponent<fx::Animator>();
    animator.SetController(Controller(kRiderController));
    SceneObject* late = SceneObject::Create("Body", rig);
    rig->SetActive(true);
    animator.SetBool("IsGrounded", true);
    // Starts half way through the clip, so one frame later the height is 0.5 + 0.1 = 0.6.
    // IsGrounded is set first to keep Run from leaving at once.
    animator.Play("Run", 0.5f);
    Frames(1);
    EXPECT_NEAR(late->transform().localPosition().y, 0.6f, 1e-4f);
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreHarmless) {
    auto& animator = root->AddComponent<fx::Animator>();
    animator.SetBool("Nope", true);  // no controller yet
    animator.SetController(Controller(kRiderController));
    // IsGrounded is a Bool, so the float must be dropped, not converted; the check at the end
    // would see a true value.
    animator.SetFloat("IsGrounded", 1.f);  // wrong type
    animator.Play("Nope");
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_FALSE(animator.GetBool("IsGrounded"));
}

// A remembered parameter finds its place again in each controller it is set through, and is as
// harmless as a name where the controller lacks it or has it of another type.
TEST_F(AnimatorTest, RememberedParametersFollowTheControllerTheyAreSetThrough) {
    // Lean sits at index 3, just where the rider's controller has Speed. A reference that kept its
    // old index would write the 3 into Lean.
    constexpr const char* kLeanFirst = R"({
      "name": "Leaner",
      "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Tilt", "type": "Float"},
                     {"name": "Roll", "type": "Float"}, {"name": "Lean", "type": "Float"}],
      "states": [{"name": "Idle"}], "defaultState": "Idle", "transitions": []})";
    // Here Lean is at index 0, where the controller before had Speed, so a stale index would hit
    // it again. With no Speed to be found, the write must go nowhere.
    constexpr const char* kNoSpeed = R"({
      "name": "Still", "parameters": [{"name": "Lean", "type": "Float"}],
      "states": [{"name": "Idle"}], "defaultState": "Idle", "transitions": []})";
    auto& animator = root->AddComponent<fx::Animator>();
    fx::AnimatorParameterRef speed("Speed");
    fx::AnimatorParameterRef grounded("IsGrounded");
    // Looking for the parameter without a controller must not settle the matter: the same
    // reference has to work once one is set.
    animator.SetFloat(speed, 1.f);  // no controller yet
    animator.SetController(Controller(kRiderController));
    animator.SetFloat(speed, 2.f);
    animator.SetFloat(grounded, 1.f);  // of another type
    EXPECT_EQ(animator.GetFloat("Speed"), 2.f);
    EXPECT_FALSE(animator.GetBool("IsGrounded"));
    animator.SetBool(grounded, true);
    EXPECT_TRUE(animator.GetBool("IsGrounded"));

    animator.SetController(Controller(kLeanFirst));
    animator.SetFloat(speed, 3.f);
    EXPECT_EQ(animator.GetFloat("Speed"), 3.f);
    EXPECT_EQ(animator.GetFloat("Lean"), 0.f) << "written where the last controller had Speed";

    animator.SetController(Controller(kNoSpeed));
    animator.SetFloat(speed, 4.f);
    EXPECT_EQ(animator.GetFloat("Lean"), 0.f);
}

TEST_F(AnimatorTest, ReenablingStartsOverInTheDefaultState) {
    auto& animator = root->AddComponent<fx::Animator>();
    animator.SetController(Controller(kRiderController));
    animator.SetBool("IsGrounded", true);
    Frames(1);
    // Switching off and on resets the parameters along with the state. IsGrounded has no default
    // in the JSON, so it goes back to false.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_FALSE(animator.GetBool("IsGrounded"));
}

TEST_F(AnimatorTest, BadControllerDataNamesTheKeyAtFault) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each case pairs bad JSON with a part of the message that must name the place, as a path such
    // as transitions[0].to. "Walk" fails because the fixture's map lacks it, and "On" because a
    // speed parameter has to be a Float, not a Bool.
    const Case cases[] = {
        {"{", "not JSON"},
        {R"({"states": [{"name": "A", "clip": "Walk"}]})", "states[0].clip: no clip \"Walk\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "B"}]})", "transitions[0].to: no state \"B\""},
        {R"({"parameters": [{"name": "X", "type": "Vector"}], "states": []})",
         "parameters[0].type: unknown value"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions": [{"parameter": "Q"}]}]})",
         "transitions[0].conditions[0].parameter"},
        {R"({"states": [{"name": 5}]})", "states[0]"},
        {R"({"states": [{"name": "A", "speedParameter": "Pace"}]})", "states[0].speedParameter"},
        {R"({"parameters": [{"name": "On", "type": "Bool"}], "states": [{"name": "A", "speedParameter": "On"}]})",
         "states[0].speedParameter: no Float parameter \"On\""},
    };
    for (const Case& c : cases) {
        try {
            Controller(c.json);
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("test.controller"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST_F(AnimatorTest, ClipFromJsonDrivesPropertiesAndActiveFlags) {
    auto clip = fx::AnimationClip::FromJson(R"({
        "name": "Flag.Raise", "length": 1, "wrapMode": "Once",
        "curves": [{"path": "Body", "property": "ScaleX", "keys": [[0, 0], [1, 2]]},
                   {"path": "Body", "property": "Active", "keys": [[0, 0], [0.5, 1]]}]})",
                                            "flag.clip");
    EXPECT_EQ(clip->name(), "Flag.Raise");
    EXPECT_FALSE(clip->isLooping());
    fx::ClipSampler sampler;
    // Bind finds the curves' targets below the root, so it must come before Sample, which takes a
    // time and a weight.
    sampler.Bind(*clip, *root);
    // ScaleX runs from 0 to 2 in 1 s, so it is 0.5 here. The flag is still off between its keys at
    // 0 and 0.5 s. The scale is written although Body is inactive, and the later sample can still
    // switch it on.
    sampler.Sample(0.25f, 1.f);
    EXPECT_FALSE(body->activeSelf());
    EXPECT_NEAR(body->transform().localScale().x, 0.5f, 1e-4f);
    sampler.Sample(0.75f, 1.f);
    EXPECT_TRUE(body->activeSelf());
    EXPECT_THROW(
        fx::AnimationClip::FromJson(
            R"({"name": "x", "length": 1, "curves": [{"property": "Colour", "keys": []}]})", "bad.clip"),
        std::runtime_error);
}

// Bones turn as whole rotations: Euler axes keyed one by one go the long way round a half turn
// and mix their axes when blended.
TEST_F(AnimatorTest, RotationKeysTurnAlongTheShortestArcAndBlendAsOneRotation) {
    // A Rotation key is a time followed by three angles in degrees. The second curve has no path,
    // so it turns the root itself.
    auto clip = fx::AnimationClip::FromJson(R"({
        "name": "Turn", "length": 1,
        "curves": [{"path": "Body", "property": "Rotation", "keys": [[0, 0, 170, 0], [1, 0, -170, 0]]},
                   {"property": "Rotation", "keys": [[0, 30, 0, 60], [1, 30, 0, 60]]}]})",
                                            "turn.anim");
    fx::ClipSampler sampler;
    sampler.Bind(*clip, *root);
    // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
    // above 0.9999 allows a difference of about 1.6°.
    const auto same = [](glm::quat a, glm::quat b) { return std::abs(glm::dot(a, b)) > 0.9999f; };
    struct Case {
        float time, weight;
        glm::quat start;
        glm::quat body;
        const char* why;
    };
    // From 170° to -170° the short way is 20° and passes 180° half way. At weight 0.5 the key's
    // 170° is mixed with the 150° already on Body, which gives 160°.
    const Case cases[] = {
        {0.5f,
         1.f,
         {1, 0, 0, 0},
         engine::EulerToQuat({0, 180, 0}),
         "20° across the half turn, not 340° through 0"},
        {1.5f, 1.f, {1, 0, 0, 0}, engine::EulerToQuat({0, -170, 0}), "past the end it holds the last key"},
        {0.f, 0.5f, engine::EulerToQuat({0, 150, 0}), engine::EulerToQuat({0, 160, 0}),
         "half weight: halfway from the pose it holds"},
    };
    for (const Case& c : cases) {
        // Below full weight, the result depends on the rotation that the transform already has, so
        // each case sets its own.
        body->transform().SetLocalRotation(c.start);
        sampler.Sample(c.time, c.weight);
        EXPECT_TRUE(same(body->transform().localRotation(), c.body)) << c.why;
    }
    sampler.Sample(0.f, 1.f);
    EXPECT_TRUE(same(root->transform().localRotation(), engine::EulerToQuat({30, 0, 60})))
        << "the three angles of a key make one rotation, as a transform's Euler angles do";
    // One angle after the time is too few for a rotation key, so loading must fail.
    EXPECT_THROW(fx::AnimationClip::FromJson(
                     R"({"name": "x", "length": 1, "curves": [{"property": "Rotation", "keys": [[0, 1]]}]})",
                     "bad.anim"),
                 std::runtime_error);
}

TEST_F(AnimatorTest, SpeedParameterPacesTheStateItNames) {
    auto& animator = root->AddComponent<fx::Animator>();
    animator.SetController(Controller(R"({
        "parameters": [{"name": "SpeedModification", "type": "Float", "default": 1}],
        "states": [{"name": "Run", "clip": "Up", "speed": 0.5, "speedParameter": "SpeedModification"}]})"));
    struct Case {
        float modification;
        float height;  // after 0.4 s of a 1 unit per second clip at speed 0.5
    };
    // The two speeds multiply: 0.4 s * 0.5 * 2 = 0.4 units, and a modification of 0 holds the clip
    // at its start.
    for (const Case& c : {Case{1.f, 0.2f}, Case{2.f, 0.4f}, Case{0.f, 0.f}}) {
        // Starts the state from the beginning again, so the heights do not add up from case to
        // case. In the last one, Body has to come down from 0.4 to 0.
        animator.Play("Run");
        animator.SetFloat("SpeedModification", c.modification);
        Frames(4);
        EXPECT_NEAR(body->transform().localPosition().y, c.height, 1e-4f)
            << "modification " << c.modification;
    }
}

TEST_F(AnimatorTest, LegacyPlayerPlaysCrossFadesAndStopsByName) {
    auto& animation = root->AddComponent<fx::Animation>();
    animation.AddClip(clips["Up"], "Up");
    animation.AddClip(std::make_shared<fx::AnimationClip>(*clips["Up"]), "Once");  // same curve, played once
    animation.AddClip(clips["Spin"], "Spin");
    EXPECT_EQ(animation.clipCount(), 3);
    EXPECT_FALSE(animation.Play("Nope"));
    EXPECT_FALSE(animation.isPlaying());

    ASSERT_TRUE(animation.Play("Spin"));
    // Half a second of Spin at 90° a second gives 45°.
    Frames(5);
    EXPECT_TRUE(animation.IsPlaying("Spin"));
    EXPECT_NEAR(body->transform().localEulerAngles().y, 45.f, 1e-2f);
    Frames(10);
    EXPECT_TRUE(animation.IsPlaying("Spin")) << "a looping clip keeps playing";

    animation.CrossFade("Up", 0.2f);
    // 0.3 s is more than the 0.2 s fade, so Spin must have been dropped. Being a looping clip, it
    // would not have ended by itself.
    Frames(3);
    EXPECT_TRUE(animation.IsPlaying("Up"));
    EXPECT_FALSE(animation.IsPlaying("Spin")) << "faded out";
    animation.Stop();
    EXPECT_FALSE(animation.isPlaying());

    // The default clip with a Once wrap ends by itself.
    auto once = std::make_shared<fx::AnimationClip>("Blink", 0.3f, fx::WrapMode::Once);
    once->AddCurve("Body", fx::AnimatedProperty::PositionX, fx::AnimationCurve::Linear(0, 0, 0.3f, 3));
    // Play() without a name uses this member, and the clip need not go through AddClip first.
    animation.clip = once;
    ASSERT_TRUE(animation.Play());
    // 0.4 s runs past the clip's 0.3 s. The player must stop and still leave Body at the last key,
    // x = 3.
    Frames(4);
    EXPECT_FALSE(animation.IsPlaying("Blink"));
    EXPECT_NEAR(body->transform().localPosition().x, 3.f, 1e-4f) << "ends on its last pose";
}

TEST_F(AnimatorTest, DrivingParametersEveryFrameAllocatesNothing) {
    auto& animator = root->AddComponent<fx::Animator>();
    animator.SetController(Controller(kRiderController));
    // IsGrounded changes every 10 frames and the trigger is set every 30, so the measured frames
    // include state changes and not just steady playing.
    auto frame = [&](int i) {
        animator.SetBool("IsGrounded", i % 20 < 10);
        animator.SetFloat("Speed", float(i));
        if (i % 30 == 0) animator.SetTrigger("Jumped");
        fx::UpdateAnimation(kFrame, kFrame);
    };
    // A warm-up: the pattern of parameters repeats after 60 frames, so one full round has passed,
    // and buffers have had their chance to grow, before counting starts. The 300 counted frames
    // are five more rounds.
    for (int i = 0; i < 60; ++i) frame(i);
    const auto before = tavrin::test::AllocationCount();
    for (int i = 60; i < 360; ++i) frame(i);
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
}

TEST_F(AnimatorTest, ControllersAndClipsLoadFromTheAssetStore) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("tavrin-fx-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Animations");
    // The stream is a temporary that closes at the end of the statement, so the file is fully
    // written before the store reads it.
    std::ofstream(dir / "Animations" / "Lift.anim")
        << R"({"name": "Lift", "length": 1, "curves": [{"path": "Body", "property": "PositionY", "keys": [[0, 0], [1, 4]]}]})";
    std::ofstream(dir / "Animations" / "Rider.controller")
        << R"({"states": [{"name": "Up", "clip": "Animations/Lift"}]})";
    std::ofstream(dir / "Animations" / "Broken.controller")
        << R"({"states": [{"name": "Up", "clip": "Animations/None"}]})";
    engine::assets::AssetStore store(dir);
    // The store needs the loaders before the first Load of a clip or controller. The controller's
    // loader fetches the clips it names from the store too.
    fx::RegisterAssetLoaders(store);
    auto& animator = root->AddComponent<fx::Animator>();
    animator.SetController(store.Load<fx::AnimatorController>("Animations/Rider"));
    // Lift rises 4 units a second and is the starting state, so 0.5 s gives a height of 2.
    Frames(5);
    EXPECT_NEAR(body->transform().localPosition().y, 2.f, 1e-3f);
    EXPECT_EQ(store.Load<fx::AnimationClip>("Animations/Lift").get(),
              animator.controller()->states[0].clip.get())
        << "one clip object per path";
    // The error must name both the asset that was asked for and the key in it, since the file that
    // is absent is the clip, not the controller.
    try {
        store.Load<fx::AnimatorController>("Animations/Broken");
        ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Animations/Broken"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("states[0].clip"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
