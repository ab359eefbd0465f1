/*
 * Walks the cursor through the level's prepared block list: the base's running index picks the
 * block, and laying stops once that index reaches the list's size.
 */
#include "game/world/generation/blocks_controller.h"

#include "game/world/managers/data_manager.h"

namespace Tavrin::Application::Generation {

BlocksController::BlocksController() {
    auto generator = std::make_unique<BlocksGenerator>(*this);
    blocksGenerator_ = generator.get();
    AddGenerator(std::move(generator));
}

const std::vector<Controller::BlockPtr>& BlocksController::GetBlocksData() const {
    return Managers::DataManager::levelBlocksData();
}

bool BlocksController::IsCanGenerate() const {
    return Controller::IsCanGenerate() && !IsGenerationFinished();
}

bool BlocksController::IsGenerationFinished() const {
    return currentBlockIndex() >= static_cast<int>(GetBlocksData().size());
}

// Unchecked index: call it only while IsGenerationFinished() is false, as the base's Generate()
// does by testing IsCanGenerate() before each pass.
const Serialization::SerializedBlockData& BlocksController::GetCurrentBlockData() const {
    return *GetBlocksData()[static_cast<std::size_t>(currentBlockIndex())];
}

}  // namespace Tavrin::Application::Generation
