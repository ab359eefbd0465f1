#pragma once

#include <optional>
#include <string_view>

#include <glm/vec3.hpp>

namespace Tavrin::Application::Entities {
class Bot;
}

namespace Tavrin::Application::Managers {

// Which bots race: a row of start bots on glider-start levels, and extra bots that appear ahead of
// the player at even distances along the track while the race runs.
class BotsManager {
  public:
    // The track length the extra-bot schedule spans at least, units.
    static constexpr float minScheduleDistance = 600.f;
    // Extra bots are at least one start row apart, so a bad remote value cannot stack them at the
    // start line or behind it.
    static constexpr float minSpawnStep = 6.f;
    // Extra bots take these lanes in turn.
    static constexpr int additionalBotLanes = 3;
    // The ground ray of an extra bot starts this far above the start height and is as long.
    static constexpr float spawnRayHeight = 150.f;
    // Extra bots stand this far above the ground they spawn over.
    static constexpr float spawnHeightAboveGround = 1.f;

    // The extra bots of one race: the k-th (k = 1 .. count) at z = k × spawnStep.
    struct Schedule {
        float finishSpawnPoint = 0.f;  // z of the last extra bot
        float spawnStep = 0.f;         // z between extra bots; 0 without extra bots
        float nextSpawnPoint = 0.f;    // z of the next extra bot
        int notSpawnedBotsCount = 0;   // extra bots still to come
    };
    // The schedule over max(levelDistance, minScheduleDistance) - lastBeforeFinish, kept between
    // count × minSpawnStep and that span, so every bot spawns ahead of the start and no later
    // than the span's end.
    static Schedule MakeSchedule(float levelDistance, float lastBeforeFinish, int count);
    // Lane of the next extra bot when racerCount racers are in the race.
    static int AdditionalBotLane(int racerCount) { return racerCount % additionalBotLanes; }
    // Height of an extra bot: on the ground hit (+1) but never below the player; no hit counts as
    // ground at 0.
    static float SpawnHeight(float playerY, std::optional<float> groundY);

    // Subscribes PreReset and PostReset, once.
    static void EnsureInitialized();
    // Binds the extra-bot spawn to the Game frames.
    static void BindHandlers();

    // One bot per lane 0 .. startBotCount - 1, in lane order, each a row behind the one before.
    static void CreateStartBots();
    // A bot from its pool at the lane's spawn position, wearing "Bot.<lane + 1>"; started at once
    // in Game.
    static Entities::Bot& CreateBot(int lane);
    // The next extra bot at nextSpawnPoint; the schedule moves on by one.
    static Entities::Bot& CreateAdditionalBot();
    // Start bots: the lane's row. Extra bots: nextSpawnPoint, over the "Ground" hit below it.
    static glm::vec3 GetBotSpawnPosition(int lane);
    static int GetNotSpawnedBotsCount();
    static const Schedule& GetSchedule();

    // The race HUD's position label for each extra bot; unset until the HUD exists.
    using PositionLabelFactory = void (*)(Entities::Bot& bot);
    static inline PositionLabelFactory positionLabelFactory = nullptr;

    // The template of the next bot's glider: the bot glider skins of the coming race are drawn
    // together at its first bot, and the parts pool holds a glider for each of them, so no bot
    // joining the race builds one. Beyond the race's bots (or with no race), a skin of its own.
    static std::string_view NextBotGliderPrefab();

    // The extra-bot schedule of the coming race.
    static void OnPostReset();
    // Per Game frame: at most one extra bot, once the player is within botSpawnDistance of it.
    static void GlobalStateGameUpdate();
};

}  // namespace Tavrin::Application::Managers
