#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "engine/core/assert.h"

namespace {
// Turns engine assertions into test failures instead of aborting the whole binary.
void ThrowingAssert(std::string_view condition, std::string_view message, const char* file, int line) {
    throw std::logic_error(std::string("assertion failed: ") + std::string(condition) + " (" +
                           std::string(message) + ") at " + file + ":" + std::to_string(line));
}
}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::SetAssertHandler(&ThrowingAssert);
    spdlog::set_level(spdlog::level::warn);
    return RUN_ALL_TESTS();
}
