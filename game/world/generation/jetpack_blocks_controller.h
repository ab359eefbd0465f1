#pragma once

#include "game/world/generation/blocks_controller.h"

namespace Tavrin::Application::Generation {

// Once the level's last block is laid, continues from the level's end with the location's finish
// blocks, cycling them for as long as the anchor advances.
class JetpackBlocksController : public Controller {
  public:
    static constexpr float generationDistance = 400.f;
    static constexpr float cleaningDistance = 100.f;

    explicit JetpackBlocksController(const BlocksController& main);

    void Generate() override;
    const std::vector<BlockPtr>& GetBlocksData() const override;
    float GetGenerationDistance() const override { return generationDistance; }
    float GetCleaningDistance() const override { return cleaningDistance; }
    bool IsCanGenerate() const override;
    void Reset() override;
    const Serialization::SerializedBlockData& GetCurrentBlockData() const override;

  private:
    const BlocksController& main_;
    bool isGenerationParametersSaved_ = false;
};

}  // namespace Tavrin::Application::Generation
