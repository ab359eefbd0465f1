#include "game/tools.h"

#include <charconv>
#include <cmath>

namespace Tavrin::Application {

std::string Tools::ShortenNumber(float num) {
    static constexpr const char* kSuffixes[] = {"", "K", "M", "B"};
    float v = num;
    int unit = 0;
    if (num >= 1e9f) {
        // Billions get their own suffix; dividing them down to "K" would print 2K for two billion.
        v = num / 1e9f;
        unit = 3;
    } else if (num >= 1e6f) {
        v = num / 1e6f;
        unit = 2;
    }
    float w = v;
    if (v >= 1000.f) {
        w = v / 1000.f;
        unit = 1;
    }
    // nearbyint rounds ties to the even neighbour under the default rounding mode.
    double rounded = w <= 99.f ? std::nearbyint(static_cast<double>(w) * 10.0) / 10.0
                               : std::nearbyint(static_cast<double>(w));
    // 999.5 of one unit rounds up to 1000 of it: show one of the next unit instead ("1M", not "1000K").
    if (rounded >= 1000.0 && unit < 3 && num < 1e9f) {
        rounded /= 1000.0;
        ++unit;
    }
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(rounded));
    (void)error;
    return std::string(buffer, end) + kSuffixes[unit];
}

std::string Tools::GetRacePositionPrefix(int position) {
    if (position < 0) return "th";
    if ((position / 10) % 10 == 1) return "th";
    switch (position % 10) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

}  // namespace Tavrin::Application
