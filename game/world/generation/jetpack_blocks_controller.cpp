/*
 * Waits until the level controller has laid its last block, takes over its cursor once, then lays
 * finish blocks by a running index that the data manager wraps around: with three blocks, index 3
 * gives the first again.
 */
#include "game/world/generation/jetpack_blocks_controller.h"

#include "game/world/generation/generator.h"
#include "game/world/managers/data_manager.h"

namespace Tavrin::Application::Generation {

JetpackBlocksController::JetpackBlocksController(const BlocksController& main) : main_(main) {
    AddGenerator(std::make_unique<Generator>(*this));
}

void JetpackBlocksController::Generate() {
    if (main_.IsGenerationFinished() && !isGenerationParametersSaved_) {
        isGenerationParametersSaved_ = true;
        // The update adds to a cursor that Reset() left at zero, so it may run only once per
        // reset; a second time would add the level's end again.
        UpdateGenerationPosition(main_.GetCurrentGenerationPosition());
        UpdateGenerationRotation(main_.GetCurrentGenerationRotation());
    }
    Controller::Generate();
}

const std::vector<Controller::BlockPtr>& JetpackBlocksController::GetBlocksData() const {
    static const std::vector<BlockPtr> none;
    return none;
}

bool JetpackBlocksController::IsCanGenerate() const {
    return Controller::IsCanGenerate() && main_.IsGenerationFinished();
}

void JetpackBlocksController::Reset() {
    Controller::Reset();
    isGenerationParametersSaved_ = false;
}

const Serialization::SerializedBlockData& JetpackBlocksController::GetCurrentBlockData() const {
    return Managers::DataManager::GetJetpackBlock(currentBlockIndex());
}

}  // namespace Tavrin::Application::Generation
