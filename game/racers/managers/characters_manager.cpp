/*
 * Holds the racers of the current race in one shared State and answers questions about them from
 * it. A reset empties the list and fills it again, start bots first and the player last; more
 * racers may be appended later through AddCharacter. In the Game and Jetpack phases the per-frame
 * update re-sorts the list, and race positions are read straight from the indices it leaves. Most
 * player queries go through GetPlayer, which caches its answer, and fall back to a neutral value
 * when there is no player.
 */
#include "game/racers/managers/characters_manager.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/core/events.h"
#include "framework/core/state_subscriptions.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/pools_manager.h"
#include "game/phases/states_manager.h"
#include "game/progression/economy/upgrades.h"
#include "game/progression/economy/upgrades_manager.h"
#include "game/racers/character/bot.h"
#include "game/racers/character/player.h"
#include "game/racers/control.h"
#include "game/racers/managers/bots_manager.h"
#include "game/world/managers/generation_manager.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/level.h"

namespace Tavrin::Application::Managers {

using Entities::Bot;
using Entities::Character;
using Entities::Player;

namespace {

constexpr std::string_view kName = "Tavrin.Application.Managers.CharactersManager";

// Room for a full field in the multipliers, so a racer joining mid-race allocates nothing.
constexpr std::size_t kMultipliersCapacity = CharactersManager::kFieldReserve;

// A drum multiplier, kept apart from the race order (a racer may have one before it races).
struct Multiplier {
    Tavrin::Entities::Ref<const Character> racer;
    float value = 0.f;
};

// GetPlayer's last answer: every bot asks on every speed it reads, hundreds of times a frame. It
// holds while the world is the same, no object has been destroyed, switched, moved in the
// hierarchy or lost a component since, and the player is in the same hand-out of its pool.
struct PlayerAnswer {
    // Null is a valid cached answer too: the hand-out test is skipped for it, so only the world
    // and the hierarchy count can outdate it.
    Player* player = nullptr;
    std::uint64_t world = 0;  // no world has serial 0
    std::uint64_t hierarchyChanges = 0;
    std::uint32_t handOut = 0;
};

struct State {
    Tavrin::Entities::Ref<Player> player;
    PlayerAnswer lastPlayer;
    std::vector<CharactersManager::Racer> characters;
    std::vector<Multiplier> multipliers;
};
using Manager = StaticManager<State>;

void OnFrameworkReset() {
    CharactersManager::OnReset();
}

// The input surface's power follows the player's vertical speed within its current limits.
bool PlayerMotion(Entities::Control::PlayerMotion& motion) {
    // Reads the handle directly instead of the cached answer. On false, motion is left exactly as
    // the caller passed it.
    const Player* player = Manager::state().player.Get();
    if (!player || !player->GetCurrentSettings()) return false;
    motion.verticalVelocity = player->GetCurrentVelocityY();
    motion.maxFallSpeed = player->GetCurrentSettings()->characterMaxFallSpeed;
    motion.maxUpSpeed = player->GetCurrentSettings()->characterMaxUpSpeed;
    return true;
}

Subscriptions& Handlers() {
    static Subscriptions handlers(kName, {Subscriptions::On(Tavrin::Events::Reset, &OnFrameworkReset)});
    return handlers;
}

StateSubscriptions& PhaseHandlers() {
    static StateSubscriptions handlers(kName, StateSubscriptions::kGlobalState,
                                       {{"GlobalStateGameUpdate", &CharactersManager::UpdatePositions},
                                        {"GlobalStateJetpackUpdate", &CharactersManager::UpdatePositions}});
    return handlers;
}

// Unhooks the motion source only while it is still PlayerMotion, so a source that someone else has
// put there since stays in place.
void ForgetPlayerMotion(State&) {
    if (Manager::started() && Entities::Control::playerMotionSource == &PlayerMotion)
        Entities::Control::playerMotionSource = nullptr;
}

constexpr Manager::Definition kManager{
    .handlers = &Handlers, .stateHandlers = &PhaseHandlers, .reset = &ForgetPlayerMotion};

// Racers are also added without initializing (tests, tools): a change registers the reset.
State& Changed() {
    Manager::RegisterReset(kManager);
    return Manager::state();
}

}  // namespace

void CharactersManager::EnsureInitialized() {
    if (!Manager::Start(kManager, [](State& s) { s.characters.reserve(kFieldReserve); })) return;
    Entities::Control::playerMotionSource = &PlayerMotion;
}

void CharactersManager::BindHandlers() {
    Manager::RegisterReset(kManager);
    PhaseHandlers().Bind();
}

// Gets the player from the cache when its keys still match, otherwise from the handle, and then
// stores the new answer with its keys.
Player* CharactersManager::GetPlayer() {
    State& s = Manager::state();
    PlayerAnswer& last = s.lastPlayer;
    const engine::World* world = engine::World::CurrentOrNull();
    const std::uint64_t changes = engine::SceneObject::hierarchyChanges();
    // The order of the tests matters: last.player is dereferenced only after the world and the
    // hierarchy count have matched, so a pointer from an earlier world or to a destroyed object is
    // not touched.
    if (world && last.world == world->serial() && last.hierarchyChanges == changes &&
        (!last.player || last.player->GetPoolGeneration() == last.handOut))
        return last.player;
    Player* player = s.player.Get();
    // Without a world the serial is stored as 0 and the test above fails, so the next call asks
    // the handle again.
    last = {player, world ? world->serial() : 0, changes, player ? player->GetPoolGeneration() : 0};
    return player;
}

const std::vector<CharactersManager::Racer>& CharactersManager::GetAllCharacters() {
    return Manager::state().characters;
}

// The new racer goes to the end of the list whatever its z, and moves up at the next
// UpdatePositions. A multiplier set before this call is put back to 0. Add each racer once, as
// there is no check for duplicates.
void CharactersManager::AddCharacter(Character& character) {
    State& s = Changed();
    s.characters.emplace_back(character);
    SetCharacterMultiplier(character, 0.f);
}

// The road is split into laneCount + 1 strips, the extra one for the player, and a racer stands in
// the middle of its strip. With 4 start bots a strip is 17 / 5 = 3.4 wide: lane 0 is at x = 1.7 -
// 8.5 = -6.8, and the player's lane 4 at x = 6.8 and z = -24.
glm::vec3 CharactersManager::LanePosition(int lane, int laneCount) {
    const float width = roadWidth / static_cast<float>(laneCount + 1);
    return {width / 2.f - roadWidth / 2.f + width * static_cast<float>(lane), charactersStartPosition.y,
            charactersStartPosition.z - startCharactersPadding * static_cast<float>(lane)};
}

glm::vec3 CharactersManager::GetCharacterStartPos(int lane) {
    return LanePosition(lane, SettingsManager::settings().startBotCount);
}

glm::vec3 CharactersManager::GetPlayerStartPos() {
    return GetCharacterStartPos(SettingsManager::settings().startBotCount);
}

float CharactersManager::GetCharacterProgress(const Character& character) {
    // Levels are rejected on load unless their distance is above 0; this guards a level set by code.
    const float distance = LevelsManager::GetCurrentLevelDistance();
    if (distance <= 0.f) return 0.f;
    // On a level of 400 units, z = 100 gives 0.25. Start rows behind the line have negative z and
    // give 0; anything past the end gives 1.
    return std::clamp(character.GetPositionZ() / distance, 0.f, 1.f);
}

float CharactersManager::GetPlayerProgress() {
    const Player* player = GetPlayer();
    return player ? GetCharacterProgress(*player) : 0.f;
}

// The clamp yields exactly 1 at or past the level's end, so the comparison is reliable. With a
// level distance of 0 the progress stays 0 and no one counts as finished.
bool CharactersManager::IsCharacterFinished(const Character& character) {
    return GetCharacterProgress(character) >= 1.f;
}

bool CharactersManager::IsPlayerFinished() {
    const Player* player = GetPlayer();
    return player && IsCharacterFinished(*player);
}

// Index 2 with 3 bots still to come gives 2 + 3 + 1 = 6. A racer that is not in the list gets the
// end index, one place behind the last listed racer.
int CharactersManager::GetCharacterPosition(const Character& character) {
    const auto& list = Manager::state().characters;
    const auto it = std::find(list.begin(), list.end(), &character);
    return static_cast<int>(it - list.begin()) + BotsManager::GetNotSpawnedBotsCount() + 1;
}

int CharactersManager::GetPlayerPosition() {
    if (LevelsManager::IsTutorialLevel()) return 1;
    const Player* player = GetPlayer();
    return player ? GetCharacterPosition(*player) : 1;
}

// Overwrites the racer's entry or appends one. Entries are dropped only by OnReset, so the linear
// search runs over the racers of one race.
void CharactersManager::SetCharacterMultiplier(Character& character, float multiplier) {
    auto& multipliers = Changed().multipliers;
    const auto it = std::find_if(multipliers.begin(), multipliers.end(),
                                 [&](const Multiplier& m) { return m.racer == &character; });
    if (it != multipliers.end()) {
        it->value = multiplier;
        return;
    }
    multipliers.reserve(kMultipliersCapacity);
    multipliers.push_back({Tavrin::Entities::Ref<const Character>(character), multiplier});
}

float CharactersManager::GetCharacterMultiplier(const Character& character) {
    const auto& multipliers = Manager::state().multipliers;
    const auto it = std::find_if(multipliers.begin(), multipliers.end(),
                                 [&](const Multiplier& m) { return m.racer == &character; });
    if (it == multipliers.end())
        throw std::out_of_range("Racer " + std::string(character.GetName()) + " is not in the race.");
    return it->value;
}

float CharactersManager::GetPlayerMultiplier() {
    const Player* player = GetPlayer();
    // AddCharacter starts the player at 0; without this floor the currency multiplier would be 0
    // until a drum raised it.
    return std::max(1.f, player ? GetCharacterMultiplier(*player) : 0.f);
}

float CharactersManager::ScoreUpgradeValue() {
    return UpgradesManager::GetUpgrade<ScoreUpgrade>().GetCurrentUpgradeValue();
}

float CharactersManager::GetCurrentPlayerCurrencyMultiplier() {
    return GetPlayerMultiplier() * ScoreUpgradeValue();
}

void CharactersManager::SetPlayerFinishPower(float power) {
    if (Player* player = GetPlayer()) player->SetFinishPower(power);
}

bool CharactersManager::IsFallenBelow(float y, bool hasBlock, float activeBottom) {
    // The comparison is strict: with an active bottom of 10, y = 5 still holds and y = 4.9 is a
    // fall.
    return hasBlock && y < activeBottom - characterLoseDistance;
}

bool CharactersManager::IsCharacterFall(const Character& character) {
    const glm::vec3 p = character.GetPosition();
    const auto bottom = GenerationManager::TrackFloorAt(p.z);
    // The 0 stands in only when there is no floor, and IsFallenBelow ignores it then because
    // hasBlock is false.
    return IsFallenBelow(p.y, bottom.has_value(), bottom.value_or(0.f));
}

bool CharactersManager::IsPlayerFall() {
    const Player* player = GetPlayer();
    return player && IsCharacterFall(*player);
}

float CharactersManager::GetPlayerHeight() {
    const Player* player = GetPlayer();
    return player ? player->GetDistanceAboveGround() : 0.f;
}

bool CharactersManager::IsPlayerVehicle(Settings::CharacterVehicleType type) {
    const Player* player = GetPlayer();
    return player && player->vehicleType == type;
}

bool CharactersManager::IsPlayerStartVehicle(Settings::CharacterVehicleType type) {
    const auto& level = LevelsManager::currentLevel();
    return level && level->startVehicle == type;
}

Bot* CharactersManager::GetNearestBot() {
    const Player* player = GetPlayer();
    if (!player) return nullptr;
    const glm::vec3 from = player->GetPosition();
    Bot* nearest = nullptr;
    float best = 0.f;
    for (const Racer& racer : Manager::state().characters) {
        auto* bot = dynamic_cast<Bot*>(racer.Get());
        if (!bot || !bot->isAlive) continue;
        const glm::vec3 at = bot->GetPosition();
        // Ahead is judged by z alone, and a bot level with the player is skipped; the distance
        // compared below also counts x and height.
        if (at.z <= from.z) continue;
        const float distance = glm::distance(at, from);
        if (!nearest || distance < best) {  // strictly nearer: the earlier one wins a tie
            nearest = bot;
            best = distance;
        }
    }
    return nearest;
}

// Runs one pass over the last frame's order. A racer at z = 10.3 stays behind one at 10.0, since
// 0.3 is under the 0.5 tolerance, and passes it at 10.5; this keeps racers side by side from
// swapping places every frame.
void CharactersManager::UpdatePositions() {
    OrderByDistance(
        Manager::state().characters, [](const Racer& racer) { return racer->GetPositionZ(); },
        [](const Racer& racer) { return racer->isFinished; });
}

// Clearing has to come before any racer is created, or racers added on the way would be lost. Bots
// before the player matches the start rows, where the player stands furthest back, so the list
// begins with the leader first.
void CharactersManager::OnReset() {
    State& s = Manager::state();
    s.characters.clear();
    s.multipliers.clear();
    s.player = nullptr;
    s.lastPlayer = {};
    const auto& level = LevelsManager::currentLevel();
    if (level && level->startVehicle == Settings::CharacterVehicleType::Glider &&
        !LevelsManager::IsTutorialLevel())
        BotsManager::CreateStartBots();
    const glm::vec3 start = GetPlayerStartPos();
    Player& player = Tavrin::Managers::PoolsManager::CreateElement<Player>(
        [start](Tavrin::Entities::Node& node) { node.SetPosition(start); });
    s.player = Tavrin::Entities::Ref<Player>(player);
    // GetPlayer may have cached null while the player was being created. Setting the handle
    // changes none of the cache's keys, so that null would otherwise still pass as current.
    s.lastPlayer = {};
    AddCharacter(player);
}

}  // namespace Tavrin::Application::Managers
