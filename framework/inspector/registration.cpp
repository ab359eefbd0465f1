/*
 * Makes the two event asset classes known to DataAssets under their full names and enters their
 * subscribers in the initialization table.
 */
#include "framework/inspector/registration.h"

#include "framework/core/data_asset.h"
#include "framework/core/initialization_table.h"
#include "framework/inspector/audio_event_asset_subscriber.h"
#include "framework/inspector/sound_event_asset.h"
#include "framework/inspector/vibration_event_asset.h"
#include "framework/inspector/vibration_event_asset_subscriber.h"

namespace Tavrin::Inspector {

void RegisterInspectorStartup() {
    DataAssets::Register<SoundEventAsset>("Tavrin.Inspector.SoundEventAsset");
    DataAssets::Register<VibrationEventAsset>("Tavrin.Inspector.VibrationEventAsset");

    using Directors::InitializationTable;
    // The table receives the function's address, not a call, so assets are loaded only when the
    // entry runs, after both classes above are registered.
    InitializationTable::Register(
        {"Tavrin.Inspector.AudioEventAssetSubscriber", &AudioEventAssetSubscriber::EnsureInitialized});
    InitializationTable::Register({"Tavrin.Inspector.VibrationEventAssetSubscriber",
                                   &VibrationEventAssetSubscriber::EnsureInitialized});
}

}  // namespace Tavrin::Inspector
