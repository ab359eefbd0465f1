/*
 * Ties the keys of the settings text to the members they fill, with one table of keys and member
 * pointers per record. Settings::Fields is the top of the tree: its entries point at records such
 * as Ad::Ad, whose own tables lead on to the leaf values. Each table is a function-local static,
 * built on the first call and then shared, so the returned reference stays good until the program
 * exits.
 */
#include "framework/settings/settings.h"

namespace Tavrin::Settings {

using engine::data::FieldTable;

const FieldTable<Ad::Interstitial>& Ad::Interstitial::Fields() {
    // The quoted key is what the file must spell: renaming a member leaves it alone, while
    // renaming the key makes older files lose the value. A file that gives only fromLevel: 5
    // leaves both seconds at 0 and display at None.
    static const FieldTable<Interstitial> table{
        {"display", &Interstitial::display},
        {"fromLevel", &Interstitial::fromLevel},
        {"minimumSeconds", &Interstitial::minimumSeconds},
        {"secondsAfterRewarded", &Interstitial::secondsAfterRewarded}};
    return table;
}

const FieldTable<Ad::Incentivized>& Ad::Incentivized::Fields() {
    static const FieldTable<Incentivized> table{{"display", &Incentivized::display}};
    return table;
}

const FieldTable<Ad::Banner>& Ad::Banner::Fields() {
    // This display is Banner's own nested enum, which hides Ad::Display, so its names are OnStart,
    // OnMenuState and so on; "Display" is not among them.
    static const FieldTable<Banner> table{{"display", &Banner::display}};
    return table;
}

// A namespace and a struct share this name: the signature needs Ad::Ad, while inside the body
// plain Ad already means the struct.
const FieldTable<Ad::Ad>& Ad::Ad::Fields() {
    static const FieldTable<Ad> table{
        {"interstitial", &Ad::interstitial}, {"incentivized", &Ad::incentivized}, {"banner", &Ad::banner}};
    return table;
}

const FieldTable<Data>& Data::Fields() {
    static const FieldTable<Data> table{{"index", &Data::index}};
    return table;
}

const FieldTable<Audio::Sound>& Audio::Sound::Fields() {
    static const FieldTable<Sound> table{{"isEnableByDefault", &Sound::isEnableByDefault}};
    return table;
}

const FieldTable<Audio::Music>& Audio::Music::Fields() {
    static const FieldTable<Music> table{{"isEnableByDefault", &Music::isEnableByDefault}};
    return table;
}

const FieldTable<Audio::Audio>& Audio::Audio::Fields() {
    static const FieldTable<Audio> table{{"sound", &Audio::sound}, {"music", &Audio::music}};
    return table;
}

const FieldTable<Vibration::Vibration>& Vibration::Vibration::Fields() {
    static const FieldTable<Vibration> table{{"isEnableByDefault", &Vibration::isEnableByDefault}};
    return table;
}

const FieldTable<Services>& Services::Fields() {
    static const FieldTable<Services> table{{"leaderboards", &Services::leaderboards},
                                            {"achievements", &Services::achievements}};
    return table;
}

const FieldTable<Purchases>& Purchases::Fields() {
    static const FieldTable<Purchases> table{{"products", &Purchases::products}};
    return table;
}

const FieldTable<Connections>& Connections::Fields() {
    // Without its key, apiMaxResponseBytes stays at 1048576 bytes (1 shifted left by 20); the
    // texts beside it stay empty.
    static const FieldTable<Connections> table{{"storeHost", &Connections::storeHost},
                                               {"apiBasement", &Connections::apiBasement},
                                               {"apiMaxResponseBytes", &Connections::apiMaxResponseBytes},
                                               {"twitterId", &Connections::twitterId},
                                               {"twitterName", &Connections::twitterName},
                                               {"facebookId", &Connections::facebookId},
                                               {"youtubeId", &Connections::youtubeId}};
    return table;
}

const FieldTable<Settings>& Settings::Fields() {
    static const FieldTable<Settings> table{{"ad", &Settings::ad},
                                            {"data", &Settings::data},
                                            {"audio", &Settings::audio},
                                            {"vibration", &Settings::vibration},
                                            {"services", &Settings::services},
                                            {"purchases", &Settings::purchases},
                                            {"connections", &Settings::connections}};
    return table;
}

}  // namespace Tavrin::Settings
