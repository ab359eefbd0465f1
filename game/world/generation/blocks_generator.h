#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "game/world/generation/generator.h"

namespace Tavrin::Application::Generation {

// Lays the level's blocks, keeps each live block's active zone for the floor and ceiling queries,
// and hands out the drum multipliers of the race.
class BlocksGenerator : public Generator {
  public:
    static constexpr float multiplierStep = 0.1f;

    using Generator::Generator;

    void Generate() override;
    void Reset() override;

    // The closest live block's floor / ceiling (world y); none when no level block is live.
    std::optional<float> GetClosestBlockActiveMin(float z) const;
    std::optional<float> GetClosestBlockActiveMax(float z) const;
    // The live block with the smallest end at or beyond z (ties: the later laid); when every block
    // ends before z, the last laid.
    Serialization::PoolableBlock* GetClosestBlock(float z) const;
    // Its zone in its own frame.
    std::optional<ZoneBounds> GetClosestBlockBounds(float z) const;
    const Element* GetClosestElement(float z) const;
    // Where the oldest live block's zone begins (world z): the track behind it has been cleared.
    // None when no level block is live.
    std::optional<float> GetLiveStart() const;

    // Called by each drum as it is created: 1.0 for the first after a reset, then 0.1 more each.
    void UpdateMultiplier();
    float GetCurrentMultiplier() const { return currentMultiplier_; }

  protected:
    void StoreCurrentElement() override;

    // The markers of the block just laid: the generation marker's shift of the cursor.
    virtual void ProceedCustomMarkers();
    // Cursor += position of the first CustomBlockGeneration on an active object of the block
    // (depth-first), before the controller adds the block's length.
    virtual void ProceedCustomBlockGenerationMarker();

  private:
    // The closest element for every z in (after, upTo], while the elements are those of `version`.
    struct Closest {
        std::uint64_t version = ~std::uint64_t{0};
        std::size_t index = 0;
        float after = 0.f, upTo = 0.f;
    };
    Closest FindClosest(float z) const;

    mutable Closest closest_;
    int currentMultiplierIndex_ = 0;
    float currentMultiplier_ = 0.f;
};

}  // namespace Tavrin::Application::Generation
