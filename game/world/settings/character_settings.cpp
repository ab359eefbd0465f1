/*
 * Binds the movement constants of one mechanic to their data keys.
 */
#include "game/world/settings/character_settings.h"

namespace Tavrin::Application::Settings {

// Application::Ranges() spells the same keys again; rename them in both places, or the limit check
// finds no number and skips the field.
const engine::data::FieldTable<CharacterSettings>& CharacterSettings::Fields() {
    static const engine::data::FieldTable<CharacterSettings> table{
        {"characterGravity", &CharacterSettings::characterGravity},
        {"characterUpPower", &CharacterSettings::characterUpPower},
        {"characterDefaultSpeed", &CharacterSettings::characterDefaultSpeed},
        {"characterMaxFallSpeed", &CharacterSettings::characterMaxFallSpeed},
        {"characterMaxUpSpeed", &CharacterSettings::characterMaxUpSpeed}};
    return table;
}

}  // namespace Tavrin::Application::Settings
