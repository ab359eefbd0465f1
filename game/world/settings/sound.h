#pragma once

#include <vector>

#include "engine/data/field_table.h"
#include "framework/services/audio/reference.h"
#include "framework/settings/application/sound.h"

namespace Tavrin::Application::Settings {

// The race's sound effects ("Settings/settings.sound").
class Sound : public Tavrin::Settings::Application::Sound {
  public:
    // The sounds of one racer on one vehicle; the four *Texture fields are looped beds.
    struct CharacterSounds {
        Tavrin::Audio::Reference boosted, losed, runStarted, runFinished, flyStarted, flyFinished, runTexture,
            flyActiveTexture, flyNormalTexture, bigSpeedTexture;
        static const engine::data::FieldTable<CharacterSounds>& Fields();
    };

    // Level
    Tavrin::Audio::Reference levelStarted, levelSucceed, levelFailed;
    // Player
    CharacterSounds playerOnGliderSounds, playerOnDriverSounds, playerOnParachuteSounds;
    // Bot
    CharacterSounds botOnGliderSounds;
    // Interactables
    Tavrin::Audio::Reference coinCollected;
    std::vector<Tavrin::Audio::Reference> aerostatBlow, barrelBlow, mineBlow;
    // Rocket
    Tavrin::Audio::Reference rocketLaunched, rocketExploded;
    // UI
    Tavrin::Audio::Reference buttonClicked, buttonFailed, settingsShowed, settingsHidden, toggleEnabled,
        toggleDisabled;
    // Misc
    Tavrin::Audio::Reference windTexture;  // looped
    float minMusicPitch = 0.f;

    static const engine::data::FieldTable<Sound>& Fields();
};

}  // namespace Tavrin::Application::Settings
