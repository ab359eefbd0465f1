#pragma once

#include <optional>

#include <glm/vec3.hpp>

namespace engine {
class Transform;
}

namespace Tavrin::Application::Entities {

class Character;
class Element;
class Player;

// What a world object needs to know of the race it cannot ask the racers for, since the racers sit
// above the world. The racers' start-up fills these in; unset, each answers as if no race ran.
struct RaceLink {
    struct PlayerView {
        glm::vec3 position{0.f};
        bool hasVehicle = false;  // the player's vehicle is not None
    };
    // The player while one races.
    std::optional<PlayerView> (*player)() = nullptr;
    // The racer as the player; null for a bot.
    Player* (*asPlayer)(Character& racer) = nullptr;
    // Records the racer's landing multiplier.
    void (*setCharacterMultiplier)(Character& racer, float multiplier) = nullptr;
    // The player's progress along the level, 0..1.
    float (*playerProgress)() = nullptr;
    // Advances the main blocks generator's drum multiplier and answers the new one.
    float (*nextDrumMultiplier)() = nullptr;
    // Moves the time scale to `value` over `time` seconds.
    void (*changeTimeScale)(float time, float value) = nullptr;
    // The race camera's child node a collected key flies into; null without a camera.
    engine::Transform* (*keyCounterParent)() = nullptr;
    // The element as a racer; null for anything else.
    Character* (*asRacer)(Element& element) = nullptr;
};

// The chest keys, which the economy above the world keeps. Unset, the level's key is never
// collected and adding keys does nothing.
struct KeysLink {
    bool (*isCurrentLevelKeyCollected)() = nullptr;
    void (*addKeys)(int count) = nullptr;
};

void SetRaceLink(const RaceLink& link);
void SetKeysLink(const KeysLink& link);
const RaceLink& GetRaceLink();
const KeysLink& GetKeysLink();

namespace Race {
std::optional<RaceLink::PlayerView> PlayerView();
Player* AsPlayer(Character& racer);
void SetCharacterMultiplier(Character& racer, float multiplier);
// 0 without a player.
float PlayerProgress();
// 0 without a generator.
float NextDrumMultiplier();
void ChangeTimeScale(float time, float value);
engine::Transform* KeyCounterParent();
Character* AsRacer(Element& element);
bool IsCurrentLevelKeyCollected();
void AddKeys(int count);
}  // namespace Race

}  // namespace Tavrin::Application::Entities
