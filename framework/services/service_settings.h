#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tavrin {

// The framework settings the service facades read. They belong to the framework settings record;
// its loader hands them over through SetSource, and the facades read them at the moment of use.
struct ServiceSettings {
    bool musicEnabledByDefault = true;      // audio.music.isEnableByDefault
    bool soundEnabledByDefault = true;      // audio.sound.isEnableByDefault
    bool vibrationEnabledByDefault = true;  // vibration.isEnableByDefault
    std::vector<std::string> products;      // purchases.products: product ids to validate
    std::vector<std::string> leaderboards;  // services.leaderboards: leaderboard ids by index
    std::string applicationId;              // data.index: the store's application id
    // ad.interstitial: how often the publisher's SDK may play an interstitial (0: no rule).
    int interstitialFromLevel = 0;
    float interstitialMinimumSeconds = 0.f;
    float interstitialSecondsAfterRewarded = 0.f;

    // The current values: the source's answer, or the defaults above while none is set.
    static ServiceSettings Get();
    // Where Get reads from; an empty function restores the defaults.
    static void SetSource(std::function<ServiceSettings()> source);
};

}  // namespace Tavrin
