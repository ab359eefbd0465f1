#include "game/tools.h"

#include <charconv>
#include <cmath>

namespace Tavrin::Application {

std::string Tools::ShortenNumber(float num) {
    float v = num;
    const char* suffix = "";
    if (num >= 1e9f) {
        // Billions get their own suffix; dividing them down to "K" would print 2K for two billion.
        v = num / 1e9f;
        suffix = "B";
    } else if (num >= 1e6f) {
        v = num / 1e6f;
        suffix = "M";
    }
    float w = v;
    if (v >= 1000.f) {
        w = v / 1000.f;
        suffix = "K";
    }
    // nearbyint rounds ties to the even neighbour under the default rounding mode.
    const double rounded = w <= 99.f ? std::nearbyint(static_cast<double>(w) * 10.0) / 10.0
                                     : std::nearbyint(static_cast<double>(w));
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(rounded));
    (void)error;
    return std::string(buffer, end) + suffix;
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
