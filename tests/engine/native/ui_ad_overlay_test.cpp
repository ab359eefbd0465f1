/*
 * Plays an ad card inside a real world with the real input and event systems, and checks what it
 * shows, when a click closes it and which outcome it reports. Show passes a callback that stores
 * the outcome in result, Frames moves time on, and Click delivers a press without letting time
 * pass, so a test controls how long the ad has run.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/native/ui_ad_overlay.h"
#include "engine/render/render_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"

namespace engine::native {
namespace {

// The overlay in a 100×100 window, clicked in its middle.
class UiAdOverlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        render::RenderSystem::SetScreenSize({100, 100});
        Input::Reset();
        ui::EventSystem::Reset();
        Time::Reset();
    }
    void TearDown() override { Time::Reset(); }
    void Show(AdKind kind, bool skippable) {
        overlay.Show({kind, "ad_rewarded_extra_coins", 2.f, skippable},
                     [this](bool ended) { result = ended; });
    }
    static void Click() {
        Input::BeginFrame();
        Input::PushPointer(PointerEvent::Type::Down, {50, 50});
        Input::PushPointer(PointerEvent::Type::Up, {50, 50});
        ui::EventSystem::Process();
    }
    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) {
            Time::BeginFrame(seconds);
            world.RunStarts();
            world.RunUpdate();
            world.FlushDestroyed();
        }
    }
    static std::string Caption() {
        SceneObject* caption = SceneObject::Find("caption");
        return caption ? caption->GetComponent<ui::Text>()->GetText() : "";
    }
    // Every text the player sees on the overlay.
    static std::string Shown() {
        std::string all;
        for (const char* name : {"title", "caption"})
            if (SceneObject* o = SceneObject::Find(name))
                all += o->GetComponent<ui::Text>()->GetText() + "\n";
        return all;
    }

    // Declared before overlay, so it is destroyed after it.
    World world;
    UiAdOverlay overlay;
    // Empty until the callback runs, then false for an ad closed early and true for one that ran
    // its time.
    std::optional<bool> result;
};

TEST_F(UiAdOverlayTest, RewardedClosesOnlyAfterItsTimeAndThenPays) {
    Show(AdKind::Rewarded, false);
    Frames(1, 0.5f);
    EXPECT_NE(Caption().find("2 s"), std::string::npos) << Caption();
    EXPECT_EQ(Shown(), "Ad\nReward in 2 s\n") << "a plain card: no placement tag";
    Click();
    // Checks that the optional is empty: a stored false would fail here too, since it means the
    // callback ran.
    EXPECT_FALSE(result) << "a rewarded ad cannot be skipped";
    // Eight quarters make up the full 2 s on their own, whatever the capped frame above added.
    Frames(8, 0.25f);  // frames are capped at a third of a second
    EXPECT_NE(Caption().find("Reward earned"), std::string::npos) << Caption();
    Click();
    EXPECT_EQ(result, true);
    // The click has already set the result; this frame of zero length runs FlushDestroyed without
    // moving time on.
    Frames(1, 0.f);
    EXPECT_EQ(SceneObject::Find("ad overlay"), nullptr) << "back to the game";
}

TEST_F(UiAdOverlayTest, InterstitialCanBeSkippedAtOnce) {
    Show(AdKind::Interstitial, true);
    Frames(1, 0.1f);
    EXPECT_EQ(Shown(), "Ad\n2 s\nclick to skip\n");
    Click();
    EXPECT_EQ(result, false);
    Frames(1, 0.f);
    EXPECT_EQ(SceneObject::Find("ad overlay"), nullptr);
}

}  // namespace
}  // namespace engine::native
