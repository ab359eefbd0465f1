/*
 * Enters the service facades, the present and rewards managers and two scene hooks into the
 * start-up tables. Nothing is initialized here: only names and function addresses are handed over,
 * to be called later.
 */
#include "framework/services/registration.h"

#include "engine/core/load_phases.h"
#include "framework/core/initialization_table.h"
#include "framework/managers/present_manager.h"
#include "framework/managers/rewards_manager.h"
#include "framework/services/ad.h"
#include "framework/services/advertising.h"
#include "framework/services/analytics.h"
#include "framework/services/build.h"
#include "framework/services/develop.h"
#include "framework/services/dialogs.h"
#include "framework/services/gyroscope.h"
#include "framework/services/music.h"
#include "framework/services/native_message_receiver.h"
#include "framework/services/purchases.h"
#include "framework/services/services.h"
#include "framework/services/share.h"
#include "framework/services/sound.h"
#include "framework/services/vibration.h"

namespace Tavrin {

void RegisterServiceStartup() {
    using Directors::InitializationTable;
    // The order of these calls is the order in which the entries are handed to the table, so a new
    // facade placed among them shifts those after it. Purchases, for one, subscribes to
    // ApplicationLoaded in its initializer, so the walk has to reach it before that event, or the
    // product validation it hangs on the event does not run.
    InitializationTable::Register({"Tavrin.Ad", &Ad::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Banner", &Banner::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Incentivized", &Incentivized::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Interstitial", &Interstitial::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Promotion", &Promotion::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Square", &Square::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Alert", &Alert::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Analytics", &Analytics::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Build", &Build::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Develop", &Develop::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Gyroscope", &Gyroscope::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Music", &Music::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Notifications", &Notifications::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Purchases", &Purchases::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Services", &Services::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Share", &Share::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Sound", &Sound::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Vibration", &Vibration::EnsureInitialized});
    // Goes to the load phases and not to the table, because the receiver needs a scene object to
    // sit on.
    NativeMessageReceiver::RegisterLoadPhase();

    using Managers::PresentManager;
    using Managers::RewardsManager;
    InitializationTable::Register({"Tavrin.Managers.PresentManager", &PresentManager::EnsureInitialized});
    // These entries carry a name and no initializer, such as
    // "Tavrin.Managers.PresentManager.Value". The std::string is needed because two C strings
    // cannot be joined with +.
    for (const char* nested : {"Value", "Data", "State"})
        InitializationTable::Register({std::string("Tavrin.Managers.PresentManager.") + nested});
    InitializationTable::Register({"Tavrin.Managers.RewardsManager", &RewardsManager::EnsureInitialized});
    for (const char* nested : {"StepValue", "RewardsData", "RewardsDataContainer", "State"})
        InitializationTable::Register({std::string("Tavrin.Managers.RewardsManager.") + nested});
    // RewardsManager is thus entered twice under one name: its initializer in the table above and
    // this separate hook in the phase after the first scene.
    engine::LoadPhases::Register(engine::LoadPhase::AfterFirstScene, "Tavrin.Managers.RewardsManager",
                                 &RewardsManager::DirectorRuntimeTypeLoadMethod);
}

}  // namespace Tavrin
