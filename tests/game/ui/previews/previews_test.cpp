/*
 * Tests the preview renderers: a widget's delegate registers a renderer with the shared manager,
 * which draws the renderer's model into the widget's own texture through one camera. The tests
 * follow previews through showing, hiding, re-enabling, replacement, reset and failing requests,
 * mostly by watching the manager's renderer list and its render counter. Others read pixels back,
 * check how models sit on their turning parents, or count allocations. A renderer needs Start to
 * have run, and a picture needs a Frame after that.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/drawing.h"
#include "engine/core/layers.h"
#include "engine/fx/animator.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/services/not_implemented.h"
#include "game/events.h"
#include "game/racers/character/parts/preview_driver.h"
#include "game/ui/previews/previews_fixture.h"
#include "game/ui/previews/renderer_helper.h"
#include "support/allocation_counter.h"

namespace {

using Tavrin::Application::Entities::PreviewDriver;
using Tavrin::Application::Entities::RendererParent;
using Tavrin::Application::Items::DriverSkin;
using Tavrin::Application::Items::GliderSkin;
using Tavrin::Application::Items::JetPackSkin;
using Tavrin::Application::Items::ParachuteSkin;
using GameEvents = Tavrin::Application::Events;

constexpr const char* kJade = "Prefabs/Items/Gliders/glider.jade";
constexpr const char* kRuby = "Prefabs/Items/Gliders/glider.ruby";
constexpr const char* kJetpack = "Prefabs/Items/Jetpacks/jetpack.mint";
constexpr const char* kParachute = "Prefabs/Items/Parachutes/parachute.sky";

class Previews : public tavrin::test::PreviewsTest {
  protected:
    // A widget that shows `skin` on its unlock screen, its callback set the lasting way.
    template <class Skin>
    Preview& Showing(const Skin& skin, bool lasting = true) {
        // The widget comes back inactive, so the delegate is in place before SetActive asks for a
        // render.
        Preview& preview = MakePreview();
        // The skin is held by reference, so it has to be alive whenever the widget calls the
        // delegate.
        auto delegate = [&preview, &skin] { return Manager::RenderUnlock<Skin>(preview.GetTexture(), skin); };
        if (lasting)
            preview.SetRenderDelegate(delegate);
        else
            preview.RenderWithDelegate(delegate);
        preview.object().SetActive(true);
        return preview;
    }
    // The cast to int lets the tests compare the size with plain int counts without mixing signed
    // and unsigned.
    static int Registered() { return static_cast<int>(Manager::renderers().size()); }
};

// Pixels of a texture sorted by which of two glider colours they carry; clear ones apart.
struct Tally {
    int jade = 0, ruby = 0, clear = 0, other = 0;
    // These repeat pixels already in jade and ruby, split by half of the picture: jadeLeft equal
    // to jade means that no jade pixel lies in the right half.
    int jadeLeft = 0, rubyRight = 0;
};

// Puts each pixel into exactly one of clear, jade, ruby and other, so the four add up to the
// texture's size, 4096 for a 64 by 64 preview.
Tally Count(engine::render::RenderTexture& texture) {
    engine::render::Bitmap bitmap;
    EXPECT_TRUE(texture.ReadPixels(bitmap));
    Tally t;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) {
            const glm::vec4 p = glm::vec4(bitmap.GetPixel(x, y)) / 255.f;
            const bool left = x < bitmap.width() / 2;
            // Clear comes first, so whatever colour a transparent pixel still carries is not taken
            // for a model. As an example of the next branch, (60, 200, 120) is about 0.24, 0.78,
            // 0.47: green beats red by more than 0.2 and also beats blue, so it is jade. The bool
            // `left` adds 1 or 0 to the half's count.
            if (p.a < 0.01f)
                ++t.clear;
            else if (p.g > p.r + 0.2f && p.g > p.b)
                ++t.jade, t.jadeLeft += left;
            else if (p.r > p.g + 0.3f && p.r > p.b + 0.3f)
                ++t.ruby, t.rubyRight += !left;
            else
                ++t.other;
        }
    return t;
}

TEST_F(Previews, EachTextureShowsItsOwnModelAtItsOwnPlaceOnAClearBackground) {
    if (!context) GTEST_SKIP() << "no headless GL: " << glError;
    Start();
    // Both hang under the one glider parent; only the model being drawn is on the camera's layer.
    const GliderSkin jade = MakeSkin<GliderSkin>("Jade", kJade, {{-1.1f, 0.f, 0.f}, {20, 150, 0}, 0.4f});
    // Same rotation and scale as the jade one, with x mirrored, so each model should fill only its
    // own half and a model drawn into the wrong texture shows up by colour and by side.
    const GliderSkin ruby = MakeSkin<GliderSkin>("Ruby", kRuby, {{1.1f, 0.f, 0.f}, {20, 150, 0}, 0.4f});
    Preview& left = Showing(jade);
    Preview& right = Showing(ruby);
    Frame();

    const Tally a = Count(*left.GetTexture());
    const Tally b = Count(*right.GetTexture());
    EXPECT_GT(a.jade, 30) << "the model's colour shows";
    EXPECT_EQ(a.jadeLeft, a.jade) << "at its place, left of the middle";
    EXPECT_EQ(a.ruby, 0) << "the other preview's model is not drawn here";
    EXPECT_GT(a.clear, 64 * 64 / 2) << "the background is clear";
    EXPECT_GT(b.ruby, 30);
    EXPECT_EQ(b.rubyRight, b.ruby);
    EXPECT_EQ(b.jade, 0);
    EXPECT_GT(b.clear, 64 * 64 / 2);

    // Two opposite corners are read at exact alpha 0, which is stricter than the 0.01 limit in
    // Count.
    engine::render::Bitmap corner;
    ASSERT_TRUE(left.GetTexture()->ReadPixels(corner));
    EXPECT_EQ(corner.GetPixel(0, 0).a, 0);
    EXPECT_EQ(corner.GetPixel(63, 63).a, 0);
    // Both previews share one camera, and it keeps the target of its last render, so after the
    // frame it names the widget that was shown second.
    EXPECT_EQ(Manager::camera()->targetTexture(), right.GetTexture()) << "drawn in order, last into the last";
}

TEST_F(Previews, EveryShownModelIsRenderedOncePerFrameAndAHiddenOneNotAtAll) {
    Start();
    const GliderSkin glider = MakeSkin<GliderSkin>("Jade", kJade);
    const JetPackSkin jetpack = MakeSkin<JetPackSkin>("Mint", kJetpack);
    const ParachuteSkin parachute = MakeSkin<ParachuteSkin>("Sky", kParachute);
    Showing(glider);
    Preview& hidden = Showing(jetpack);
    Showing(parachute);
    ASSERT_EQ(Registered(), 3);

    // The counter is a running total, so the test compares differences: 15 renders for three
    // models over five frames, then 8 for two models over four.
    int before = Manager::renderCount();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Manager::renderCount() - before, 3 * 5);

    // The hidden preview was registered between the other two, so this takes a renderer out of the
    // middle of the list and the ones on both sides must go on drawing.
    hidden.object().SetActive(false);
    EXPECT_EQ(Registered(), 2) << "hiding frees the renderer";
    EXPECT_EQ(hidden.GetRenderer(), nullptr);
    // The widget still hands out its texture object after hiding; it is the storage behind it that
    // is gone.
    EXPECT_FALSE(hidden.GetTexture()->isCreated()) << "and the texture's storage";
    before = Manager::renderCount();
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(Manager::renderCount() - before, 2 * 4);

    for (const auto& renderer : Manager::renderers()) {
        ASSERT_NE(renderer->GetElement(), nullptr);
        EXPECT_EQ(renderer->GetElement()->object().layer(),
                  engine::Layers::NameToLayer(Manager::BaseRenderer::rendererLayerNameDisabled))
            << "off the preview layer between its renders";
    }
}

// A popup that opens at start-up (the day's missions on a fresh install) shows its model once
// the game has started and reset, without waiting to be shown again.
TEST_F(Previews, AWidgetShownBeforeTheGameIsLiveRendersOnceItIs) {
    const GliderSkin glider = MakeSkin<GliderSkin>("Jade", kJade);
    // The widget is active with its delegate set, yet neither the activation nor a frame may make
    // a renderer before Start.
    Preview& early = Showing(glider);
    Frame();
    EXPECT_EQ(early.GetRenderer(), nullptr);
    EXPECT_EQ(Registered(), 0);

    // Start does not touch the widget, so the renderer expected below has to come from the next
    // frame picking up the render that is still owed.
    Start();
    Frame();
    EXPECT_NE(early.GetRenderer(), nullptr) << "the first live frame renders";
    EXPECT_EQ(Registered(), 1);
    Frame();
    EXPECT_EQ(Registered(), 1) << "once";
}

TEST_F(Previews, AReEnabledWidgetRendersAgainOnlyWithALastingCallback) {
    struct Case {
        const char* name;
        bool lasting;
        // Number of registered renderers expected after the widget is hidden and shown again.
        int afterReEnable;
    };
    const Case cases[] = {{"SetRenderDelegate", true, 1}, {"RenderWithDelegate", false, 0}};
    Start();
    const GliderSkin glider = MakeSkin<GliderSkin>("Jade", kJade);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preview& preview = Showing(glider, c.lasting);
        ASSERT_EQ(Registered(), 1);
        preview.object().SetActive(false);
        EXPECT_EQ(Registered(), 0);
        preview.object().SetActive(true);
        EXPECT_EQ(Registered(), c.afterReEnable);
        // The lasting callback stays stored in the widget, which is why showing it again can
        // render; the one-time callback leaves nothing stored to call.
        EXPECT_EQ(preview.renderDelegate != nullptr, c.lasting);
        // Hides the widget before the next case. Otherwise the renderer of the first case would
        // still be registered, and the next ASSERT would find 2 instead of 1.
        preview.object().SetActive(false);
    }
}

TEST_F(Previews, ANewCallbackReplacesTheShownModel) {
    Start();
    const GliderSkin jade = MakeSkin<GliderSkin>("Jade", kJade);
    const GliderSkin ruby = MakeSkin<GliderSkin>("Ruby", kRuby);
    Preview& preview = Showing(jade);
    // Kept only to compare addresses; it is not dereferenced once the second callback has replaced
    // the renderer.
    Tavrin::Entities::Node* first = preview.GetRenderer()->GetElement();
    preview.RenderWithDelegate([&] { return Manager::RenderUnlock<GliderSkin>(preview.GetTexture(), ruby); });
    ASSERT_EQ(Registered(), 1) << "the old renderer went";
    EXPECT_NE(preview.GetRenderer()->GetElement(), first);
    // A second Render without a Clear must not leave the first renderer drawing for nothing.
    preview.Render();
    EXPECT_EQ(Registered(), 1);
}

TEST_F(Previews, PreResetLeavesNoRendererAndAWidgetDisabledAfterwardsTouchesNoNewOne) {
    Start();
    const GliderSkin glider = MakeSkin<GliderSkin>("Jade", kJade);
    const JetPackSkin jetpack = MakeSkin<JetPackSkin>("Mint", kJetpack);
    Preview& stale = Showing(glider);
    Showing(jetpack);
    // Counted with both previews shown, so it includes their two models. Exactly two fewer after
    // PreReset shows that one model goes per renderer and that the other instances stay.
    const int modelsBefore = static_cast<int>(Tavrin::Managers::PrefabsManager::instances().size());

    Tavrin::Events::PreReset.Call();
    EXPECT_EQ(Registered(), 0);
    EXPECT_EQ(static_cast<int>(Tavrin::Managers::PrefabsManager::instances().size()), modelsBefore - 2)
        << "the models are destroyed";
    const int before = Manager::renderCount();
    Frame();
    EXPECT_EQ(Manager::renderCount(), before) << "nothing is drawn until a widget registers again";

    // This widget takes the only place in the list after the reset, while `stale` is still active
    // and has yet to be disabled.
    Preview& fresh = Showing(glider);
    ASSERT_EQ(Registered(), 1);
    // The stale widget resets its renderer a second time: that must not reach the fresh one.
    stale.object().SetActive(false);
    ASSERT_EQ(Registered(), 1);
    EXPECT_EQ(Manager::renderers().front(), fresh.GetRenderer());
    EXPECT_NE(fresh.GetRenderer()->GetElement(), nullptr);
    Frame();
    // One render for one frame: the fresh preview draws, and the two from before the reset do not.
    EXPECT_EQ(Manager::renderCount(), before + 1);
}

// A run that draws no frame leaves the previews undone: every frame they cost a pose, two layer
// walks and a camera pass for a picture nobody sees.
TEST_F(Previews, NothingIsRenderedWhereNoFrameIsDrawn) {
    Start();
    Showing(MakeSkin<GliderSkin>("Jade", kJade));
    const int before = Manager::renderCount();
    engine::SetNothingIsDrawn(true);
    Frame();
    // The switch is global, so it goes back before the checks; the next Frame has to draw again.
    engine::SetNothingIsDrawn(false);
    EXPECT_EQ(Manager::renderCount(), before);
    Frame();
    // One more and not two: the frame that was skipped is not made up for later.
    EXPECT_EQ(Manager::renderCount(), before + 1);
}

TEST_F(Previews, EveryKindHangsUnderItsOwnSpinningParentAtItsPlacement) {
    Start();
    // One placement for all four kinds, so any difference in the checks below comes from the kind
    // and not from its data.
    const Location at{{0.1f, -0.6f, 0.3f}, {20, 150, 0}, 0.8f};
    const GliderSkin glider = MakeSkin<GliderSkin>("Jade", kJade, at);
    const JetPackSkin jetpack = MakeSkin<JetPackSkin>("Mint", kJetpack, at);
    const ParachuteSkin parachute = MakeSkin<ParachuteSkin>("Sky", kParachute, at);
    const DriverSkin driver = MakeSkin<DriverSkin>("Tall", "", at);
    const auto& parents = Manager::helper().parents;
    struct Case {
        const char* kind;
        std::shared_ptr<Manager::BaseRenderer> renderer;
        Tavrin::Entities::Node* parent;
    };
    // No pixel is read in this test, so a tiny texture will do. The renderers are made straight
    // from the manager, without widgets, and the shared pointers in the table give the test access
    // to each model.
    auto texture = engine::render::RenderTexture::Create(8, 8, 16);
    const Case cases[] = {
        {"glider", Manager::RenderUnlock<GliderSkin>(texture, glider), parents.glider},
        {"jetpack", Manager::RenderUnlock<JetPackSkin>(texture, jetpack), parents.jetpack},
        {"parachute", Manager::RenderUnlock<ParachuteSkin>(texture, parachute), parents.parachute},
        {"driver", Manager::RenderUnlock<DriverSkin>(texture, driver), parents.driver},
    };
    // A parent may rest leant over; it spins about its own upright axis from there.
    std::vector<glm::quat> rest;
    // Read after the renderers exist and before the first frame, so that the spin measured later
    // holds just the frames of this loop.
    for (const Case& c : cases) rest.push_back(c.parent->object().transform().localRotation());
    constexpr int kFrames = 30;
    for (int i = 0; i < kFrames; ++i) Frame();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.kind);
        engine::SceneObject& model = c.renderer->GetElement()->object();
        EXPECT_EQ(model.parent(), &c.parent->object());
        // The placement is split in two: the parent takes the position, and the model under it
        // takes the rotation and the scale. The model therefore turns about the placed point.
        EXPECT_EQ(c.parent->object().transform().localPosition(), at.position);
        EXPECT_NEAR(glm::length(model.transform().localEulerAngles() - at.rotation), 0.f, 1e-3f);
        EXPECT_EQ(model.transform().localScale(), glm::vec3(0.8f));
        // A parent's rotation is its rest times its spin, so multiplying by the inverse of the
        // rest from the left leaves the spin in the parent's own axes, even for a parent that
        // leans.
        const glm::quat spin = glm::inverse(rest[i]) * c.parent->object().transform().localRotation();
        EXPECT_NEAR(glm::degrees(glm::angle(spin)), kFrames * RendererParent::degreesPerFrame, 1e-2f);
        // The axis is (0, 1, 0) or (0, -1, 0) depending on the direction of the turn; the absolute
        // value accepts both.
        EXPECT_NEAR(std::abs(glm::axis(spin).y), 1.f, 1e-4f) << "about its vertical axis";
    }
    // Index 1 is the jetpack row of the table. The position is local to the parent, so this offset
    // comes on top of the placement that the parent carries.
    EXPECT_EQ(cases[1].renderer->GetElement()->object().transform().localPosition(), glm::vec3(0, 0, -0.2f))
        << "the jetpack sits back on its parent";
}

// The least angle, over a whole turn of its parent, between the view and the plane of a shipped
// skin's model placed by `at`: above 0 the camera sees its top, below 0 its underside.
template <class Skin>
float LeastTopViewOverATurn(const nlohmann::json& item, const nlohmann::json& at,
                            Tavrin::Entities::Node& turntable) {
    using Manager = Tavrin::Application::Managers::RendererManager;
    // Position and rotation are JSON arrays of three numbers, and the scale is a single number.
    const Manager::LocationSettings location{{at["position"][0], at["position"][1], at["position"][2]},
                                             {at["rotation"][0], at["rotation"][1], at["rotation"][2]},
                                             at["scale"]};
    Skin skin;
    skin.name = item.at("name");
    skin.prefab = item.at("prefab");
    // Whichever screen `at` was written for, it goes into the unlock screen's field, because the
    // RenderUnlock call below is what places the model.
    skin.locationOnUnlockScreen = location;
    const auto renderer = Manager::RenderUnlock<Skin>(engine::render::RenderTexture::Create(8, 8, 16), skin);
    engine::SceneObject& model = renderer->GetElement()->object();
    // No frame runs in this function, so the placement is applied by this direct call before
    // anything is measured.
    renderer->LocateElement();
    const engine::Transform& camera = Manager::camera()->object().transform();
    const glm::quat rest = turntable.object().transform().localRotation();
    // The arcsine cannot give more than 90 degrees, so this start value never hides a smaller
    // sample.
    float least = 90.f;
    // Takes 72 samples, from 0 to 355 degrees; 360 would repeat the first.
    for (int degrees = 0; degrees < 360; degrees += 5) {
        // Each sample starts from the rest pose instead of adding to the last one, so rounding
        // does not build up. With the yaw on the right, the turn is about the parent's own upright
        // axis.
        turntable.object().transform().SetLocalRotation(
            rest * glm::angleAxis(glm::radians(float(degrees)), glm::vec3(0, 1, 0)));
        const glm::vec3 toCamera = glm::normalize(camera.position() - model.transform().position());
        // Both vectors have length 1, so their dot product is the sine of the angle between the
        // view and the wing's plane: 0.5 means 30 degrees from above, 0 edge-on, and a negative
        // value a view from below.
        least = std::min(least, glm::degrees(std::asin(glm::dot(model.transform().up(), toCamera))));
    }
    // The parent is shared by the placements of its kind, so it is put back for the next call,
    // which reads its own rest rotation from it.
    turntable.object().transform().SetLocalRotation(rest);
    // Takes the renderer out of the manager's list, so the placements do not pile up over the
    // loops of the calling test.
    renderer->Reset();
    return least;
}

TEST_F(Previews, EveryShippedGliderAndParachuteShowsItsTopAllTheWayRound) {
    wantsGl = false;
    Start();
    const auto& parents = Manager::helper().parents;
    struct Kind {
        std::vector<const char*> files;
        Tavrin::Entities::Node* turntable;
        // The skin class is a template argument, so each row carries its own instance of the
        // function and one loop can serve both kinds.
        float (*leastTopView)(const nlohmann::json&, const nlohmann::json&, Tavrin::Entities::Node&);
    };
    // A flat wing seen edge-on reads as a stick; a canopy seen from below shows only its rim, as
    // its inside is not drawn.
    const Kind kinds[] = {
        {{"Items/gliders", "Items/gliders.daily", "Items/gliders.mission"},
         parents.glider,
         &LeastTopViewOverATurn<GliderSkin>},
        {{"Items/parachutes"}, parents.parachute, &LeastTopViewOverATurn<ParachuteSkin>},
    };
    int placements = 0;
    for (const Kind& kind : kinds)
        for (const char* file : kind.files) {
            std::ifstream in(store.FileOf(file));
            // A file that cannot be read makes parse throw, and at() throws on a missing key, so
            // bad data fails the test instead of being skipped.
            const nlohmann::json group = nlohmann::json::parse(in);
            for (const nlohmann::json& item : group.at("items"))
                for (const char* screen : {"locationOnUnlockScreen", "locationOnDailyScreen",
                                           "locationOnMissionsScreen", "locationOnStorePreview"}) {
                    SCOPED_TRACE(std::string(file) + " " + item.at("name").get<std::string>() + " " + screen);
                    // The least angle of the whole turn must be over 20 degrees, which is a sine
                    // of about 0.34, so one bad direction is enough to fail a placement.
                    EXPECT_GT(kind.leastTopView(item, item.at(screen), *kind.turntable), 20.f);
                    ++placements;
                }
        }
    // Empty item lists would run no check at all in the loops; this keeps the test from passing
    // that way.
    EXPECT_GT(placements, 0);
}

TEST_F(Previews, TheRiderPreviewWearsTheSkinsLookAndDancesForAChestSkin) {
    Start();
    const DriverSkin tall = MakeSkin<DriverSkin>("Tall", "");
    Preview& preview = Showing(tall);
    auto* rider = dynamic_cast<PreviewDriver*>(preview.GetRenderer()->GetElement());
    ASSERT_NE(rider, nullptr);
    auto* body = rider->object().GetComponentInChildren<engine::render::SkinnedMeshRenderer>(true);
    ASSERT_NE(body, nullptr);
    // The look is found by the skin's name, looksPrefix followed by "Tall", and the body has to
    // use the very mesh object that the store returns for that path.
    EXPECT_EQ(body->sharedMesh(),
              store.Load<engine::render::Mesh>(std::string(Manager::RendererDriver::looksPrefix) + "Tall"));
    EXPECT_EQ(rider->animator->currentState(), PreviewDriver::driverPreviewAnimationName)
        << "made in its preview state";

    // 60 steps of 1/30 s let two seconds pass in the preview state before the event. The animator
    // is advanced by hand next to each Frame.
    for (int i = 0; i < 60; ++i) Frame(), rider->animator->Advance(1.f / 30.f);
    GameEvents::SkinFromChestUnlocked.Call();
    // Read straight after the event with no frame between, so the dance has to be picked in the
    // event itself.
    const float dance = rider->animator->GetFloat(PreviewDriver::danceTypeAnimatorValue);
    EXPECT_GE(dance, 1.f);
    for (int i = 0; i < 90; ++i) Frame(), rider->animator->Advance(1.f / 30.f);
    // The state's name is built from the chosen number: a value of 2 must lead to "Dance2". The 90
    // steps before this give the change three seconds.
    EXPECT_EQ(rider->animator->currentState(), "Dance" + std::to_string(int(dance)));
}

TEST_F(Previews, BadRequestsFailClearlyAndLeaveNothingBehind) {
    Start();
    auto texture = engine::render::RenderTexture::Create(8, 8, 16);
    // Taken before the first request, so the final comparison covers everything that the four
    // requests below created and did not remove.
    const int models = static_cast<int>(Tavrin::Managers::PrefabsManager::instances().size());

    // Declared inside this test, so no renderer can have been registered for it.
    struct UnknownSkin : Tavrin::Application::Items::BaseSkinWithUnlockProgress {};
    EXPECT_THROW(Manager::RenderStore(texture, UnknownSkin{}), std::out_of_range)
        << "a class without a renderer";

    const GliderSkin glider = MakeSkin<GliderSkin>("Jade", kJade);
    // The two chest calls need a renderer that works for its own screen, so that the exception can
    // come only from the call and not from making the renderer.
    auto renderer = Manager::RenderUnlock<GliderSkin>(texture, glider);
    EXPECT_THROW(renderer->RenderChestTop(texture), Tavrin::NotImplementedException);
    EXPECT_THROW(renderer->RenderChestItem(texture), Tavrin::NotImplementedException);
    renderer->Reset();

    const DriverSkin unknown = MakeSkin<DriverSkin>("Nobody", "");
    EXPECT_ANY_THROW(Manager::RenderUnlock<DriverSkin>(texture, unknown)) << "a look that is not there";
    const GliderSkin missing = MakeSkin<GliderSkin>("Missing", "Prefabs/Items/Gliders/glider.none");
    EXPECT_ANY_THROW(Manager::RenderUnlock<GliderSkin>(texture, missing));
    // The glider was removed by its Reset, so a renderer found here would have been left by one of
    // the requests that threw.
    EXPECT_EQ(Registered(), 0);
    EXPECT_EQ(static_cast<int>(Tavrin::Managers::PrefabsManager::instances().size()), models + 1)
        << "only the rig is left";
}

// Without GL: the driver's own threads at exit have upset the leak checker after long GL runs, and
// what is measured here is the previews' side of the frame, not the driver's.
class WarmPreviews : public Previews {
  protected:
    // Set in the constructor because gtest runs it before SetUp, and SetUp reads the flag when it
    // decides whether to create the context.
    WarmPreviews() { wantsGl = false; }
};

TEST_F(WarmPreviews, AllocateNothingPerFrame) {
    Start();
    const GliderSkin glider = MakeSkin<GliderSkin>("Jade", kJade);
    const JetPackSkin jetpack = MakeSkin<JetPackSkin>("Mint", kJetpack);
    const ParachuteSkin parachute = MakeSkin<ParachuteSkin>("Sky", kParachute);
    const DriverSkin driver = MakeSkin<DriverSkin>("Tall", "");
    Showing(glider);
    Showing(jetpack);
    Showing(parachute);
    Showing(driver);
    // Five frames come first, so that buffers which grow on first use are already at their size
    // when the counting starts.
    for (int i = 0; i < 5; ++i) Frame();
    const int renders = Manager::renderCount();
    const std::size_t before = tavrin::test::AllocationCount();
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
    // 80 renders for four previews over 20 frames. Without this, the zero above would also hold if
    // the previews had not been drawn at all.
    EXPECT_EQ(Manager::renderCount() - renders, 4 * 20);
}

// Not a check: writes the four kinds side by side for the screenshots folder.
//   game_tests --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_SideBySide*'
TEST_F(Previews, DISABLED_SideBySideShot) {
    if (!context) GTEST_SKIP() << "no headless GL: " << glError;
    Start();
    engine::SceneObject* sun = engine::SceneObject::Create("sun");
    sun->AddComponent<engine::render::Light>().intensity = 0.6f;
    sun->transform().SetEulerAngles({40, -30, 0});
    // Lowers the full white ambient light from SetUp to 0.6, so the sun adds visible shading to
    // the models.
    engine::render::RenderSettings::SetAmbientLight({0.6f, 0.6f, 0.6f, 1});
    const GliderSkin glider = MakeSkin<GliderSkin>("Jade", kJade, {{0, -0.9f, 0}, {20, 150, 0}, 0.8f});
    const JetPackSkin jetpack = MakeSkin<JetPackSkin>("Mint", kJetpack, {{0, 0.4f, 0}, {10, 200, 0}, 1.6f});
    const ParachuteSkin parachute =
        MakeSkin<ParachuteSkin>("Sky", kParachute, {{0, 0.1f, 0}, {25, 160, 0}, 0.8f});
    const DriverSkin driver = MakeSkin<DriverSkin>("Captain", "", {{0, -1.5f, 0}, {0, 180, 0}, 1.f});
    constexpr int kSide = 256;
    // The delegates capture this array and the skins by reference; all of them live until the end
    // of the test, past the last Frame.
    Preview* shown[] = {&MakePreview(kSide), &MakePreview(kSide), &MakePreview(kSide), &MakePreview(kSide)};
    shown[0]->SetRenderDelegate(
        [&] { return Manager::RenderUnlock<GliderSkin>(shown[0]->GetTexture(), glider); });
    shown[1]->SetRenderDelegate(
        [&] { return Manager::RenderUnlock<JetPackSkin>(shown[1]->GetTexture(), jetpack); });
    shown[2]->SetRenderDelegate(
        [&] { return Manager::RenderUnlock<ParachuteSkin>(shown[2]->GetTexture(), parachute); });
    shown[3]->SetRenderDelegate(
        [&] { return Manager::RenderUnlock<DriverSkin>(shown[3]->GetTexture(), driver); });
    for (Preview* p : shown) p->object().SetActive(true);
    for (int i = 0; i < 40; ++i) Frame();

    // One row of four squares, 1024 by 256, filled with an opaque background before the previews
    // are laid over it.
    engine::render::Bitmap sheet(4 * kSide, kSide, {46, 52, 78, 255});
    for (int i = 0; i < 4; ++i) {
        engine::render::Bitmap one;
        ASSERT_TRUE(shown[i]->GetTexture()->ReadPixels(one));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const glm::vec4 p = glm::vec4(one.GetPixel(x, y)) / 255.f;
                const glm::vec4 back = glm::vec4(sheet.GetPixel(i * kSide + x, y)) / 255.f;
                // Lays the preview over the background by its alpha: 0 keeps the background, 1
                // takes the model's colour, and 0.5 lands halfway. The model's own alpha is
                // replaced by 1 first, so the sheet stays opaque everywhere.
                const glm::vec4 mixed = glm::mix(back, glm::vec4(glm::vec3(p), 1.f), p.a);
                // Rounds before the conversion to bytes, which would otherwise cut 45.99 down to
                // 45 and shift a background that should stay as it was.
                sheet.SetPixel(i * kSide + x, y, glm::u8vec4(glm::round(mixed * 255.f)));
            }
    }
    const char* out = std::getenv("TAVRIN_SHOT");
    // The environment variable gives the path; without it the picture goes to the working
    // directory.
    ASSERT_TRUE(sheet.WritePng(out != nullptr ? out : "ui-previews.png"));
}

}  // namespace
