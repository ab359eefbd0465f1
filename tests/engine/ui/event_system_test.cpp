/*
 * Feeds pointer events to the event system and compares the handler calls that come out, in order,
 * with an expected list. Each test builds on two overlapping buttons whose Recorder components
 * append to one shared log, so the order between objects shows as well as the order within one.
 * Events plays one input frame: it starts the frame, queues the pointers and lets
 * EventSystem::Process dispatch them. Tests that only ask what lies under a point call
 * EventSystem::Raycast and need no events.
 */
#include "engine/ui/event_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine::ui {
namespace {

// Records every pointer call it gets as "name:event".
class Recorder : public Component, public PointerHandler {
  public:
    // The log is held by reference so that several recorders write one common sequence. With drags
    // left false the recorder declines drags, and the search for a drag handler moves on to its
    // parents.
    Recorder(std::vector<std::string>& log, bool drags = false) : log_(log), drags_(drags) {}
    void OnPointerDown(const PointerEventData&) override { Log("down"); }
    void OnPointerUp(const PointerEventData&) override { Log("up"); }
    void OnPointerClick(const PointerEventData&) override { Log("click"); }
    void OnPointerEnter(const PointerEventData&) override { Log("enter"); }
    void OnPointerExit(const PointerEventData&) override { Log("exit"); }
    bool HandlesDrag() const override { return drags_; }
    void OnBeginDrag(const PointerEventData&) override { Log("begin-drag"); }
    void OnDrag(const PointerEventData&) override { Log("drag"); }
    void OnEndDrag(const PointerEventData&) override { Log("end-drag"); }

  private:
    void Log(const char* what) { log_.push_back(object().name() + ":" + what); }
    std::vector<std::string>& log_;
    bool drags_;
};

// A 100×100 screen with a canvas of the same units and two overlapping buttons:
// "back" covers x 0..60, "front" (a later sibling, so on top) covers x 40..100.
class EventSystemTest : public ::testing::Test {
  protected:
    // Input and the event system keep static state, so both are reset or a press left over from
    // one test could reach the next. The order of the two buttons matters: the later sibling lies
    // on top.
    void SetUp() override {
        render::RenderSystem::SetScreenSize({100, 100});
        Input::Reset();
        EventSystem::Reset();
        canvasObject = SceneObject::Create("canvas");
        canvasObject->AddComponent<Canvas>().referenceResolution = {100, 100};
        back = &Button("back", {30, 50}, *canvasObject);
        front = &Button("front", {70, 50}, *canvasObject);
    }
    SceneObject& Button(const char* name, glm::vec2 centre, SceneObject& parent) {
        SceneObject* o = SceneObject::Create(name, &parent);
        auto& rt = o->AddComponent<RectTransform>();
        // The centre is given in screen pixels, but anchoredPosition counts from the middle of the
        // 100×100 canvas, hence the 50 taken off. For example 30 becomes -20, and a width of 60
        // then covers x 0..60.
        rt.anchoredPosition = centre - glm::vec2(50.f);
        rt.sizeDelta = {60, 100};
        o->AddComponent<Image>();
        o->AddComponent<Recorder>(log);
        return *o;
    }
    // One call is one frame. Events in the same list are dispatched by a single Process, while
    // separate calls spread them over several frames.
    void Events(std::initializer_list<PointerEvent> events) {
        Input::BeginFrame();
        for (const PointerEvent& e : events) Input::PushPointer(e.type, e.position);
        EventSystem::Process();
    }
    static PointerEvent Down(float x) { return {PointerEvent::Type::Down, {x, 50}}; }
    static PointerEvent Move(float x) { return {PointerEvent::Type::Move, {x, 50}}; }
    static PointerEvent Up(float x) { return {PointerEvent::Type::Up, {x, 50}}; }

    World world;
    std::vector<std::string> log;
    SceneObject* canvasObject = nullptr;
    SceneObject* back = nullptr;
    SceneObject* front = nullptr;
};

// x 50 lies where both buttons overlap. The exit comes without any move: once released, the
// pointer no longer hovers over anything.
TEST_F(EventSystemTest, TopMostElementGetsThePressAndATapClicksIt) {
    Events({Down(50), Up(50)});
    EXPECT_EQ(log, (std::vector<std::string>{"front:enter", "front:down", "front:up", "front:click",
                                             "front:exit"}));
}

// Hover follows the pointer, but the press stays with the object that took it. The release over
// "back" therefore goes to "front", and no click follows because the two differ.
TEST_F(EventSystemTest, PressDraggedOffAndReleasedGivesNoClick) {
    Events({Down(90)});
    Events({Move(20)});
    Events({Up(20)});
    EXPECT_EQ(log, (std::vector<std::string>{"front:enter", "front:down", "front:exit", "back:enter",
                                             "front:up", "back:exit"}));
}

TEST_F(EventSystemTest, ReleaseBackOverThePressedElementStillClicks) {
    Events({Down(90), Move(10), Move(90), Up(90)});
    EXPECT_NE(std::find(log.begin(), log.end(), "front:click"), log.end());
}

// The full sequence reaches "back" at a point covered by "front", so the group takes its graphic
// out of the hit test and does not merely silence its handler.
TEST_F(EventSystemTest, NonInteractableGroupNeitherReceivesNorBlocks) {
    front->AddComponent<CanvasGroup>().interactable = false;
    Events({Down(50), Up(50)});
    EXPECT_EQ(log,
              (std::vector<std::string>{"back:enter", "back:down", "back:up", "back:click", "back:exit"}));
}

TEST_F(EventSystemTest, GroupNotBlockingRaycastsLetsThePressThroughToo) {
    front->AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(EventSystem::Raycast({50, 50}), back->GetComponent<Image>());
}

TEST_F(EventSystemTest, PressOnAGraphicWithoutHandlerBubblesToTheParent) {
    // The icon is centred on "front" and covers x 65..75, so the press at 70 hits the icon's image
    // first. It has no handler, and the call climbs to its parent. Entry 0 of the log is the
    // enter, entry 1 the press.
    SceneObject* icon = SceneObject::Create("icon", front);
    icon->AddComponent<RectTransform>().sizeDelta = {10, 10};
    icon->AddComponent<Image>();
    Events({Down(70), Up(70)});
    EXPECT_EQ(log.at(1), "front:down");
}

TEST_F(EventSystemTest, DragGoesToTheNearestDragHandlerPastTheThreshold) {
    // The buttons decline drags, so the search climbs from "front" to the canvas. The canvas
    // recorder still logs no press or hover, since "front" is nearer and takes those.
    canvasObject->AddComponent<Recorder>(log, true);
    Events({Down(70)});
    Events({Move(75)});  // under the 10-pixel threshold
    // 85 is 15 pixels from the press at 70, and this first move past the threshold brings both
    // begin-drag and drag. The release is still over "front", so the click is given despite the
    // drag, and before end-drag.
    Events({Move(85)});
    Events({Up(85)});
    EXPECT_EQ(log, (std::vector<std::string>{"front:enter", "front:down", "canvas:begin-drag", "canvas:drag",
                                             "front:up", "front:click", "canvas:end-drag", "front:exit"}));
}

TEST_F(EventSystemTest, HigherSortingCanvasIsHitFirst) {
    SceneObject* popup = SceneObject::Create("popup-canvas");
    popup->AddComponent<Canvas>().referenceResolution = {100, 100};
    // The popup button covers the same area as "back", and the probe at x 20 lies outside "front".
    // Only the order of the two canvases can decide between them.
    SceneObject& blocker = Button("popup", {30, 50}, *popup);
    EXPECT_EQ(EventSystem::Raycast({20, 50}), blocker.GetComponent<Image>())
        << "equal order: the later canvas";
    popup->GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(EventSystem::Raycast({20, 50}), back->GetComponent<Image>());
}

}  // namespace
}  // namespace engine::ui
