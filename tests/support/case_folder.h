#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace tavrin::test {

// A folder in the temp folder for the running case alone: per process (ctest runs each case alone
// and the whole binary at once), and one path segment even for a parameterised case, whose names
// ("Cases/Suite", "Case/3") would otherwise nest it inside a folder that its clean-up never removes.
inline std::filesystem::path CaseFolder(const std::string& prefix) {
    std::string name = prefix + "-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace tavrin::test
