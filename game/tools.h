#pragma once

#include <string>

namespace Tavrin::Application {

// Text formatting of numbers the screens show.
class Tools {
  public:
    // Counts of coins and costs: 950, 1.5K, 250K, 1.2M, 3.4B (one decimal up to 99, whole above).
    static std::string ShortenNumber(float num);
    // English ordinal suffix of a race place: "st", "nd", "rd" or "th".
    static std::string GetRacePositionPrefix(int position);
};

}  // namespace Tavrin::Application
