/*
 * Connects the economy code to the rest of the program at start-up. It gives the race world two
 * functions for the level key, registers the coin flight as a template component, and enters the
 * managers and their related types in the initialization table. Managers are handed over as
 * function addresses, so this function starts none of them itself.
 */
#include "game/progression/economy/startup.h"

#include "framework/core/initialization_table.h"
#include "framework/templates/component_types.h"
#include "game/progression/economy/chest_manager.h"
#include "game/progression/economy/counter_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/progression/economy/keys_manager.h"
#include "game/progression/economy/particles_currency.h"
#include "game/progression/economy/records_manager.h"
#include "game/progression/economy/upgrades_manager.h"
#include "game/world/entities/race_link.h"

namespace Tavrin::Application::Progression {

void RegisterEconomyStartup() {
    using Directors::InitializationTable;
    // The level's key on the track asks whether it was taken and hands its chest key over here.
    Entities::SetKeysLink({.isCurrentLevelKeyCollected = &Managers::KeysManager::IsCurrentLevelKeyCollected,
                           .addKeys = &Managers::ChestManager::AddKeys});
    // The coin flight's template names it; the template loader gives it its pool.
    Templates::ComponentTypes::Register<Entities::ParticlesCurrency, Tavrin::Entities::Node>(
        "Tavrin.Application.Entities.ParticlesCurrency");
    // The one entry here with a second function: BindHandlers is passed separately from the
    // initializer.
    InitializationTable::Register({"Tavrin.Application.Managers.ChestManager",
                                   &Managers::ChestManager::EnsureInitialized,
                                   &Managers::ChestManager::BindHandlers});
    // Entries with a name alone have no function to run; they only put the type in the table.
    InitializationTable::Register({"Tavrin.Application.Managers.ChestManager.ChestType"});
    InitializationTable::Register({"Tavrin.Application.Managers.ChestManager.ChestInfo"});
    InitializationTable::Register({"Tavrin.Application.Managers.ChestManager.ChestData"});
    InitializationTable::Register({"Tavrin.Application.Managers.ChestManager.ChestDataContainer"});
    InitializationTable::Register(
        {"Tavrin.Application.Managers.CounterManager", &Managers::CounterManager::EnsureInitialized});
    InitializationTable::Register(
        {"Tavrin.Application.Managers.CurrencyManager", &Managers::CurrencyManager::EnsureInitialized});
    // KeysManager also starts on its first query, but its KeyCollected subscription comes with the
    // start. Without this entry, a key collected before any query would go unrecorded.
    InitializationTable::Register(
        {"Tavrin.Application.Managers.KeysManager", &Managers::KeysManager::EnsureInitialized});
    // Starting it here has the best distance loaded and the Reset subscription in place before the
    // first result is checked.
    InitializationTable::Register(
        {"Tavrin.Application.Managers.RecordsManager", &Managers::RecordsManager::EnsureInitialized});
    // The upgrade classes are visited like the rest; only the manager has an initializer.
    InitializationTable::Register({"Tavrin.Application.Managers.BaseUpgrade"});
    InitializationTable::Register({"Tavrin.Application.Managers.BoostUpgrade"});
    InitializationTable::Register({"Tavrin.Application.Managers.ScoreUpgrade"});
    InitializationTable::Register({"Tavrin.Application.Managers.SpeedUpgrade"});
    // This initializer goes through StartOnceLoaded, unlike the key and record managers, which use
    // Start. GetUpgrade and Save call it too, so an early reader does not depend on this entry.
    InitializationTable::Register(
        {"Tavrin.Application.Managers.UpgradesManager", &Managers::UpgradesManager::EnsureInitialized});
}

}  // namespace Tavrin::Application::Progression
