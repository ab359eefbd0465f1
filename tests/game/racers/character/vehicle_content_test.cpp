/*
 * Drives the shipped glider, parachute and jetpack through their animator states and checks what
 * the body does in some of them. A table gives each vehicle a template, an ordered list of steps
 * and a preview state; for each one the test builds the template, then sets parameters, advances
 * the animator and compares the state. The steps of a vehicle share one animator, so each
 * continues from the last. The part's own position must be the same at the end as at the start.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "engine/fx/animator.h"
#include "framework/templates/object_template.h"
#include "game/racers/character/shipped_rider_fixture.h"

namespace {

using engine::SceneObject;
using engine::fx::Animator;

// The shipped vehicles: each template's animator, driven by the parameters its part sets, moves
// the vehicle's body and never the part itself.
class VehicleContent : public tavrin::test::ShippedRiderTest {
  protected:
    // The base set-up comes first, as it makes the store the main one and registers the loaders
    // the templates need.
    void SetUp() override {
        ShippedRiderTest::SetUp();
        engine::audio::RegisterAssetLoaders(store);  // the jetpack's flight loop
    }
    // A failed assertion leaves just this function, not the test that called it, so the caller has
    // to check for a fatal failure before using the pointers.
    void Build(const std::string& path) {
        root = store.Load<Tavrin::Templates::Template>(path)->Build(nullptr);
        root->SetActive(true);
        animator = root->GetComponent<Animator>();
        body = root->FindChild("body");
        ASSERT_NE(animator, nullptr) << path;
        ASSERT_NE(animator->controller(), nullptr) << path;
        ASSERT_NE(body, nullptr) << path;
    }
    // Moves the clip in steps of 1/30 s; the margin keeps rounding from adding a step.
    void Play(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += 1.f / 30.f) animator->Advance(1.f / 30.f);
    }

    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
};

// One stage of a vehicle's story. An empty shows means that the state's name alone is checked.
struct Step {
    const char* what;
    std::function<void(Animator&)> set;
    float seconds;
    const char* state;
    // What the body shows then, checked on its local transform.
    std::function<bool(const SceneObject&)> shows;
};

bool Level(const SceneObject& body) {
    return std::abs(body.transform().localEulerAngles().x) < 0.5f;
}
// Brings an angle above 180 into the negative range, so nose up reads as a negative number: 350
// becomes -10, which passes a check for less than -7.
float Pitch(const SceneObject& body) {
    float x = body.transform().localEulerAngles().x;
    return x > 180.f ? x - 360.f : x;
}

TEST_F(VehicleContent, EachVehiclesParametersLeadThroughItsClips) {
    struct Case {
        const char* templatePath;
        std::vector<Step> steps;
        const char* preview;
    };
    const Case cases[] = {
        {"Prefabs/Characters/Gliders/glider.default",
         {{"on the ground it lies level", [](Animator& a) { a.SetBool("IsGrounded", true); }, 0.4f, "Ground",
           Level},
          {"in the air it glides", [](Animator& a) { a.SetBool("IsGrounded", false); }, 0.5f, "Glide",
           nullptr},
          {"held: the nose comes up", [](Animator& a) { a.SetBool("IsControlled", true); }, 0.5f, "Climb",
           [](const SceneObject& b) { return Pitch(b) < -7.f; }},
          {"a boost wobbles it", [](Animator& a) { a.SetBool("IsBoosted", true); }, 0.3f, "Boost", nullptr},
          {"boost over: glides on",
           [](Animator& a) {
               // Both flags are cleared: with control still held, the glider would have a reason
               // to climb instead of gliding on.
               a.SetBool("IsBoosted", false);
               a.SetBool("IsControlled", false);
           },
           0.5f, "Glide", nullptr},
          {"the finish levels it", [](Animator& a) { a.SetBool("IsFinished", true); }, 0.5f, "Finished",
           Level},
          {"no boost after the finish", [](Animator& a) { a.SetBool("IsBoosted", true); }, 0.3f, "Finished",
           nullptr}},
         "Glider_UI_Preview"},
        {"Prefabs/Characters/Parachutes/parachute.default",
         {{"let go, the canopy spills air", [](Animator&) {}, 0.6f, "Closed",
           [](const SceneObject& b) { return b.transform().localScale().x < 0.8f; }},
          {"held, it fills", [](Animator& a) { a.SetBool("IsControlled", true); }, 0.4f, "Open",
           [](const SceneObject& b) { return std::abs(b.transform().localScale().x - 1.f) < 1e-3f; }},
          {"let go again", [](Animator& a) { a.SetBool("IsControlled", false); }, 0.9f, "Closed", nullptr}},
         "Deployed_UI_preview"},
        {"Prefabs/Characters/Jetpacks/jetpack.default",
         {{"still until lit", [](Animator&) {}, 0.3f, "Idle", Level},
          {"lit, it thrums", [](Animator& a) { a.SetBool("IsStarted", true); }, 0.3f, "Fly", nullptr},
          {"out, it is still again", [](Animator& a) { a.SetBool("IsStarted", false); }, 0.4f, "Idle",
           Level}},
         "Jetpack_UI_Preview"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templatePath);
        Build(c.templatePath);
        // Without this the loop would go on with null pointers after a failed Build.
        if (HasFatalFailure()) return;
        // Taken before the first step and compared exactly at the end, so even a slight movement
        // of the part by a clip shows up.
        const glm::vec3 rest = root->transform().position();
        for (const Step& s : c.steps) {
            s.set(*animator);
            Play(s.seconds);
            EXPECT_EQ(animator->currentState(), std::string_view(s.state)) << s.what;
            // An empty std::function counts as false, and calling it would throw.
            if (s.shows) {
                EXPECT_TRUE(s.shows(*body)) << s.what;
            }
        }
        EXPECT_EQ(root->transform().position(), rest) << "only the body moves, never the part";
        // Enters the preview by name whatever the parameters say, and expects it to be current at
        // once, without advancing.
        animator->Play(c.preview);
        EXPECT_EQ(animator->currentState(), std::string_view(c.preview)) << "the menus play it by name";
    }
}

}  // namespace
