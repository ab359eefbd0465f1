// A data-asset file (settings, levels, locations, packs, schemes, ...) as the asset store loads
// it: "type" names the class, the other keys its fields. Built once per format; TAVRIN_FUZZ_FILE
// names the input's file.
#include "framework/core/data_asset.h"
#include "game_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RegisterGame();
    fuzz::LoadInput<Tavrin::DataAsset>(TAVRIN_FUZZ_FILE, data, size, Tavrin::DataAssets::RegisterLoader);
    return 0;
}
