#pragma once

// The clock table: times a save may hold against the clock now.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tavrin::test {

struct SavedTimeCase {
    const char* name;
    std::int64_t saved;
    bool ahead;  // of the clock: it was set back since the save
};

inline void PrintTo(const SavedTimeCase& c, std::ostream* out) {
    *out << c.name;
}

// Far back, then ahead of `now` by a second, a day, 400 days, and as far as 32 bits go.
inline std::vector<SavedTimeCase> SavedTimesAround(std::int64_t now) {
    constexpr std::int64_t kDay = 86400;
    return {{"minus2e9", -2'000'000'000, false},
            {"aSecondAhead", now + 1, true},
            {"aDayAhead", now + kDay, true},
            {"fourHundredDaysAhead", now + 400 * kDay, true},
            {"intMax", INT_MAX, true}};
}

inline std::string SavedTimeName(const ::testing::TestParamInfo<SavedTimeCase>& info) {
    return info.param.name;
}

}  // namespace tavrin::test
