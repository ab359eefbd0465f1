#pragma once

#include <glm/vec4.hpp>
#include <string_view>

#include "game/world/settings/character_types.h"

namespace Tavrin::Application::Panels {

// How a location is drawn in the menu: its icon sprite, and the colour its cells and icon are
// tinted in (its ground's colour, brightened).
struct LocationLook {
    std::string_view icon;
    glm::vec4 colour{1.f};
};

// What the menu panels read of the game. Each entry asks the managers by default; tests put in
// the state they want to show. The coins are the currency manager's own, always.
struct MenuFacts {
    int (*keysCount)();
    int (*levelIndex)();  // 1-based
    bool (*levelSucceed)();
    // The 1-based level number of the current location's first level, and its level count.
    int (*locationFirstLevel)();
    int (*locationLevelsCount)();
    Settings::CharacterVehicleType (*notificationType)(int level);
    bool (*levelCompletePresented)();
    void (*presentLevelComplete)();
    LocationLook (*currentLocation)();
    LocationLook (*nextLocation)();
    // Whether the game has started, so the managers above can be read.
    bool (*ready)();
};

const MenuFacts& GetMenuFacts();
// The facts to change; the game's reset puts the managers' answers back.
MenuFacts& EditMenuFacts();

}  // namespace Tavrin::Application::Panels
