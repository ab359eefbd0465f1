/*
 * Turns the frame's pointer events into enter, down, drag, up, click and exit calls on the
 * handlers of scene objects. Process, hooked into the Input stage, passes the events on in order;
 * each is hit-tested through the canvases and climbs to the nearest object with a handler. One
 * press is tracked at a time, from PointerDown to PointerUp. Between events its targets are kept
 * as ids and resolved at each Send, because a handler may have changed the scene.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/main_loop.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine::ui {
namespace {

SceneObject* Resolve(ObjectId id) {
    World* world = World::CurrentOrNull();
    return world && id.IsValid() ? world->Resolve(id) : nullptr;
}

bool HasHandler(const SceneObject& o, bool wantDrag) {
    for (const auto& c : o.components()) {
        auto* h = dynamic_cast<PointerHandler*>(c.get());
        // Inactive handlers do not count, so the search goes on to the parent.
        if (h && c->isActiveAndEnabled() && (!wantDrag || h->HandlesDrag())) return true;
    }
    return false;
}

// The nearest object from the hit up that holds a handler.
SceneObject* HandlerObject(Graphic* hit, bool wantDrag) {
    for (SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent())
        if (HasHandler(*o, wantDrag)) return o;
    return nullptr;
}

template <class Fn>
void Send(ObjectId id, PointerEventData& data, Fn&& fn) {
    SceneObject* o = Resolve(id);
    // An empty id, such as after a press that hit nothing, ends here too, so callers need not
    // check before sending.
    if (!o) return;
    data.target = o;
    // Handlers may add or remove components; walk a snapshot of the count.
    const size_t count = o->components().size();
    // The first bound skips components added by a handler, the second stops the walk from running
    // past the end when some were removed.
    for (size_t i = 0; i < count && i < o->components().size(); ++i) {
        Component* c = o->components()[i].get();
        if (auto* h = dynamic_cast<PointerHandler*>(c); h && c->isActiveAndEnabled()) fn(*h, data);
    }
}

ObjectId IdOf(SceneObject* o) {
    return o ? o->id() : ObjectId{};
}

}  // namespace

void EventSystem::Install(MainLoop& loop) {
    loop.AddHook(Stage::Input, "ui.pointer", [] { Process(); });
}

void EventSystem::Reset() {
    // Forgets the press silently: no up, end-drag or exit is sent to its targets.
    held_ = dragging_ = false;
    pressed_ = dragged_ = hovered_ = ObjectId{};
    data_ = {};
}

Graphic* EventSystem::Raycast(const glm::vec2& screen) {
    struct Entry {
        Canvas* canvas;
        bool overlay;
        size_t index;
    };
    // Static so that its storage is reused from one raycast to the next.
    static std::vector<Entry> order;
    order.clear();
    const auto& canvases = Canvas::all();
    for (size_t i = 0; i < canvases.size(); ++i)
        if (canvases[i]->isRootCanvas())
            order.push_back({canvases[i], canvases[i]->overlayCamera() == nullptr, i});
    // The reverse of draw order: overlay canvases draw after every camera, then by sorting order,
    // then the later registered on top.
    std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
        if (a.overlay != b.overlay) return a.overlay;
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder > b.canvas->sortingOrder;
        return a.index > b.index;
    });
    for (const Entry& e : order)
        if (Graphic* g = e.canvas->Raycast(screen)) return g;
    return nullptr;
}

void EventSystem::Process() {
    for (const PointerEvent& e : Input::pointerEvents()) {
        switch (e.type) {
            case PointerEvent::Type::Down:
                PointerDown(e.position);
                break;
            case PointerEvent::Type::Move:
                PointerMove(e.position);
                break;
            case PointerEvent::Type::Up:
                PointerUp(e.position);
                break;
        }
    }
}

void EventSystem::PointerDown(const glm::vec2& position) {
    // A second down without an up first ends the old press at its last known position, so its
    // targets still get their up and exit.
    if (held_) PointerUp(data_.position);
    held_ = true;
    dragging_ = false;
    data_ = {};
    data_.position = data_.pressPosition = position;
    Graphic* hit = Raycast(position);
    pressed_ = IdOf(HandlerObject(hit, false));
    // May be an object above pressed_: with a button inside a dragging list, the button gets the
    // down and the list gets the drag.
    dragged_ = IdOf(HandlerObject(hit, true));
    hovered_ = pressed_;
    Send(hovered_, data_, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerEnter(d); });
    Send(pressed_, data_, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerDown(d); });
}

void EventSystem::PointerMove(const glm::vec2& position) {
    // Without a press there is no hover: enter and exit are sent only while the pointer is held.
    if (!held_) return;
    data_.delta = position - data_.position;
    data_.position = position;
    ObjectId over = IdOf(HandlerObject(Raycast(position), false));
    if (!(over == hovered_)) {
        Send(hovered_, data_, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerExit(d); });
        hovered_ = over;
        Send(hovered_, data_, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerEnter(d); });
    }
    if (!dragged_.IsValid()) return;
    // Measured from the press position, not from the last move, so slow drags add up: with a
    // threshold of 10, two moves of 6 in one direction start the drag on the second. That same
    // move then also sends OnDrag.
    if (!dragging_ && glm::length(position - data_.pressPosition) >= dragThreshold_) {
        dragging_ = data_.dragging = true;
        Send(dragged_, data_, [](PointerHandler& h, const PointerEventData& d) { h.OnBeginDrag(d); });
    }
    if (dragging_) Send(dragged_, data_, [](PointerHandler& h, const PointerEventData& d) { h.OnDrag(d); });
}

void EventSystem::PointerUp(const glm::vec2& position) {
    if (!held_) return;
    data_.delta = position - data_.position;
    data_.position = position;
    // Found before any handler runs, so an OnPointerUp that hides or moves the UI cannot change
    // whether this release is a click.
    ObjectId over = IdOf(HandlerObject(Raycast(position), false));
    Send(pressed_, data_, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerUp(d); });
    // Handler objects are compared, not graphics, so pressing and releasing on different graphics
    // of one button still clicks. The validity check matters because two misses give equal empty
    // ids. A drag does not prevent the click, but data_.dragging is still set for the handler to
    // read.
    if (pressed_.IsValid() && over == pressed_)
        Send(pressed_, data_, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerClick(d); });
    if (dragging_)
        Send(dragged_, data_, [](PointerHandler& h, const PointerEventData& d) { h.OnEndDrag(d); });
    Send(hovered_, data_, [](PointerHandler& h, const PointerEventData& d) { h.OnPointerExit(d); });
    // Cleared last, since the sends above still need the ids and the dragging flag.
    held_ = dragging_ = data_.dragging = false;
    pressed_ = dragged_ = hovered_ = ObjectId{};
}

}  // namespace engine::ui
