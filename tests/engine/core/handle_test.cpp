/*
 * Checks that a handle reaches its owner only while that owner lives, even when a later owner has
 * taken over the slot. Each table case builds and drops owners in a fresh scene, and the loop
 * compares the handle's answers with the owner the scene is left holding. A second test compares
 * handles of successive owners by equality alone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/handle.h"

namespace {

struct Thing {
    // The owner is given the address of the Thing around it, so scenes build Things in place with
    // emplace and compare Resolve with that address.
    engine::HandleOwner<Thing> owner{this};
};

// A second kind: its slots are its own, so its handles never name a Thing.
struct Other {
    engine::HandleOwner<Other> owner{this};
};

using ThingHandle = engine::Handle<Thing>;

// Builds and drops owners, then gives the handle under test and the owner it must resolve to
// (null when it must be stale).
struct Scene {
    std::optional<Thing> first;
    std::optional<Thing> second;
    std::unique_ptr<Other> other;
};

struct StalenessCase {
    const char* name;
    std::function<ThingHandle(Scene&)> make;
    std::function<Thing*(Scene&)> expected;
    // True for every handle taken from an owner, stale or not; only the null handle expects false.
    bool valid;
};

TEST(HandleTest, ResolvesOnlyWhileItsOwnerLives) {
    const StalenessCase cases[] = {
        {"null handle", [](Scene&) { return ThingHandle{}; }, [](Scene&) -> Thing* { return nullptr; },
         false},
        {"live owner", [](Scene& s) { return s.first.emplace().owner.handle(); },
         [](Scene& s) { return &*s.first; }, true},
        {"owner gone",
         [](Scene& s) {
             const ThingHandle h = s.first.emplace().owner.handle();
             s.first.reset();
             return h;
         },
         [](Scene&) -> Thing* { return nullptr; }, true},
        // The next owner takes the freed slot, and often the same address: the old handle must
        // not reach it.
        {"owner gone, slot and address reused",
         [](Scene& s) {
             const ThingHandle h = s.first.emplace().owner.handle();
             s.first.reset();
             s.first.emplace();
             return h;
         },
         [](Scene&) -> Thing* { return nullptr; }, true},
        {"reused slot's new owner",
         [](Scene& s) {
             s.first.emplace();
             s.first.reset();
             return s.first.emplace().owner.handle();
         },
         [](Scene& s) { return &*s.first; }, true},
        {"stale through two reuses",
         [](Scene& s) {
             const ThingHandle h = s.first.emplace().owner.handle();
             // Two rounds, because a mark that merely flipped on each reuse would differ after the
             // first and match the old handle again after the second.
             for (int i = 0; i < 2; ++i) {
                 s.first.reset();
                 s.first.emplace();
             }
             return h;
         },
         [](Scene&) -> Thing* { return nullptr; }, true},
        {"each of two live owners",
         [](Scene& s) {
             s.first.emplace();
             return s.second.emplace().owner.handle();
         },
         [](Scene& s) { return &*s.second; }, true},
        {"another kind's owner gone beside a live one",
         [](Scene& s) {
             const ThingHandle h = s.first.emplace().owner.handle();
             s.other = std::make_unique<Other>();
             s.other.reset();
             return h;
         },
         [](Scene& s) { return &*s.first; }, true},
    };
    for (const StalenessCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        const ThingHandle handle = c.make(scene);
        // Asked only after make has run: before that the optionals are empty and there is no
        // address to compare with.
        Thing* expected = c.expected(scene);
        EXPECT_EQ(handle.IsValid(), c.valid);
        EXPECT_EQ(handle.Resolve(), expected);
        // IsValid and IsAlive part ways on a stale handle: the first stays true, the second turns
        // false with Resolve's null.
        EXPECT_EQ(handle.IsAlive(), expected != nullptr);
    }
}

TEST(HandleTest, OwnersOfOneSlotAtDifferentTimesHaveDifferentHandles) {
    std::optional<Thing> thing;
    const ThingHandle before = thing.emplace().owner.handle();
    thing.reset();
    const ThingHandle after = thing.emplace().owner.handle();
    // The two owners may well share slot and address, so equality has to see more than those.
    EXPECT_NE(before, after);
    EXPECT_EQ(after, thing->owner.handle());
    EXPECT_NE(ThingHandle{}, after);
}

}  // namespace
