/*
 * Checks that InplaceFunction acts as a value: null callables leave it empty, copies carry their
 * own state, and moving from it empties it. The use count of a captured shared_ptr shows how many
 * captures are alive.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/tween/inplace_function.h"

namespace {

using Fn = engine::tween::InplaceFunction<int()>;

TEST(InplaceFunction, NullCallablesGiveAnEmptyFunction) {
    EXPECT_FALSE(Fn());
    EXPECT_FALSE(Fn(nullptr));
    // An empty std::function must not be wrapped as something callable.
    EXPECT_FALSE(Fn(std::function<int()>()));
    int (*none)() = nullptr;
    EXPECT_FALSE(Fn(none));
    EXPECT_EQ(Fn(std::function<int()>([] { return 4; }))(), 4);
}

TEST(InplaceFunction, CopiesAreIndependentAndCapturesAreReleased) {
    auto owned = std::make_shared<int>(0);
    {
        Fn counter = [owned, n = 0]() mutable { return ++n; };
        EXPECT_EQ(owned.use_count(), 2);
        EXPECT_EQ(counter(), 1);
        Fn copy = counter;  // carries the state as it is now
        EXPECT_EQ(owned.use_count(), 3);
        EXPECT_EQ(copy(), 2);
        EXPECT_EQ(counter(), 2);
        Fn moved = std::move(counter);
        EXPECT_FALSE(counter);  // NOLINT(bugprone-use-after-move): moved-from is empty by contract
        EXPECT_EQ(moved(), 3);
        // Drops the old capture and takes over copy's count of 2, so the next call gives 3.
        moved = copy;
        EXPECT_EQ(moved(), 3);
        copy = nullptr;
        EXPECT_EQ(owned.use_count(), 2);
    }
    EXPECT_EQ(owned.use_count(), 1);
}

}  // namespace
