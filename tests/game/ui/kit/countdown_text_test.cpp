/*
 * Checks the digits a countdown shows for targets in the past, near and very far ahead. The clock
 * is frozen at kNow, so the time left is exactly what each row gives.
 */
#include <gtest/gtest.h>

#include "framework/templates/children.h"

#include <cstdint>
#include <optional>
#include <string>

#include "engine/ui/text.h"
#include "framework/core/times.h"
#include "framework/entities/text.h"
#include "framework/ui_fixture.h"
#include "game/ui/kit/countdown_text.h"

namespace {

constexpr std::int64_t kNow = 1'700'000'000;  // seconds

class FixedCountdown : public Tavrin::Application::Kit::CountdownText {
  public:
    std::optional<std::int64_t> target;

  protected:
    std::optional<std::int64_t> Target() const override { return target; }
};

class CountdownTextTest : public tavrin::test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        // The clock counts in milliseconds while kNow and the targets are in seconds.
        Tavrin::Times::SetClock([] { return kNow * 1000; });
    }
    void TearDown() override {
        // The clock is shared by the whole program, so the fixed one must not outlast the test.
        Tavrin::Times::SetClock(nullptr);
        UiTest::TearDown();
    }
};

// Hours, minutes and seconds left, however far the time is: a target centuries ahead (a clock or a
// save set far forward) shows the most hours there are, not a wrapped or negative count.
TEST_F(CountdownTextTest, ShowsTheTimeLeftAlsoForTargetsFarAhead) {
    engine::SceneObject& counter = Element("counter", {50, 50});
    engine::SceneObject* label = engine::SceneObject::Create("text", &counter);
    label->AddComponent<engine::ui::Text>();
    auto& text = label->AddComponent<Tavrin::Entities::Text>();
    text.SetText("{0}:{1}:{2}");
    auto& countdown = counter.AddComponent<FixedCountdown>();
    ASSERT_TRUE(Tavrin::Templates::BindDeclaredChildren(countdown));
    struct Case {
        std::int64_t left;
        const char* shown;
    } const cases[] = {
        {3661, "01:01:01"},
        {-5, "00:00:00"},
        {std::int64_t{1} << 40, "305419896:36:16"},
        {std::int64_t{1} << 53, "2147483647:36:32"},
        {INT64_MAX - kNow, "2147483647:16:47"},
    };
    // 3661 seconds is 1 hour, 1 minute and 1 second, and a time already past shows zeros. From
    // 2^53 on, the hours stop at 2147483647, while minutes and seconds remain the true remainder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        countdown.target = kNow + c.left;
        // Puts the placeholders back, as the previous row's Refresh replaced them with digits.
        text.SetText("{0}:{1}:{2}");
        countdown.Refresh();
        EXPECT_EQ(text.GetText(), c.shown);
    }
}

}  // namespace
