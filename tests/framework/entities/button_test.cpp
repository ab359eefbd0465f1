/*
 * Drives a Button with simulated pointer input and checks what it shows and reports: press state,
 * tint, content offset, scale pulse, sprite and callbacks. The fixture builds one button and lets
 * its own callbacks and the framework events append to one shared log, so a single comparison
 * proves both what ran and in which order. Tests step time by hand between press and release to
 * look at fades and pulses midway. The last test turns to a ParticlesButton and its scrolling
 * texture.
 */
#include "framework/entities/button.h"

#include <string>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/raw_image.h"
#include "framework/core/events.h"
#include "framework/entities/particles_button.h"
#include "framework/ui_fixture.h"
#include "support/allocation_counter.h"

namespace {

using Tavrin::Entities::Button;

const glm::vec4 kNormal{1.f, 1.f, 1.f, 1.f};
// Differs from kNormal in all four channels, alpha included, so a tint that left one channel out
// would fail ExpectColor.
const glm::vec4 kPressed{0.5f, 0.5f, 0.5f, 0.8f};

// Compares with a tolerance because faded colours are interpolated floats, and names the channel
// that is off.
void ExpectColor(const glm::vec4& actual, const glm::vec4& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "channel " << i;
}

// A live button at the screen centre with a child whose position shows the content offset, and a
// log of its callbacks and of the three framework events.
class ButtonTest : public tavrin::test::UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::SceneObject& o = Element("button", {50, 50});
        content = &Element("content", {50, 50}, &o);
        button = &o.AddComponent<Button>();
        button->pressedColor = kPressed;
        // With no fade the tint is complete as soon as the pointer event is handled, so tests can
        // read the colour without advancing time. The fade and focus tests set their own duration.
        button->fadeDuration = 0.f;
        button->contentOffset = {0.f, -4.f, 0.f};
        button->Create(true);
        // The closure keeps only the pointer to the text, which is fine for string literals, and
        // the fixture's this, so it must not be called after the fixture is gone.
        auto log = [this](const char* what) { return [this, what] { entries.push_back(what); }; };
        button->pointerDown += Tavrin::Handler<>::FromCallable(log("pointerDown"));
        button->pointerUp += Tavrin::Handler<>::FromCallable(log("pointerUp"));
        button->pointerClick += Tavrin::Handler<>::FromCallable(log("pointerClick"));
        // The framework events outlive the fixture, so their tokens are kept for TearDown to
        // remove. The indexes used there follow the order of this list.
        tokens = {Tavrin::Events::ButtonDown.Add(log("ButtonDown")),
                  Tavrin::Events::ButtonUp.Add(log("ButtonUp")),
                  Tavrin::Events::ButtonClicked.Add(log("ButtonClicked"))};
    }
    void TearDown() override {
        Tavrin::Events::ButtonDown -= tokens[0];
        Tavrin::Events::ButtonUp -= tokens[1];
        Tavrin::Events::ButtonClicked -= tokens[2];
        UiTest::TearDown();
    }
    float ContentY() const { return content->GetComponent<engine::ui::RectTransform>()->anchoredPosition.y; }
    engine::ui::Image& image() const { return *button->GetComponent<engine::ui::Image>(); }

    Button* button = nullptr;
    engine::SceneObject* content = nullptr;
    std::vector<std::string> entries;
    std::vector<Tavrin::Handler<>> tokens;
};

TEST_F(ButtonTest, TapRunsPressReleaseAndClickInOrder) {
    const float restY = ContentY();
    Pointer({Down(50)});
    EXPECT_TRUE(button->active());
    EXPECT_TRUE(button->isPressed());
    ExpectColor(image().color, kPressed);
    EXPECT_FLOAT_EQ(ContentY(), restY - 4.f) << "children move by the offset while pressed";

    Pointer({Up(50)});
    EXPECT_FALSE(button->active());
    EXPECT_FALSE(button->isPressed());
    ExpectColor(image().color, kNormal);
    EXPECT_FLOAT_EQ(ContentY(), restY);
    EXPECT_EQ(entries, (std::vector<std::string>{"pointerDown", "ButtonDown", "pointerUp", "ButtonUp",
                                                 "pointerClick", "ButtonClicked"}));
}

// Separates the two flags: active() lasts as long as the pointer is held, while isPressed() also
// needs it to be over the button.
TEST_F(ButtonTest, DraggingOffClearsThePressLookButGivesNoClick) {
    const float restY = ContentY();
    Pointer({Down(50)});
    // The button is centred at 50, and 95 lies outside it.
    Pointer({Move(95)});
    EXPECT_TRUE(button->active()) << "still held";
    EXPECT_FALSE(button->isPressed());
    ExpectColor(image().color, kPressed);  // the tint waits for the release
    EXPECT_FLOAT_EQ(ContentY(), restY) << "the content goes back on leaving";

    Pointer({Up(95)});
    EXPECT_FALSE(button->active());
    ExpectColor(image().color, kNormal);
    EXPECT_FLOAT_EQ(ContentY(), restY) << "moved back once, not twice";
    // The release is still reported to the button that was pressed, but no click follows because
    // it happened elsewhere.
    EXPECT_EQ(entries, (std::vector<std::string>{"pointerDown", "ButtonDown", "pointerUp", "ButtonUp"}));
}

TEST_F(ButtonTest, FlagsThatSilenceTheButton) {
    const struct {
        const char* name;
        bool interactable;
        bool disableStaticHandlers;
        std::vector<std::string> expected;
        bool tinted;
    } cases[] = {
        {"not interactable", false, false, {}, false},
        {"no framework events", true, true, {"pointerDown", "pointerUp", "pointerClick"}, true},
    };
    for (const auto& c : cases) {
        // Both cases share one button and one log, so the log is emptied first; the Up at the end
        // of a case leaves the button released for the next.
        entries.clear();
        button->interactable = c.interactable;
        button->disableStaticHandlers = c.disableStaticHandlers;
        Pointer({Down(50)});
        // The hold is tracked even when the button is not interactable; only the press state, the
        // tint and the callbacks depend on that flag.
        EXPECT_TRUE(button->active()) << c.name;
        ExpectColor(image().color, c.tinted ? kPressed : kNormal);
        EXPECT_EQ(button->isPressed(), c.interactable) << c.name;
        Pointer({Up(50)});
        EXPECT_FALSE(button->active()) << c.name;
        EXPECT_EQ(entries, c.expected) << c.name;
    }
}

TEST_F(ButtonTest, TintCrossFadesOnUnscaledTime) {
    button->fadeDuration = 0.2f;
    // Stops scaled time, so a fade that used it would stay at the normal colour.
    engine::Time::SetTimeScale(0.f);
    Pointer({Down(50)});
    engine::Time::BeginFrame(0.1f);
    image().Update();
    // 0.1 s of a 0.2 s fade is halfway: 0.75 for red, green and blue, and 0.9 for alpha.
    ExpectColor(image().color, (kNormal + kPressed) * 0.5f);
    engine::Time::BeginFrame(0.1f);
    image().Update();
    ExpectColor(image().color, kPressed);
}

TEST_F(ButtonTest, ScalePulsesByPhaseAndAZeroScaleLeavesItAlone) {
    // Each pair is a target scale and a duration; the 0.2 s advances below outlast the 0.1 s
    // pulses.
    button->buttonScale.onPointerDown = {1.2f, 0.1f};
    button->buttonScale.onPointerUp = {0.f, 0.1f};
    button->buttonScale.onPointerClick = {1.f, 0.1f};
    Pointer({Down(50)});
    Advance(0.2f);
    EXPECT_NEAR(button->GetScaleX(), 1.2f, 1e-4f);
    // The release has no pulse; the click pulses back to 1 and replaces any running pulse.
    Pointer({Up(50)});
    // No time has passed since the release, so the click's pulse has not moved the scale yet.
    EXPECT_NEAR(button->GetScaleX(), 1.2f, 1e-4f);
    Advance(0.2f);
    EXPECT_NEAR(button->GetScaleX(), 1.f, 1e-4f);
}

TEST_F(ButtonTest, LosingFocusWhilePressedDropsThePressAtOnce) {
    // Fade and pulse both last a full second, so at 0.5 s both are midway when the focus goes.
    // Colour and scale must then jump to rest rather than animate back.
    button->fadeDuration = 1.f;
    button->buttonScale.onPointerDown = {1.5f, 1.f};
    Pointer({Down(50)});
    Advance(0.5f);
    world.BroadcastFocus(false);
    EXPECT_FALSE(button->isPressed());
    ExpectColor(image().color, kNormal);
    EXPECT_FLOAT_EQ(button->GetScaleX(), 1.f);
    Advance(1.f);
    EXPECT_FLOAT_EQ(button->GetScaleX(), 1.f) << "the pulse was stopped";
}

TEST_F(ButtonTest, WhileHeldThePointerMoveCallbacksRunEveryFrameWithoutAllocating) {
    int moves = 0;
    button->pointerMove += Tavrin::Handler<>::FromCallable([&moves] { ++moves; });
    // One frame runs before the count is taken, so allocations made by starting up do not fall
    // into the measured loop.
    world.RunStarts();
    world.RunUpdate();
    Pointer({Down(50)});
    const std::size_t before = tavrin::test::AllocationCount();
    for (int frame = 0; frame < 100; ++frame) world.RunUpdate();
    EXPECT_EQ(tavrin::test::AllocationCount(), before);
    button->interactable = false;
    world.RunUpdate();
    // The loop gives 100 calls; the frame before the press and the one after interactable was
    // cleared add none.
    EXPECT_EQ(moves, 100);
}

TEST_F(ButtonTest, DisablingShowsTheDisabledSpriteAndEnablingBringsTheCurrentOneBack) {
    auto texture = std::make_shared<engine::render::Texture>(4, 4);
    auto normal = engine::render::Sprite::Create(texture, "normal");
    auto disabled = engine::render::Sprite::Create(texture, "disabled");
    button->buttonSprites.onDisabled = disabled;
    button->SetSprite(normal);

    // The disabled sprite only covers the one given to SetSprite, which is remembered and shown
    // again on enabling.
    button->DisableInteractions();
    EXPECT_FALSE(button->IsInteractable());
    EXPECT_EQ(image().sprite, disabled);
    button->EnableInteractions();
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_EQ(image().sprite, normal);
}

TEST_F(ButtonTest, ParticlesScrollTheirTextureWithScaledTime) {
    engine::SceneObject& o = Element("particles", {20, 20});
    Element("stream", {20, 20}, &o).AddComponent<engine::ui::RawImage>();
    auto& particles = o.AddComponent<Tavrin::Entities::ParticlesButton>();
    particles.speed = 0.5f;
    particles.particleAngle = 30.f;
    particles.Create(true);
    world.RunStarts();
    engine::Time::BeginFrame(0.1f);
    world.RunUpdate();
    // The test never assigns image: the component finds the RawImage on its child. The assertion
    // stops the test before the lines below would dereference null.
    ASSERT_NE(particles.image, nullptr);
    // Speed 0.5 times a 0.1 s frame moves the texture by 0.05.
    EXPECT_NEAR(particles.yUVCoordinate, 0.05f, 1e-5f);
    EXPECT_NEAR(particles.image->uvRect.y, 0.05f, 1e-5f);
    EXPECT_NEAR(particles.image->transform().localEulerAngles().z, 30.f, 1e-3f);
}

}  // namespace
