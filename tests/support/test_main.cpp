#include <gtest/gtest.h>

#include <spdlog/spdlog.h>
#include <cstdlib>

#include "engine/core/assert.h"

namespace {
// Turns engine assertions into test failures instead of aborting the whole binary.
void ThrowingAssert(std::string_view condition, std::string_view message, const char* file, int line) {
    throw std::logic_error(std::string("assertion failed: ") + std::string(condition) + " (" +
                           std::string(message) + ") at " + file + ":" + std::to_string(line));
}
}  // namespace

int main(int argc, char** argv) {
    // No test may need a display or a sound card.
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    engine::SetAssertHandler(&ThrowingAssert);
    spdlog::set_level(spdlog::level::warn);
    return RUN_ALL_TESTS();
}
