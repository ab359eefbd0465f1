// A stored block (a JSON data asset of the block class) loaded through the store and prepared as
// at level start, which parses every component's stored values.
#include "framework/core/data_asset.h"
#include "game_support.h"
#include "serializer/serialized_block_data.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::RegisterGame();
    fuzz::OpenScene();
    auto block = std::dynamic_pointer_cast<Tavrin::Serialization::SerializedBlockData>(
        fuzz::LoadInput<Tavrin::DataAsset>("Data/Blocks/input.json", data, size,
                                           Tavrin::DataAssets::RegisterLoader));
    if (!block) return 0;
    try {
        block->Initialize();
    } catch (const Tavrin::Exception&) {
    }
    return 0;
}
