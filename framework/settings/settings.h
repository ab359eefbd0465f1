#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/data/field_table.h"

// The framework's switches and service lists, read from the YAML text "Settings/settings". Keys
// are the member names; a key a record lacks is ignored, a missing one keeps the zero value.
namespace Tavrin::Settings {

namespace Ad {

enum class Display : std::int32_t { None = 0, Display = 1 };
inline constexpr engine::data::EnumName<Display> kDisplayNames[] = {{"None", Display::None},
                                                                    {"Display", Display::Display}};
constexpr std::span<const engine::data::EnumName<Display>> EnumNames(Display) {
    return kDisplayNames;
}

struct Interstitial {
    Display display = Display::None;
    // How often the publisher's SDK may play one, as its dashboard would say; 0 turns a rule off.
    std::int32_t fromLevel = 0;        // none before this level has started
    float minimumSeconds = 0.f;        // from the close of one to the next
    float secondsAfterRewarded = 0.f;  // from the close of a rewarded ad
    static const engine::data::FieldTable<Interstitial>& Fields();
};

struct Incentivized {
    Display display = Display::None;
    static const engine::data::FieldTable<Incentivized>& Fields();
};

struct Banner {
    enum class Display : std::int32_t {
        None = 0,
        OnStart = 1,
        OnMenuState = 2,
        OnGameState = 3,
        OnFinishState = 4
    };
    Display display = Display::None;
    static const engine::data::FieldTable<Banner>& Fields();
};

inline constexpr engine::data::EnumName<Banner::Display> kBannerDisplayNames[] = {
    {"None", Banner::Display::None},
    {"OnStart", Banner::Display::OnStart},
    {"OnMenuState", Banner::Display::OnMenuState},
    {"OnGameState", Banner::Display::OnGameState},
    {"OnFinishState", Banner::Display::OnFinishState}};
constexpr std::span<const engine::data::EnumName<Banner::Display>> EnumNames(Banner::Display) {
    return kBannerDisplayNames;
}

struct Ad {
    Interstitial interstitial;
    Incentivized incentivized;
    Banner banner;
    static const engine::data::FieldTable<Ad>& Fields();
};

}  // namespace Ad

struct Data {
    std::string index;
    static const engine::data::FieldTable<Data>& Fields();
};

namespace Audio {

struct Sound {
    bool isEnableByDefault = false;
    static const engine::data::FieldTable<Sound>& Fields();
};

struct Music {
    bool isEnableByDefault = false;
    static const engine::data::FieldTable<Music>& Fields();
};

struct Audio {
    Sound sound;
    Music music;
    static const engine::data::FieldTable<Audio>& Fields();
};

}  // namespace Audio

namespace Vibration {

struct Vibration {
    bool isEnableByDefault = false;
    static const engine::data::FieldTable<Vibration>& Fields();
};

}  // namespace Vibration

struct Services {
    std::vector<std::string> leaderboards;
    std::vector<std::string> achievements;
    static const engine::data::FieldTable<Services>& Fields();
};

struct Purchases {
    std::vector<std::string> products;
    static const engine::data::FieldTable<Purchases>& Fields();
};

// Where the services reach out to, and the maker's public pages. Keys and tokens are secrets and
// never stored here: they come from the data folder or the environment.
struct Connections {
    std::string storeHost;    // web host of the app store, e.g. "store.example.com"
    std::string apiBasement;  // base address of the web API, https
    // The longest web API answer read; a longer one fails.
    std::int64_t apiMaxResponseBytes = std::int64_t{1} << 20;
    std::string twitterId;    // numeric account id
    std::string twitterName;  // account name, also the Instagram id
    std::string facebookId;   // numeric page id
    std::string youtubeId;    // "channel/<channel id>"
    static const engine::data::FieldTable<Connections>& Fields();
};

struct Settings {
    Ad::Ad ad;
    Data data;
    Audio::Audio audio;
    Vibration::Vibration vibration;
    Services services;
    Purchases purchases;
    Connections connections;
    static const engine::data::FieldTable<Settings>& Fields();
};

}  // namespace Tavrin::Settings
