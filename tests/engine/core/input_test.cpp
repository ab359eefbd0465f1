/*
 * Checks which pointer events get through with multi-touch on and off. Each case pushes a list of
 * touches into the shared Input state, then compares a short text of the events that came out and
 * whether a pointer is still held.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"

namespace {

using engine::Input;
using engine::PointerEvent;
using Type = PointerEvent::Type;

struct Touch {
    Type type;
    int finger;
};

// What came through, written "D1 M1 U1" (type and finger), and whether a finger is still held.
std::string Deliver(bool multiTouch, const std::vector<Touch>& touches, bool& held) {
    // Input is static state shared by all cases, so it is reset before the touches and again once
    // the results are copied out.
    Input::Reset();
    Input::SetMultiTouchEnabled(multiTouch);
    // Finger 1 lands at x 10 and finger 2 at x 20, but the positions are not checked.
    for (const Touch& t : touches) Input::PushPointer(t.type, {10.f * t.finger, 0.f}, t.finger);
    std::string seen;
    for (const PointerEvent& e : Input::pointerEvents()) {
        if (!seen.empty()) seen.push_back(' ');
        seen.push_back(e.type == Type::Down ? 'D' : e.type == Type::Move ? 'M' : 'U');
        seen.append(std::to_string(e.finger));
    }
    // Read before the Reset below, so it tells of the touches just delivered.
    held = Input::pointerHeld();
    Input::Reset();
    return seen;
}

TEST(Input, WithMultiTouchOffOneFingerCountsAtATime) {
    struct Case {
        const char* label;
        bool multiTouch;
        std::vector<Touch> touches;
        const char* seen;
        // True only where the last accepted Down has no Up after it, as in "D1 U1 D2".
        bool held;
    };
    const Case cases[] = {
        {"the mouse alone",
         false,
         {{Type::Move, 0}, {Type::Down, 0}, {Type::Move, 0}, {Type::Up, 0}},
         "M0 D0 M0 U0",
         false},
        {"a second finger while the first is down",
         false,
         {{Type::Down, 1}, {Type::Down, 2}, {Type::Move, 2}, {Type::Move, 1}, {Type::Up, 2}, {Type::Up, 1}},
         "D1 M1 U1",
         false},
        {"the first finger lifts before the second: the second stays out",
         false,
         {{Type::Down, 1}, {Type::Down, 2}, {Type::Up, 1}, {Type::Move, 2}, {Type::Up, 2}},
         "D1 U1",
         false},
        {"a finger going down once none is",
         false,
         {{Type::Down, 1}, {Type::Up, 1}, {Type::Down, 2}},
         "D1 U1 D2",
         true},
        {"the mouse's repeated press",
         false,
         {{Type::Down, 0}, {Type::Down, 0}, {Type::Up, 0}},
         "D0 D0 U0",
         false},
        {"on, every finger comes through",
         true,
         {{Type::Down, 1}, {Type::Down, 2}, {Type::Up, 2}, {Type::Up, 1}},
         "D1 D2 U2 U1",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bool held = false;
        // Deliver sets held by reference, so this line must come before the check of held.
        EXPECT_EQ(Deliver(c.multiTouch, c.touches, held), c.seen);
        EXPECT_EQ(held, c.held);
    }
    EXPECT_TRUE(Input::multiTouchEnabled()) << "on until the game says otherwise";
}

}  // namespace
