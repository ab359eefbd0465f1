/*
 * Runs the racers that are not the player. Once play starts, two delayed sequences start each
 * other in turn and switch the bot between flying and falling, while the frame update adjusts the
 * flight timing to the player's height and changes the collision layer of a bot left behind.
 * Reset, finish, loss and contact with the player all end the loop.
 */
#include "game/racers/character/bot.h"

#include <algorithm>
#include <string>

#include "engine/physics/collider.h"
#include "game/events.h"
#include "game/layers.h"
#include "game/phases/states_manager.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/character/player.h"
#include "game/racers/character/skin_material.h"
#include "game/racers/managers/bots_manager.h"
#include "game/racers/managers/characters_manager.h"
#include "game/world/managers/generation_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"

namespace Tavrin::Application::Entities {

namespace {

using Managers::CharactersManager;

constexpr std::string_view kSkinMaterialPrefix = "Bot.";

}  // namespace

Character::StateTableList Bot::StateTablesOfClass() const {
    static constexpr StateEntry<CharacterState> entries[] = {StateEntry<CharacterState>::Of<Finished>(),
                                                             StateEntry<CharacterState>::Of<Losed>()};
    static const StateTable<CharacterState> tables[] = {StateTable<CharacterState>(entries),
                                                        CharacterStateTable()};
    return tables;
}

std::string_view Bot::GetGliderPrefab() const {
    return Managers::BotsManager::NextBotGliderPrefab();
}

float Bot::botSpeedModification() const {
    return Managers::SettingsManager::settings().botSpeedModification;
}

// All factors multiply, and a missing player counts as 1. With both relative multipliers at 1, a
// base of 1.2 and a bot setting of 0.5 give 0.6, scaled again by kPlayerOnFootFactor while the
// player has no vehicle.
float Bot::GetCurrentDirectionSpeedModification() const {
    const Player* player = CharactersManager::GetPlayer();
    const float f =
        player != nullptr && player->vehicleType == CharacterVehicleType::None ? kPlayerOnFootFactor : 1.f;
    return f * relativeToLevelDistanceMultiplierZ * relativeToPlayerMultiplierZ *
           (Character::GetCurrentDirectionSpeedModification() * botSpeedModification());
}

void Bot::OnReset() {
    // A negative reachLayer means not read yet. Only the first reset reads it, since by a later
    // one Update may have left the object on kOutOfReachLayer.
    if (reachLayer < 0) reachLayer = object().layer();
    object().SetLayer(reachLayer);
    Character::OnReset();
    StopBotTweens();
    relativeToLevelDistanceMultiplierZ = 1.f;
    relativeToPlayerMultiplierZ = 1.f;
}

void Bot::Play() {
    Character::Play();
    StartBotTween();
}

void Bot::Update() {
    Character::Update();
    if (!isCreated()) return;
    UpdateTrackingY();
    const Player* player = CharactersManager::GetPlayer();
    if (!isAlive || player == nullptr) return;
    // Only a racer in the race drops back out of reach; a finished or landed bot stays in it.
    if (isFinished || !Managers::StatesManager::IsGlobalStateGame()) return;
    // Tested anew each frame, so a bot that catches up gets its layer back. If the distance were
    // 10 and the player at z 100, a bot at 90 would be in reach and one at 89 not.
    const bool inReach = GetPositionZ() >= player->GetPositionZ() - kColliderBehindDistance;
    object().SetLayer(inReach ? reachLayer : kOutOfReachLayer);
}

void Bot::UpdateHeightLimit() {
    Character::UpdateHeightLimit();
    if (isFinished || !isAlive) return;
    const glm::vec3 position = transform().position();
    const std::optional<float> floor = Managers::GenerationManager::TrackFloorAt(position.z);
    if (!floor || position.y >= *floor + distanceAboveGround) return;
    transform().SetPosition({position.x, *floor + distanceAboveGround, position.z});
    // Downward speed is dropped along with the lift, or the bot would keep sinking into the limit;
    // upward speed is kept. With floor 2 and clearance 1, a bot at 2.5 falling at -4 ends at 3
    // with speed 0.
    movement().currentVelocityY = std::max(movement().currentVelocityY, 0.f);
}

void Bot::OnInteractionWithCharacter(Character& other) {
    if (dynamic_cast<Player*>(&other) == nullptr) return;
    StopBotTweens();
    DisableCollider();
    // Set before Lose because Losed::OnEnter chooses its event by this reason.
    deathReason = CharacterDeathReason::Collision;
    Lose();
}

void Bot::SetSkinIndex(int index) {
    skinIndex = index;
    ApplySkinMaterial(object(), std::string(kSkinMaterialPrefix) + std::to_string(index));
}

void Bot::StartBotTween() {
    StopBotTweens();
    fallSequence = Sequence({Delay(kLoopStepMin, kLoopStepMax), Tweener::Finish([this] { FlyStep(); })});
}

void Bot::FlyStep() {
    fallSequence = {};
    if (isFinished) return;
    GetCharacterStateMachine().ChangeState<Fly>();
    flySequence = Sequence({Delay(kLoopStepMin, kLoopStepMax), Tweener::Finish([this] { FallStep(); })});
}

void Bot::FallStep() {
    // Cleared first because StartBotTween calls StopBotTweens, which would otherwise destroy the
    // sequence whose callback is still running.
    flySequence = {};
    if (isFinished) return;
    GetCharacterStateMachine().ChangeState<Fall>();
    StartBotTween();
}

void Bot::StopBotTweens() {
    if (fallSequence.IsValid()) DestroySequence(fallSequence, false);
    if (flySequence.IsValid()) DestroySequence(flySequence, false);
    fallSequence = {};
    flySequence = {};
}

void Bot::UpdateTrackingY() {
    const Player* player = CharactersManager::GetPlayer();
    if (player == nullptr) return;
    // Above 1 when the player is more than kTrackingHeight higher, below 1 otherwise. A height of
    // 5 and slope of 0.1 with the player 10 above give 1.5 before clamping, and the wait for
    // FallStep then runs 1.5 times as fast.
    const float m =
        std::clamp(1.f + (player->GetPositionY() - GetPositionY() - kTrackingHeight) * kTrackingSlope,
                   kTrackingMin, kTrackingMax);
    relativeToPlayerMultiplierY = m;
    if (flySequence.IsActive()) flySequence.SetTimeScale(m);
}

void Bot::Finished::OnEnter(State* previousState) {
    Character::Finished::OnEnter(previousState);
    auto& bot = static_cast<Bot&>(*host);
    bot.StopTextures();
    bot.StopBotTweens();
}

void Bot::Losed::OnEnter(State* previousState) {
    Character::Losed::OnEnter(previousState);
    auto& bot = static_cast<Bot&>(*host);
    bot.StopBotTweens();
    // Other death reasons raise no event here.
    if (bot.deathReason == CharacterDeathReason::Weapon)
        Events::BotDiedFromWeapon.Call();
    else if (bot.deathReason == CharacterDeathReason::Collision)
        Events::BotDiedFromCollision.Call();
}

}  // namespace Tavrin::Application::Entities
