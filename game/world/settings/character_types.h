/*
 * Defines the enums for a racer's vehicle and for touch steering, and pairs each with a table of
 * name and value rows. The EnumNames overloads return the table that belongs to their argument's
 * type. A new enumerator needs its own row as well, since nothing here ties the enum to its table.
 */
#pragma once

#include <cstdint>
#include <span>

#include "engine/data/codec.h"

namespace Tavrin::Application::Settings {

// What a racer rides: on foot, a glider or a parachute.
enum class CharacterVehicleType : std::int32_t { None = 0, Glider = 1, Parachute = 2 };
inline constexpr engine::data::EnumName<CharacterVehicleType> kCharacterVehicleTypeNames[] = {
    {"None", CharacterVehicleType::None},
    {"Glider", CharacterVehicleType::Glider},
    {"Parachute", CharacterVehicleType::Parachute}};
// The parameter is unnamed because only its type matters: it selects the overload, and its value
// is never read.
constexpr std::span<const engine::data::EnumName<CharacterVehicleType>> EnumNames(CharacterVehicleType) {
    return kCharacterVehicleTypeNames;
}

// How the player's touch steers.
enum class CharacterControlType : std::int32_t {
    Hold2Fly = 0,
    Drag2ChangeDirection = 1,
    Drag2ChangeHeight = 2
};
inline constexpr engine::data::EnumName<CharacterControlType> kCharacterControlTypeNames[] = {
    {"Hold2Fly", CharacterControlType::Hold2Fly},
    {"Drag2ChangeDirection", CharacterControlType::Drag2ChangeDirection},
    {"Drag2ChangeHeight", CharacterControlType::Drag2ChangeHeight}};
constexpr std::span<const engine::data::EnumName<CharacterControlType>> EnumNames(CharacterControlType) {
    return kCharacterControlTypeNames;
}

}  // namespace Tavrin::Application::Settings
