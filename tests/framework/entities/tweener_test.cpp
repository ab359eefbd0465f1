/*
 * Drives Tweener entities through simulated frames and checks the sequences they build. Builder
 * calls such as MoveBy or Delay add steps to the entity's open sequence, and Sequence closes it
 * and returns a handle; Advance then plays the result. The tests cover order and timing, the list
 * that stopping and pausing work on, the choice of component to animate, and steps that run beside
 * the chain. Tween state is global, so the fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/tweener.h"

namespace {

namespace tw = engine::tween;
using engine::SceneObject;
using Tavrin::Entities::Tweener;
using Tavrin::Entities::TweenSequence;

// The tolerance absorbs the rounding that builds up over many small float steps.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "axis " << i;
}

class TweenerTest : public ::testing::Test {
  protected:
    void SetUp() override { tw::Reset(); }
    // TearDown runs before the fixture's members are destroyed, so the tweens are dropped while
    // the world and the entities they animate still exist.
    void TearDown() override { tw::Reset(); }

    Tweener& Entity(const char* name = "entity") {
        SceneObject* object = SceneObject::Create(name);
        return object->AddComponent<Tweener>();
    }
    // Frames of 1/100 s; timeScale 0 is the game's full stop.
    static void Advance(float seconds, float timeScale = 1.f) {
        const float dt = 0.01f;
        // The first update only starts the sequences built before it.
        tw::Update(0.f, 0.f);
        // The margin of 1e-4 keeps rounding in t from adding a frame: 0.5 s gives 50 updates, not
        // 51. The first argument is scaled time and the second real time, so a timeScale of 0
        // stops only what follows scaled time.
        for (float t = 0.f; t < seconds - 1e-4f; t += dt) tw::Update(dt * timeScale, dt);
    }

    engine::World world;
};

TEST_F(TweenerTest, BuildersAppendInTheOrderWrittenAndRelativeMovesAddUp) {
    Tweener& e = Entity();
    // A braced list is evaluated left to right, which plain function arguments do not guarantee;
    // the builders therefore append in the order written. The steps last 1 + 0.5 + 1 = 2.5 s, and
    // the second move starts from where the first ended.
    const TweenSequence s = e.Sequence(
        {e.MoveBy(1.f, glm::vec3(1.f, 0.f, 0.f)), e.Delay(0.5f), e.MoveBy(1.f, glm::vec3(0.f, 2.f, 0.f))});
    EXPECT_NEAR(s.Duration(), 2.5f, 1e-4f);
    // A second chain on the same entity runs beside the first.
    e.Sequence({e.MoveBy(1.f, glm::vec3(0.f, 0.f, 3.f))});

    Advance(1.f);
    ExpectVec(e.GetPosition(), {1.f, 0.f, 3.f});
    Advance(0.5f);
    ExpectVec(e.GetPosition(), {1.f, 0.f, 3.f});
    Advance(1.f);
    ExpectVec(e.GetPosition(), {1.f, 2.f, 3.f});
}

TEST_F(TweenerTest, CallbacksAndIntervalsRunInOrder) {
    Tweener& e = Entity();
    std::vector<std::string> entries;
    std::vector<std::string>* log = &entries;
    // Here the builders are separate statements: the steps gather on the entity until Sequence()
    // closes them. Finish runs at its place in the chain, while Complete waits for the whole
    // sequence, so "end" precedes "complete" although it was added later.
    e.Finish([log] { log->push_back("start"); });
    e.Delay(1.f, [log] { log->push_back("after delay"); });
    e.Complete([log] { log->push_back("complete"); });
    e.Finish([log] { log->push_back("end"); });
    e.Sequence();
    Advance(0.5f);
    EXPECT_EQ(*log, std::vector<std::string>({"start"}));
    Advance(0.6f);
    EXPECT_EQ(*log, std::vector<std::string>({"start", "after delay", "end", "complete"}));
}

TEST_F(TweenerTest, SequenceWithoutBuildersIsNull) {
    Tweener& e = Entity();
    EXPECT_FALSE(e.Sequence().IsValid());
    e.Scale(1.f, 2.f);
    // The first call closes the sequence holding the scale step; the next finds nothing open and
    // returns a null handle.
    EXPECT_TRUE(e.Sequence().IsValid());
    EXPECT_FALSE(e.Sequence().IsValid()) << "closing clears the open sequence";
}

TEST_F(TweenerTest, SequencesOnTheUILayerIgnoreTheTimeScale) {
    const struct {
        int layer;
        float scaleAfter;
    } cases[] = {{engine::Layers::kUI, 2.f}, {engine::Layers::kDefault, 1.f}};
    for (const auto& c : cases) {
        tw::Reset();
        Tweener& e = Entity();
        e.object().SetLayer(c.layer);
        e.Sequence({e.Scale(1.f, 2.f)});
        // Scaled time stands still while 1.5 s of real time pass, more than the 1 s tween needs.
        // On the UI layer the scale reaches 2; on the default layer it stays at 1.
        Advance(1.5f, 0.f);
        EXPECT_NEAR(e.GetScaleX(), c.scaleAfter, 1e-4f) << "layer " << c.layer;
    }
}

TEST_F(TweenerTest, StopTweensSparesTheButtonAnimationUnlessReset) {
    Tweener& e = Entity();
    const TweenSequence button = e.Sequence({e.Name(Tweener::buttonAnimationName), e.Scale(1.f, 2.f)});
    const TweenSequence other = e.Sequence({e.MoveBy(1.f, glm::vec3(1.f))});

    // The first argument decides whether the button animation is stopped too, the second whether
    // stopped sequences jump to their end. The list is emptied either way, so the spared animation
    // keeps running but can now be reached only through its handle.
    e.StopTweens(false, false);
    EXPECT_TRUE(button.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(e.GetTweens().empty());
    // No longer listed, so it is not found by name either.
    e.StopTween(Tweener::buttonAnimationName, false);
    EXPECT_TRUE(button.IsActive());

    const TweenSequence again = e.Sequence({e.Name(Tweener::buttonAnimationName), e.Scale(1.f, 3.f)});
    e.StopTweens(true, false);
    EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenerTest, StopTweenFindsByNameAndCanComplete) {
    Tweener& e = Entity();
    e.Sequence({e.Name("grow"), e.Scale(1.f, 2.f)});
    const TweenSequence keep = e.Sequence({e.Name("move"), e.MoveBy(1.f, glm::vec3(1.f))});
    // A quarter of the way in, the scale is still short of 2, so reaching 2 right after StopTween
    // can only come from completing.
    Advance(0.25f);
    EXPECT_TRUE(e.GetTween("grow").IsValid());
    e.StopTween("grow", true);
    EXPECT_NEAR(e.GetScaleX(), 2.f, 1e-4f) << "completing jumps to the end";
    EXPECT_FALSE(e.GetTween("grow").IsValid());
    EXPECT_EQ(e.GetTween("move"), keep);
}

TEST_F(TweenerTest, DeactivationKillsEverySequenceWithoutCompleting) {
    Tweener& e = Entity();
    bool completed = false;
    e.Sequence({e.Name(Tweener::buttonAnimationName), e.Scale(1.f, 2.f)});
    e.StopTweens(false, false);  // the press animation now runs unlisted
    const TweenSequence s = e.Sequence({e.Scale(1.f, 3.f), e.Complete([&completed] { completed = true; })});
    Advance(0.5f);
    // Two sequences are running now: the listed one and the unlisted button animation. The handle
    // s covers only the first, so the global count is needed to show that the other was killed as
    // well.
    e.object().SetActive(false);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(tw::ActiveCount(), 0) << "nothing keeps animating an inactive entity";
}

TEST_F(TweenerTest, FinishedSequencesLeaveTheList) {
    Tweener& e = Entity();
    // Each 0.05 s sequence has ended before the next is built. If finished ones stayed listed, the
    // list would hold 51 entries at the end instead of one.
    for (int i = 0; i < 50; ++i) {
        e.Sequence({e.Delay(0.05f)});
        Advance(0.1f);
    }
    const TweenSequence running = e.Sequence({e.Delay(10.f)});
    ASSERT_EQ(e.GetTweens().size(), 1u);
    EXPECT_EQ(e.GetTweens().front(), running);
}

TEST_F(TweenerTest, PauseAndResumeHoldTheListedSequences) {
    Tweener& e = Entity();
    e.Sequence({e.MoveBy(1.f, glm::vec3(1.f, 0.f, 0.f))});
    Advance(0.5f);
    e.PauseTweens();
    // The paused second must not count: 0.5 s before the pause and 0.5 s after resuming add up to
    // the full 1 s move.
    Advance(1.f);
    EXPECT_NEAR(e.GetPositionX(), 0.5f, 1e-3f);
    e.ResumeTweens();
    Advance(0.5f);
    EXPECT_NEAR(e.GetPositionX(), 1.f, 1e-3f);
}

TEST_F(TweenerTest, FadeAndColourPickTheirComponentByOrder) {
    Tweener& fader = Entity("fader");
    // Both components could be faded, but only the canvas group may change. The tinter repeats
    // this for colour, where the sprite renderer wins over the UI text. With no suitable component
    // the builder returns a false value.
    auto& group = fader.object().AddComponent<engine::ui::CanvasGroup>();
    auto& image = fader.object().AddComponent<engine::ui::Image>();
    fader.Sequence({fader.Fade(1.f, 0.f)});

    Tweener& tinter = Entity("tinter");
    auto& sprite = tinter.object().AddComponent<engine::render::SpriteRenderer>();
    auto& text = tinter.object().AddComponent<engine::ui::Text>();
    const glm::vec4 red(1.f, 0.f, 0.f, 1.f);
    tinter.Sequence({tinter.Color(1.f, red)});

    Advance(1.1f);
    EXPECT_NEAR(group.alpha, 0.f, 1e-4f);
    EXPECT_EQ(image.color.a, 1.f);
    EXPECT_EQ(sprite.color, red);
    EXPECT_EQ(text.color, glm::vec4(1.f));

    Tweener& bare = Entity("bare");
    EXPECT_FALSE(bare.Fade(1.f, 0.f));
    EXPECT_FALSE(bare.Color(1.f, red));
}

TEST_F(TweenerTest, RotateByTurnsAboutZOfATiltedObject) {
    Tweener& e = Entity();
    // The tilt about x has to survive the turn: only the z angle gains 90.
    e.SetRotation(20.f, 0.f, 0.f);
    e.Sequence({e.RotateBy(1.f, 90.f)});
    Advance(1.1f);
    ExpectVec(e.GetRotation(), {20.f, 0.f, 90.f});
}

TEST_F(TweenerTest, FadeMaterialsFadesEverySlotWhileTheSequenceWaits) {
    Tweener& e = Entity();
    auto& renderer = e.object().AddComponent<engine::render::MeshRenderer>();
    auto material = engine::render::Material::Create(engine::render::ShaderKind::Transparent);
    // Both slots share one material, so the fade must give the renderer its own copies or the
    // shared original would lose its alpha too. The fade takes up its full 1 s in the chain, which
    // holds back the Finish callback until then.
    renderer.SetSharedMaterials({material, material});
    bool after = false;
    const TweenSequence s =
        e.Sequence({e.FadeMaterials(1.f, 0.f, false), e.Finish([&after] { after = true; })});
    EXPECT_NEAR(s.Duration(), 1.f, 1e-4f);
    Advance(0.5f);
    EXPECT_FALSE(after);
    Advance(0.6f);
    EXPECT_TRUE(after);
    EXPECT_NEAR(renderer.GetMaterial(0)->color().a, 0.f, 1e-4f);
    EXPECT_NEAR(renderer.GetMaterial(1)->color().a, 0.f, 1e-4f);
    EXPECT_EQ(material->color().a, 1.f) << "own copies only";
}

TEST_F(TweenerTest, OffsetsMoveOneCornerAndKeepTheOther) {
    Tweener& e = Entity();
    auto& rect = e.object().AddComponent<engine::ui::RectTransform>();
    rect.sizeDelta = {100.f, 100.f};  // corners at -50 and 50
    // The steps run one after the other, 2 s in all. Moving the left edge from -50 to -80 with the
    // right fixed at 50 widens the rectangle to 130. OffsetMaxY takes the opposite sign: -20 puts
    // the top edge at +20, leaving a height of 70 above the fixed bottom at -50.
    e.Sequence({e.OffsetMinX(1.f, -80.f), e.OffsetMaxY(1.f, -20.f)});
    Advance(2.1f);
    EXPECT_NEAR(rect.anchoredPosition.x - rect.sizeDelta.x * rect.pivot.x, -80.f, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.x + rect.sizeDelta.x * (1.f - rect.pivot.x), 50.f, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.y + rect.sizeDelta.y * (1.f - rect.pivot.y), 20.f, 1e-3f);
    EXPECT_NEAR(rect.anchoredPosition.y - rect.sizeDelta.y * rect.pivot.y, -50.f, 1e-3f);
}

TEST_F(TweenerTest, LoopsAndValueDriveTheSetter) {
    Tweener& e = Entity();
    float value = 0.f;
    float* target = &value;
    // The first loop runs from 0 to 10 and the second back again, so 1.5 s gives 5 on the way
    // down. A plain restart would also give 5 there; the final 0 tells the two apart.
    e.Sequence({e.Value(1.f, 0.f, 10.f, [target](float v) { *target = v; }), e.Loops(2, tw::LoopType::Yoyo)});
    Advance(1.5f);
    EXPECT_NEAR(value, 5.f, 0.2f);
    Advance(0.6f);
    EXPECT_NEAR(value, 0.f, 1e-3f);
}

}  // namespace

namespace {

TEST_F(TweenerTest, InsertedStepsRunBesideTheChain) {
    Tweener& e = Entity();
    float value = 0.f;
    float* target = &value;
    bool called = false;
    const TweenSequence s =
        e.Sequence({e.MoveBy(2.f, glm::vec3(2.f, 0.f, 0.f)),
                    e.Insert(0.5f, tw::FromTo<float>([target](float v) { *target = v; }, 0.f, 1.f, 1.f)),
                    e.InsertCallback(1.f, [&called] { called = true; })});
    // The inserted tween starts at 0.5 s and ends at 1.5 s, inside the 2 s move, so the total does
    // not grow. At 1.05 s it has run for 0.55 s, and the callback placed at 1 s has fired.
    EXPECT_NEAR(s.Duration(), 2.f, 1e-4f);
    Advance(1.05f);
    EXPECT_TRUE(called);
    EXPECT_NEAR(value, 0.55f, 0.02f);
    EXPECT_NEAR(e.GetPositionX(), 1.05f, 0.02f);
}

TEST_F(TweenerTest, MoveTargetsTheAnchoredPositionOnUIObjects) {
    Tweener& ui = Entity("ui");
    auto& rect = ui.object().AddComponent<engine::ui::RectTransform>();
    // Hides the fixture's world inside this test. It has no RectTransform, so its move sets all
    // three coordinates, while the UI object takes only x and y and leaves its local position
    // alone.
    Tweener& world = Entity("world");
    ui.Sequence({ui.Move(1.f, glm::vec3(30.f, 40.f, 5.f))});
    world.Sequence({world.Move(1.f, glm::vec3(30.f, 40.f, 5.f))});
    Advance(1.1f);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(30.f, 40.f));
    EXPECT_EQ(ui.object().transform().localPosition(), glm::vec3(0.f));
    ExpectVec(world.GetPosition(), {30.f, 40.f, 5.f});
}

TEST_F(TweenerTest, ShakeComesBackToWhereItStarted) {
    Tweener& e = Entity();
    // A start away from the origin shows that the shake returns to the saved position and not to
    // zero.
    e.SetLocalPosition(1.f, 2.f, 3.f);
    e.Sequence({e.Shake(0.5f, 1.f)});
    Advance(0.25f);
    EXPECT_NE(e.GetLocalPosition(), glm::vec3(1.f, 2.f, 3.f));
    Advance(0.35f);
    ExpectVec(e.GetLocalPosition(), {1.f, 2.f, 3.f});
}

}  // namespace
