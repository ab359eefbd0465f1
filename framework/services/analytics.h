#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/item_data.h"
#include "framework/services/slot.h"

namespace Tavrin {

// Forwards the level, stage and item events the game raises anyway to the analytics slots; no
// game code calls analytics directly.
class Analytics {
  public:
    struct Slots {
        Slot<void(int level)> levelStarted;
        Slot<void(int level)> levelFinished;
        Slot<void(int level, int score)> levelSucceed;
        Slot<void(int level, int score)> levelFailed;
        Slot<void(int level, int stage)> stageStarted;
        Slot<void(int level, int stage)> stageFinished;
        Slot<void(int level, int stage)> stageSucceed;
        Slot<void(int level, int stage)> stageFailed;
        Slot<void(const ItemData& item)> itemUnlocked;
        Slot<void(const ItemData& item)> itemRejected;
    };
    // Subscribes one forwarder per event on first use.
    static void EnsureInitialized();
    static Slots& slots();
};

struct AnalyticsParameter {
    std::string name;
    std::string description;
    std::any value;
};

// A named analytics event with named parameters, for bindings that need them.
struct AnalyticsEvent {
    std::string id;
    std::string name;
    std::string description;
    std::vector<AnalyticsParameter> parameters;

    // The first parameter of that name; throws std::out_of_range when there is none.
    const std::any& GetParameter(std::string_view parameterName) const;
    void SetParameter(std::string_view parameterName, std::any value);
};

}  // namespace Tavrin
