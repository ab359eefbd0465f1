#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "game/world/generation/base_generator.h"

namespace Tavrin::Serialization {
class SerializedBlockData;
}

namespace Tavrin::Application::Generation {

// A cursor walking along +z: while it is less than the generation distance ahead of the anchor,
// its generators lay the current block there and it advances by the block's length.
class Controller {
  public:
    using BlockPtr = std::shared_ptr<Serialization::SerializedBlockData>;
    // Passes one Generate call may make; the next one fails.
    static constexpr int kMaxGenerationPasses = 101;

    virtual ~Controller() = default;
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // Lays blocks while IsCanGenerate(); a block that fails to lay is logged once and skipped. Fails
    // after too many passes in one call, keeping what was laid, so the next call continues from there.
    virtual void Generate();
    virtual const std::vector<BlockPtr>& GetBlocksData() const = 0;
    virtual float GetGenerationDistance() const = 0;
    virtual float GetCleaningDistance() const = 0;
    virtual bool IsCanGenerate() const;
    virtual bool IsGenerationFinished() const { return false; }
    // Cursor and block count to zero (the rotation stays), every generator reset.
    virtual void Reset();
    // Disposes what fell behind.
    void Clear();
    // The block the cursor lays next.
    virtual const Serialization::SerializedBlockData& GetCurrentBlockData() const = 0;

    const glm::vec3& GetCurrentGenerationPosition() const { return position_; }
    const glm::vec3& GetCurrentGenerationRotation() const { return rotation_; }
    void UpdateGenerationPosition(const glm::vec3& offset) { position_ += offset; }
    void UpdateGenerationRotation(const glm::vec3& offset) { rotation_ += offset; }
    int currentBlockIndex() const { return currentBlockIndex_; }

    void AddGenerator(std::unique_ptr<BaseGenerator> generator);
    void RemoveGenerator(const BaseGenerator& generator);
    const std::vector<std::unique_ptr<BaseGenerator>>& generators() const { return generators_; }

  protected:
    Controller() = default;

  private:
    glm::vec3 position_{0.f};
    glm::vec3 rotation_{0.f};
    int currentBlockIndex_ = 0;
    std::vector<std::unique_ptr<BaseGenerator>> generators_;
};

}  // namespace Tavrin::Application::Generation
