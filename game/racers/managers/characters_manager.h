#pragma once

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/entities/ref.h"
#include "game/world/settings/character_types.h"

namespace Tavrin::Application::Entities {
class Character;
class Player;
class Bot;
}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Managers {

// The field of racers of one race: the player and the bots in race order (leader first), their
// start lanes, drum multipliers, and the progress, position, fall and nearest-bot queries. Racers
// are pooled, so the field holds them by their hand-out: one taken back and handed out again is no
// longer in it.
class CharactersManager {
  public:
    using Character = Entities::Character;
    using Racer = Tavrin::Entities::Ref<Character>;

    // Origin of the start line.
    static constexpr glm::vec3 charactersStartPosition{0.f, 0.52f, 0.f};
    // Distance between start rows along z.
    static constexpr float startCharactersPadding = 6.f;
    // Width shared by the start lanes.
    static constexpr float roadWidth = 17.f;
    // How far below a block's active zone a racer counts as fallen.
    static constexpr float characterLoseDistance = 5.f;
    // Racers closer than this along z keep their previous relative order.
    static constexpr float minPositionDelta = 0.5f;

    // Subscribes Reset and gives the input surface the player's motion, once.
    static void EnsureInitialized();
    // Binds the race-order update to the Game and Jetpack frames.
    static void BindHandlers();

    // The racers
    static Entities::Player* GetPlayer();                 // null before the first reset
    static const std::vector<Racer>& GetAllCharacters();  // race order, leader first
    static void AddCharacter(Character& character);       // appended, multiplier 0

    // Start lanes: lane 0 .. startBotCount - 1 hold the start bots, lane startBotCount the player.
    static glm::vec3 GetCharacterStartPos(int lane);
    static glm::vec3 GetPlayerStartPos();
    // Lane position for laneCount start bots: x across the road, row lane along -z.
    static glm::vec3 LanePosition(int lane, int laneCount);

    // Progress along the level, 0..1.
    static float GetCharacterProgress(const Character& character);
    static float GetPlayerProgress();  // 0 without a player
    static bool IsCharacterFinished(const Character& character);
    static bool IsPlayerFinished();

    // 1-based race position; bots not yet spawned count as ahead of everyone.
    static int GetCharacterPosition(const Character& character);
    static int GetPlayerPosition();  // 1 on the tutorial level

    // Drum multipliers: 0 until a drum sets one. Getting an unknown racer throws std::out_of_range.
    static void SetCharacterMultiplier(Character& character, float multiplier);
    static float GetCharacterMultiplier(const Character& character);
    static float GetPlayerMultiplier();                 // at least 1
    static float GetCurrentPlayerCurrencyMultiplier();  // player multiplier × score upgrade value
    // The score upgrade's value at its current level.
    static float ScoreUpgradeValue();

    // The power chosen on the power bar, handed to the player; nothing without a player.
    static void SetPlayerFinishPower(float power);

    // Fallen: y below the active-zone bottom of the block closest to z, minus characterLoseDistance.
    static bool IsCharacterFall(const Character& character);
    static bool IsPlayerFall();
    // Fall test over plain values; hasBlock false means no block near, so never fallen.
    static bool IsFallenBelow(float y, bool hasBlock, float activeBottom);

    static float GetPlayerHeight();  // distance above the ground; 0 without a player
    static bool IsPlayerVehicle(Settings::CharacterVehicleType type);
    static bool IsPlayerStartVehicle(Settings::CharacterVehicleType type);

    // The living bot ahead of the player (greater z) nearest to it; null when none is.
    static Entities::Bot* GetNearestBot();

    // Re-orders the racers by z, leader first, from the previous order with minPositionDelta. A
    // racer past the finish line keeps the place it crossed in: no one passes it afterwards, so the
    // jetpack flight, or a bot gliding on past the landed player, changes no finished place.
    static void UpdatePositions();

    // Room for the largest field reserved up front, so a racer joining mid-race allocates nothing.
    static constexpr std::size_t kFieldReserve = 64;

    // One ordering pass over any list: each entry moves forward past the entries directly before
    // it while its z exceeds theirs by at least tolerance, and never past one whose place is kept.
    template <class T, class ZOf, class KeepsPlace>
    static void OrderByDistance(std::vector<T>& list, ZOf zOf, KeepsPlace keepsPlace,
                                float tolerance = minPositionDelta) {
        // Each entry's z and flag read once: a racer's go through its handle and its transform. On
        // the stack for any field the game makes, so ordering allocates nothing.
        std::array<OrderKey, kFieldReserve> field;
        std::vector<OrderKey> larger(list.size() > field.size() ? list.size() : 0);
        OrderKey* keys = larger.empty() ? field.data() : larger.data();
        for (std::size_t i = 0; i < list.size(); ++i) keys[i] = {zOf(list[i]), keepsPlace(list[i])};
        for (std::size_t i = 1; i < list.size(); ++i) {
            std::size_t j = i;
            const float z = keys[j].z;
            while (j > 0 && !keys[j - 1].keepsPlace && z - keys[j - 1].z >= tolerance) {
                std::swap(list[j], list[j - 1]);
                std::swap(keys[j], keys[j - 1]);
                --j;
            }
        }
    }

  private:
    struct OrderKey {
        float z = 0.f;
        bool keepsPlace = false;
    };

  public:
    // The reset: clear, start bots on glider-start levels (not the tutorial), then the player.
    static void OnReset();
};

}  // namespace Tavrin::Application::Managers
