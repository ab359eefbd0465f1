#include "game/racers/managers/bots_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/physics/physics.h"
#include "framework/core/events.h"
#include "framework/core/state_subscriptions.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/managers/pools_manager.h"
#include "framework/services/audio/entities/sound_spatial.h"
#include "game/layers.h"
#include "game/phases/states_manager.h"
#include "game/progression/items/items_manager.h"
#include "game/racers/character/bot.h"
#include "game/racers/character/parts/glider.h"
#include "game/racers/character/parts/parts_pool.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/racers/weapon/rocket.h"
#include "game/world/entities/decor/particles_kinds.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Managers {

using Entities::Bot;

namespace {

constexpr std::string_view kName = "Tavrin.Application.Managers.BotsManager";

struct State {
    bool isStartSpawn = false;
    BotsManager::Schedule schedule;
    // The coming race's bot gliders, drawn at its first bot; capacity kept between races.
    std::vector<const Items::GliderSkin*> gliders;
    std::size_t nextGlider = 0;
    bool glidersDrawn = false;
};
using Manager = StaticManager<State>;

std::optional<float> GroundBelow(const glm::vec3& from) {
    engine::physics::RaycastHit hit;
    if (!engine::physics::Raycast(from, {0.f, -1.f, 0.f}, hit, BotsManager::spawnRayHeight, kGroundMask,
                                  engine::physics::QueryTriggers::Ignore))
        return std::nullopt;
    return hit.point.y;
}

void OnPreReset() {
    Manager::state().glidersDrawn = false;
}

Subscriptions& Handlers() {
    static Subscriptions handlers(kName,
                                  {Subscriptions::On(Tavrin::Events::PreReset, &OnPreReset),
                                   Subscriptions::On(Tavrin::Events::PostReset, &BotsManager::OnPostReset)});
    return handlers;
}

// What the race plays at most at once, made before it starts: the racers' sounds, every racer of
// the field may burn to the end, and the player's rockets overlap while one flies and lingers longer than a
// cooldown.
void ReserveRaceEffects(int racers) {
    using Tavrin::Managers::PoolsManager;
    // Each racer's loops overlap the one-shots of its take-offs, stops and landings.
    constexpr int kSoundsPerRacer = 4;
    for (std::type_index sound : {std::type_index(typeid(Tavrin::Audio::Entities::Sound)),
                                  std::type_index(typeid(Tavrin::Audio::Entities::SoundSpatial))})
        if (Pool* sounds = PoolsManager::Find(sound)) sounds->Reserve(racers * kSoundsPerRacer);
    if (Pool* fires = PoolsManager::Find(typeid(Entities::ParticlesDeathFireTrail))) fires->Reserve(racers);
    if (Pool* rockets = PoolsManager::Find(typeid(Entities::Rocket))) {
        const float cooldown = std::max(SettingsManager::settings().rocketCooldown, 0.1f);
        const float lasts = Entities::Rocket::kFlightTime + Entities::Rocket::kLingerTime;
        rockets->Reserve(static_cast<int>(std::ceil(lasts / cooldown)) + 1);
        for (Tavrin::Entities::Node* rocket : rockets->GetElements())
            static_cast<Entities::Rocket*>(rocket)->FindTemplateReferencesOnce();
    }
}

// One draw per bot of the race. Bots draw from the glider group, from one level on from all of it:
// the parts pool keeps a glider of every skin of the group for every bot (racers give theirs back
// when they go back to their pool), so no bot of this race or a later one builds a glider.
void DrawBotGliders(State& s) {
    const Settings::Application& settings = SettingsManager::settings();
    const int bots = std::max(0, settings.startBotCount) + std::max(0, settings.additionalBotsCount);
    for (const Items::GliderSkin& skin : ItemsManager::GetGroup<Items::GliderSkinsGroup>().GetAllTypedItems())
        Entities::PartsPool::Reserve<Entities::Glider>(skin.prefab, typeid(Bot), bots);
    s.gliders.clear();
    for (int i = 0; i < bots; ++i) s.gliders.push_back(&ItemsManager::GetBotGliderSkin());
    s.nextGlider = 0;
    s.glidersDrawn = true;
    ReserveRaceEffects(bots + 1);
}

StateSubscriptions& PhaseHandlers() {
    static StateSubscriptions handlers(kName, StateSubscriptions::kGlobalState,
                                       {{"GlobalStateGameUpdate", &BotsManager::GlobalStateGameUpdate}});
    return handlers;
}

void ForgetLabelFactory(State&) {
    BotsManager::positionLabelFactory = nullptr;
}

constexpr Manager::Definition kManager{
    .handlers = &Handlers, .stateHandlers = &PhaseHandlers, .reset = &ForgetLabelFactory};

}  // namespace

BotsManager::Schedule BotsManager::MakeSchedule(float levelDistance, float lastBeforeFinish, int count) {
    Schedule s;
    if (count <= 0) return s;
    const float span = std::max(levelDistance, minScheduleDistance);
    const float lowest = std::min(minSpawnStep * static_cast<float>(count), span);
    s.finishSpawnPoint = std::clamp(span - lastBeforeFinish, lowest, span);
    s.spawnStep = s.finishSpawnPoint / static_cast<float>(count);
    s.nextSpawnPoint = s.spawnStep;
    s.notSpawnedBotsCount = count;
    return s;
}

float BotsManager::SpawnHeight(float playerY, std::optional<float> groundY) {
    return std::max(playerY, groundY.value_or(0.f) + spawnHeightAboveGround);
}

void BotsManager::EnsureInitialized() {
    Manager::Start(kManager);
}

void BotsManager::BindHandlers() {
    Manager::RegisterReset(kManager);
    PhaseHandlers().Bind();
}

void BotsManager::CreateStartBots() {
    State& s = Manager::state();
    s.isStartSpawn = true;
    const int count = SettingsManager::settings().startBotCount;
    for (int lane = 0; lane < count; ++lane) CreateBot(lane);
    s.isStartSpawn = false;
}

Bot& BotsManager::CreateBot(int lane) {
    // Placed before its creation hooks run: the racer's reset takes its steering target from there.
    const glm::vec3 at = GetBotSpawnPosition(lane);
    Bot& bot = Tavrin::Managers::PoolsManager::CreateElement<Bot>(
        [at](Tavrin::Entities::Node& node) { node.SetPosition(at); });
    bot.SetSkinIndex(lane + 1);
    CharactersManager::AddCharacter(bot);
    if (StatesManager::IsGlobalStateGame()) bot.Play();
    return bot;
}

Bot& BotsManager::CreateAdditionalBot() {
    State& s = Manager::state();
    const int lane = AdditionalBotLane(static_cast<int>(CharactersManager::GetAllCharacters().size()));
    Bot& bot = CreateBot(lane);
    if (positionLabelFactory) positionLabelFactory(bot);
    s.schedule.nextSpawnPoint += s.schedule.spawnStep;
    --s.schedule.notSpawnedBotsCount;
    return bot;
}

glm::vec3 BotsManager::GetBotSpawnPosition(int lane) {
    const State& s = Manager::state();
    glm::vec3 p = CharactersManager::GetCharacterStartPos(lane);
    if (s.isStartSpawn) return p;
    p.z = s.schedule.nextSpawnPoint;
    const Entities::Player* player = CharactersManager::GetPlayer();
    const float playerY = player ? player->GetPositionY() : CharactersManager::charactersStartPosition.y;
    p.y = SpawnHeight(playerY,
                      GroundBelow({p.x, CharactersManager::charactersStartPosition.y + spawnRayHeight, p.z}));
    return p;
}

std::string_view BotsManager::NextBotGliderPrefab() {
    State& s = Manager::state();
    if (!Manager::started()) return ItemsManager::GetBotGliderSkin().prefab;
    if (!s.glidersDrawn) DrawBotGliders(s);
    if (s.nextGlider >= s.gliders.size()) return ItemsManager::GetBotGliderSkin().prefab;
    return s.gliders[s.nextGlider++]->prefab;
}

int BotsManager::GetNotSpawnedBotsCount() {
    return Manager::state().schedule.notSpawnedBotsCount;
}

const BotsManager::Schedule& BotsManager::GetSchedule() {
    return Manager::state().schedule;
}

void BotsManager::OnPostReset() {
    State& s = Manager::state();
    const Settings::Application& settings = SettingsManager::settings();
    s.isStartSpawn = false;
    s.schedule = MakeSchedule(LevelsManager::GetCurrentLevelDistance(),
                              settings.lastBotSpawnDistanceBeforeFinish, settings.additionalBotsCount);
    // The start bots are out; the ones that join are made now too. A pool grown only to the bots
    // one race got to would build the rest mid-race in a later, longer one.
    if (s.schedule.notSpawnedBotsCount > 0 && !LevelsManager::IsTutorialLevel())
        if (Pool* bots = Tavrin::Managers::PoolsManager::Find(typeid(Bot)))
            bots->Reserve(bots->count() + s.schedule.notSpawnedBotsCount);
}

void BotsManager::GlobalStateGameUpdate() {
    const State& s = Manager::state();
    if (s.schedule.notSpawnedBotsCount <= 0 || LevelsManager::IsTutorialLevel()) return;
    const Entities::Player* player = CharactersManager::GetPlayer();
    if (!player) return;
    if (s.schedule.nextSpawnPoint < player->GetPositionZ() + SettingsManager::settings().botSpawnDistance)
        CreateAdditionalBot();
}

}  // namespace Tavrin::Application::Managers
