/*
 * Describes the race's sound settings as two levels of field tables. The table for Sound binds
 * single references, lists of references, one number and four CharacterSounds groups. The table
 * for CharacterSounds names the fields inside such a group, so both have to be kept in step with
 * the struct they describe.
 */
#include "game/world/settings/sound.h"

namespace Tavrin::Application::Settings {

// One table serves all four groups, so a key added here applies to the player's glider, driver and
// parachute sounds and to the bot's glider sounds alike.
const engine::data::FieldTable<Sound::CharacterSounds>& Sound::CharacterSounds::Fields() {
    using C = CharacterSounds;
    // The keys repeat the member names letter for letter, losed included, and data has to use the
    // same spelling.
    static const engine::data::FieldTable<CharacterSounds> table{{"boosted", &C::boosted},
                                                                 {"losed", &C::losed},
                                                                 {"runStarted", &C::runStarted},
                                                                 {"runFinished", &C::runFinished},
                                                                 {"flyStarted", &C::flyStarted},
                                                                 {"flyFinished", &C::flyFinished},
                                                                 {"runTexture", &C::runTexture},
                                                                 {"flyActiveTexture", &C::flyActiveTexture},
                                                                 {"flyNormalTexture", &C::flyNormalTexture},
                                                                 {"bigSpeedTexture", &C::bigSpeedTexture}};
    return table;
}

const engine::data::FieldTable<Sound>& Sound::Fields() {
    using S = Sound;
    // The keys aerostatBlow, barrelBlow and mineBlow bind vectors and so take a list of sounds,
    // where coinCollected and the rocket and button keys take one reference each. The last key,
    // minMusicPitch, is a plain number.
    static const engine::data::FieldTable<Sound> table{
        {"levelStarted", &S::levelStarted},
        {"levelSucceed", &S::levelSucceed},
        {"levelFailed", &S::levelFailed},
        {"playerOnGliderSounds", &S::playerOnGliderSounds},
        {"playerOnDriverSounds", &S::playerOnDriverSounds},
        {"playerOnParachuteSounds", &S::playerOnParachuteSounds},
        {"botOnGliderSounds", &S::botOnGliderSounds},
        {"coinCollected", &S::coinCollected},
        {"aerostatBlow", &S::aerostatBlow},
        {"barrelBlow", &S::barrelBlow},
        {"mineBlow", &S::mineBlow},
        {"rocketLaunched", &S::rocketLaunched},
        {"rocketExploded", &S::rocketExploded},
        {"buttonClicked", &S::buttonClicked},
        {"buttonFailed", &S::buttonFailed},
        {"settingsShowed", &S::settingsShowed},
        {"settingsHidden", &S::settingsHidden},
        {"toggleEnabled", &S::toggleEnabled},
        {"toggleDisabled", &S::toggleDisabled},
        {"windTexture", &S::windTexture},
        {"minMusicPitch", &S::minMusicPitch}};
    return table;
}

}  // namespace Tavrin::Application::Settings
