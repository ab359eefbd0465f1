#pragma once

#include <functional>
#include <string_view>

#include "framework/services/slot.h"

// The advertising facades. A gated operation does nothing (and answers false) while the ad switch
// is not Enabled; rewarded ads are never gated. A tag names the place in the game that asks; an
// empty tag is no tag.
namespace Tavrin {

class Banner {
  public:
    struct Slots {
        Slot<void()> show;
        Slot<void()> hide;
    };
    // Subscribes AdEnabled -> Show and AdDisabled -> Hide on first use.
    static void EnsureInitialized();
    static Slots& slots();

    static void Show();  // gated
    static void Hide();
};

class Interstitial {
  public:
    struct Slots {
        Slot<bool(std::string_view tag, std::function<void()> onClose)> show;  // true when shown
        Slot<bool(std::string_view tag)> isAvailable;
        Slot<void(std::string_view tag)> fetch;
    };
    static void EnsureInitialized() {}
    static Slots& slots();

    // Ad switch off: false, onClose not called. Shown: true, the SDK calls onClose when it closes.
    // Not shown (nothing bound or the SDK refused): onClose at once, false.
    static bool Show(std::string_view tag = {}, std::function<void()> onClose = {});
    static void Fetch(std::string_view tag = {});  // gated
    static bool IsAvailable(std::string_view tag = {});
};

class Incentivized {
  public:
    using Completion = std::function<void(bool rewarded)>;
    struct Slots {
        Slot<void(std::string_view tag, Completion completion)> show;
        Slot<bool(std::string_view tag)> isAvailable;
        Slot<void(std::string_view tag)> fetch;
    };
    static void EnsureInitialized() {}
    static Slots& slots();

    // Not available: completion(false) at once. Otherwise the SDK calls it with the reward flag.
    static void Show(std::string_view tag, Completion completion = {});
    static bool IsAvailable(std::string_view tag = {});
    static void Fetch(std::string_view tag = {});
};

// The square cross-promotion view on the UI canvas.
class Square {
  public:
    struct Slots {
        Slot<void(float x, float y)> show;
        Slot<void()> hide;
        Slot<void()> fetch;
        Slot<bool()> isAvailable;
    };
    static void EnsureInitialized() {}
    static Slots& slots();

    // Gated; (x, y) is the anchored position on the canvas.
    static void Show(float x, float y);
    static void Hide();
    static void Fetch();  // gated
    static bool IsAvailable();
};

class Promotion {
  public:
    struct Slots {
        Slot<void()> fetch;
        Slot<void()> show;
        Slot<void()> hide;
    };
    static void EnsureInitialized() {}
    static Slots& slots();

    static void Fetch();  // gated
    static void Show();   // gated
    static void Hide();
};

// The ad-mediation debugger.
class Mediation {
  public:
    struct Slots {
        Slot<void()> show;
    };
    static Slots& slots();
    static void Show();
};

}  // namespace Tavrin
