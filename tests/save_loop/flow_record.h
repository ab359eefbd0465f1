#pragma once

#include <string>
#include <string_view>

// What the flow loop tells the test that kills it, one line each on its standard output:
//   "S <state>"  the saved state as the managers read it at start-up, before any change;
//   "E <state>"  what the next tap will leave, from what the game shows for it (a price, a
//                chest's coins, a step's reward), announced before the tap;
//   "D <state>"  the state once the tap is done.
// A state is "coins=<n> <other values>". After a kill the next start must read the state of the
// last "D" or, when an "E" came after it, that "E": anything else lost or doubled something.
// An "E" whose other values cannot be known before the tap (a new list of missions) ends in "*":
// only the coins must match then.
namespace tavrin::test::flow_loop {

inline constexpr std::string_view kFlows[] = {"daily", "finish", "upgrade", "chest", "mission", "store"};

inline constexpr char kStart = 'S';
inline constexpr char kExpected = 'E';
inline constexpr char kDone = 'D';

// Whether a state read at start-up is the one `expected` announced.
inline bool Matches(std::string_view state, std::string_view expected) {
    if (!expected.ends_with('*')) return state == expected;
    const std::string_view coins = expected.substr(0, expected.find(' '));
    return state.substr(0, state.find(' ')) == coins;
}

}  // namespace tavrin::test::flow_loop
