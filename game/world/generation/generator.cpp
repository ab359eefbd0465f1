/*
 * Lays the controller's current block at its cursor and keeps a list of the live ones, oldest
 * first. Clear() drops blocks that fell far enough behind the anchor, and Reset() drops all.
 * Changes to the list raise its version, which is how subclasses know that results worked out from
 * it are stale.
 */
#include "game/world/generation/generator.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "game/world/generation/controller.h"
#include "game/world/generation/generation_anchor.h"
#include "serializer/poolable_block.h"
#include "serializer/serialized_block_data.h"

namespace Tavrin::Application::Generation {

Generator::Generator(Controller& controller) : BaseGenerator(controller) {
    // More than the blocks that fit in the laying and clearing distances, so the race never grows it.
    elements_.reserve(128);
}

void Generator::Generate() {
    currentData_ = &controller().GetCurrentBlockData();
    current_ = BlockRef(Serialization::PoolableBlock::Create(controller().GetCurrentGenerationPosition(),
                                                             controller().GetCurrentGenerationRotation(),
                                                             *currentData_));
    spdlog::info("Block laid: {} at z {:.1f}", currentData_->path(),
                 controller().GetCurrentGenerationPosition().z);
    // Last, because overrides read the current block and its data set above.
    StoreCurrentElement();
}

Serialization::PoolableBlock* Generator::currentElement() const {
    return current_.Get();
}

void Generator::StoreCurrentElement() {
    Keep({current_, currentData_, {}});
}

bool Generator::IsNeedClearElement(const Serialization::PoolableBlock& block) const {
    // With a cleaning distance of 100, a block at z 200 of length 50 is cleared once the anchor is
    // past 350.
    return controller().GetCleaningDistance() <
           GenerationAnchor::z() - block.transform().position().z - block.size().z;
}

void Generator::Clear() {
    // The predicate disposes as it goes, which works because it runs once per element. The
    // survivors keep their laying order.
    const auto end = std::remove_if(elements_.begin(), elements_.end(), [this](const Element& e) {
        const Serialization::PoolableBlock* block = e.block.Get();
        if (block == nullptr) return true;  // no longer this generator's to dispose
        if (!IsNeedClearElement(*block)) return false;
        Dispose(e);
        return true;
    });
    // Leaving the version alone when nothing was removed keeps cached lookups valid.
    if (end == elements_.end()) return;
    elements_.erase(end, elements_.end());
    ++elementsVersion_;
}

void Generator::Reset() {
    for (const Element& e : elements_) Dispose(e);
    elements_.clear();
    ++elementsVersion_;
    // Lets go of the last laid block, so currentElement() gives null until the next lay.
    current_ = nullptr;
}

void Generator::Dispose(const Element& element) {
    Serialization::PoolableBlock* block = element.block.Get();
    if (block == nullptr) return;
    spdlog::info("Block disposed: {} at z {:.1f}", element.data->path(), block->transform().position().z);
    block->Dispose();
}

}  // namespace Tavrin::Application::Generation
