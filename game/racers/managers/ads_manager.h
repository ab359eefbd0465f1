#pragma once

#include <array>
#include <string_view>

namespace Tavrin::Application::Managers {

// The advertising placement tags the interface hands to the ad facades.
class AdsManager {
  public:
    static constexpr std::string_view interstitialTag = "ad_interstitial_";
    static constexpr std::string_view incentivizedTag = "ad_rewarded_";
    static constexpr std::string_view interstitialLevelFinishedTag = "ad_interstitial_level_finished";
    static constexpr std::string_view incentivizedMissionGliderSkinTag =
        "ad_rewarded_new_mission_glider_skin";
    static constexpr std::string_view incentivizedSkipMissionTag = "ad_rewarded_skip_mission";
    static constexpr std::string_view incentivizedExtraCoinsTag = "ad_rewarded_extra_coins";
    static constexpr std::string_view incentivizedResetMissionsTag = "ad_rewarded_reset_missions";
    // Indexed by the chest room's turn.
    static constexpr std::array<std::string_view, 2> incentivizedExtraKeysTags = {
        "ad_rewarded_extra_keys_1st", "ad_rewarded_extra_keys_2nd"};

    // Nothing to set up; listed in the start-up walk with the other managers.
    static void EnsureInitialized() {}
};

}  // namespace Tavrin::Application::Managers
