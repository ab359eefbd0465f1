#pragma once

#include "game/world/generation/blocks_generator.h"
#include "game/world/generation/controller.h"

namespace Tavrin::Application::Generation {

// Lays the current level's prepared blocks once each, in order.
class BlocksController : public Controller {
  public:
    static constexpr float generationDistance = 400.f;
    static constexpr float cleaningDistance = 100.f;

    BlocksController();

    const std::vector<BlockPtr>& GetBlocksData() const override;
    float GetGenerationDistance() const override { return generationDistance; }
    float GetCleaningDistance() const override { return cleaningDistance; }
    bool IsCanGenerate() const override;
    // Every level block has been laid since the last reset.
    bool IsGenerationFinished() const override;
    const Serialization::SerializedBlockData& GetCurrentBlockData() const override;

    BlocksGenerator& GetBlocksGenerator() const { return *blocksGenerator_; }

  private:
    BlocksGenerator* blocksGenerator_ = nullptr;
};

}  // namespace Tavrin::Application::Generation
