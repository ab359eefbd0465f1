#include "game/world/generation/blocks_generator.h"

#include <array>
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

float End(const Generator::Element& e) {
    return e.bounds.max().z + e.block->transform().position().z;
}

}  // namespace

void BlocksGenerator::Generate() {
    Generator::Generate();
    ProceedCustomMarkers();
}

void BlocksGenerator::StoreCurrentElement() {
    Serialization::PoolableBlock& block = *currentElement();
    engine::Transform* root = block.root();
    engine::Transform* zone = root ? ActiveZone::Find(*root) : nullptr;
    try {
        if (!zone) throw Exception(std::string(ActiveZone::kMissingMessage));
        Keep({BlockRef(block), currentData_, ActiveZone::Measure(*root, *zone)});
    } catch (const Exception& e) {
        // Not kept, nothing would ever dispose it.
        block.Dispose();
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
    currentMultiplierIndex_ = 0;
}

const Generator::Element* BlocksGenerator::GetClosestElement(float z) const {
    if (elements().empty()) return nullptr;
    // Each block's end is read once: every read resolves the block.
    const Element* candidate = &elements().front();
    float candidateEnd = End(*candidate);
    for (std::size_t i = 1; i < elements().size(); ++i) {
        const Element& next = elements()[i];
        const float nextEnd = End(next);
        if (z > candidateEnd || (!(z > nextEnd) && !(candidateEnd - z < nextEnd - z))) {
            candidate = &next;
            candidateEnd = nextEnd;
        }
    }
    return candidate;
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

void BlocksGenerator::UpdateMultiplier() {
    if (currentMultiplierIndex_ < static_cast<int>(multipliersValues.size()))
        currentMultiplier_ =
            static_cast<float>(multipliersValues[static_cast<std::size_t>(currentMultiplierIndex_)]);
    else
        currentMultiplier_ += multiplierStep;
    ++currentMultiplierIndex_;
}

}  // namespace Tavrin::Application::Generation
