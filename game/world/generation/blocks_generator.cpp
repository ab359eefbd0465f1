/*
 * Adds to the plain generator what the race asks of level blocks: each laid block is measured and
 * kept with its zone and far end, and its marker may shift the cursor for what follows. The floor,
 * ceiling and closest block queries all go through GetClosestElement(), which caches its last
 * answer until the z range or the element list changes. A separate counter yields the drum
 * multipliers.
 */
#include "game/world/generation/blocks_generator.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "engine/core/transform.h"
#include "framework/core/exception.h"
#include "game/world/generation/controller.h"
#include "serializer/markers/custom_block_generation.h"
#include "serializer/poolable_block.h"
#include "serializer/serialized_block_data.h"

namespace Tavrin::Application::Generation {

namespace {

constexpr std::array<int, 1> multipliersValues{1};

}  // namespace

void BlocksGenerator::Generate() {
    // The base lays the block and stores it through StoreCurrentElement() below. The markers come
    // after, so their shift moves the next block, not this one; if storing throws, they are
    // skipped and the cursor gets no shift.
    Generator::Generate();
    ProceedCustomMarkers();
}

void BlocksGenerator::StoreCurrentElement() {
    Serialization::PoolableBlock& block = *currentElement();
    engine::Transform* root = block.root();
    engine::Transform* zone = root ? ActiveZone::Find(*root) : nullptr;
    try {
        if (!zone) throw Exception(std::string(ActiveZone::kMissingMessage));
        const ZoneBounds bounds = ActiveZone::Measure(*root, *zone);
        // Bounds stay in the block's frame, while the end is turned into world z: a zone reaching
        // 40 in a block at z 200 ends at 240.
        Keep({BlockRef(block), currentData_, bounds, bounds.max().z + block.transform().position().z});
    } catch (const Exception& e) {
        // Not kept, nothing would ever dispose it.
        block.Dispose();
        // Rethrown with the block's path for the controller's loop, which logs it and moves on to
        // the next block.
        throw Exception(std::string(e.what()) + " Block: " + currentData_->path());
    }
}

void BlocksGenerator::ProceedCustomMarkers() {
    ProceedCustomBlockGenerationMarker();
}

void BlocksGenerator::ProceedCustomBlockGenerationMarker() {
    engine::Transform* root = currentElement()->root();
    if (!root) return;
    if (const auto* marker = root->object().GetComponentInChildren<Serialization::CustomBlockGeneration>())
        controller().UpdateGenerationPosition(marker->position);
}

void BlocksGenerator::Reset() {
    Generator::Reset();
    // The index alone is enough: the next UpdateMultiplier() overwrites the old multiplier with
    // the table's first value.
    currentMultiplierIndex_ = 0;
}

const Generator::Element* BlocksGenerator::GetClosestElement(float z) const {
    if (elements().empty()) return nullptr;
    // Every racer asks several times a step, mostly within the same block: the answer holds for
    // every z up to its end and beyond the end just before it.
    if (closest_.version != elementsVersion() || !(z > closest_.after && z <= closest_.upTo))
        closest_ = FindClosest(z);
    return &elements()[closest_.index];
}

// Returns the element together with the range of z that gives the same answer. With ends 100, 200
// and 300, z 150 finds the block ending at 200, valid for z above 100 and up to 200.
BlocksGenerator::Closest BlocksGenerator::FindClosest(float z) const {
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const std::vector<Element>& all = elements();
    // The smallest end at or beyond z, the later laid of equal ones; when every block ends before
    // z, the last laid.
    std::size_t found = all.size();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (z <= all[i].end && (found == all.size() || !(all[found].end < all[i].end))) found = i;
    // Starts as the answer for a z past every end: the last laid element, valid from the largest
    // end to infinity. Needs at least one element, which GetClosestElement() checks first.
    Closest closest{elementsVersion(), all.size() - 1, -kInfinity, kInfinity};
    if (found == all.size()) {
        for (const Element& e : all) closest.after = std::max(closest.after, e.end);
        return closest;
    }
    closest.index = found;
    closest.upTo = all[found].end;
    // The nearest smaller end bounds the range from below; with none, it stays open down to minus
    // infinity.
    for (const Element& e : all)
        if (e.end < closest.upTo) closest.after = std::max(closest.after, e.end);
    return closest;
}

Serialization::PoolableBlock* BlocksGenerator::GetClosestBlock(float z) const {
    const Element* e = GetClosestElement(z);
    return e ? e->block.Get() : nullptr;
}

std::optional<ZoneBounds> BlocksGenerator::GetClosestBlockBounds(float z) const {
    const Element* e = GetClosestElement(z);
    if (!e) return std::nullopt;
    return e->bounds;
}

std::optional<float> BlocksGenerator::GetLiveStart() const {
    if (elements().empty()) return std::nullopt;
    // Elements are appended as they are laid and Clear() keeps their order, so the front is the
    // oldest.
    const Element& oldest = elements().front();
    return oldest.bounds.min().z + oldest.block->transform().position().z;
}

std::optional<float> BlocksGenerator::GetClosestBlockActiveMin(float z) const {
    const Element* e = GetClosestElement(z);
    if (!e) return std::nullopt;
    return e->bounds.min().y + e->block->transform().position().y;
}

std::optional<float> BlocksGenerator::GetClosestBlockActiveMax(float z) const {
    const Element* e = GetClosestElement(z);
    if (!e) return std::nullopt;
    return e->bounds.max().y + e->block->transform().position().y;
}

// Table values come first, then steps on top of the last one: 1, 1.1, 1.2 and so on.
void BlocksGenerator::UpdateMultiplier() {
    if (currentMultiplierIndex_ < static_cast<int>(multipliersValues.size()))
        currentMultiplier_ =
            static_cast<float>(multipliersValues[static_cast<std::size_t>(currentMultiplierIndex_)]);
    else
        currentMultiplier_ += multiplierStep;
    ++currentMultiplierIndex_;
}

}  // namespace Tavrin::Application::Generation
