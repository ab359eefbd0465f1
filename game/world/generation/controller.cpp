/*
 * Runs the laying loop shared by the track's controllers. Each pass lets every generator lay at
 * the cursor, then moves the cursor by the block's length and counts the block, until the
 * subclass's conditions or the distance ahead of the anchor stop it.
 */
#include "game/world/generation/controller.h"

#include <algorithm>
#include <exception>

#include <spdlog/spdlog.h>

#include "framework/core/exception.h"
#include "game/world/generation/generation_anchor.h"
#include "serializer/serialized_block_data.h"

namespace Tavrin::Application::Generation {

void Controller::Generate() {
    int passes = 0;
    while (IsCanGenerate()) {
        // A block that fails to lay is reported once and skipped: retrying it every frame would log
        // every frame and never get past it.
        for (const auto& generator : generators_) {
            try {
                generator->Generate();
            } catch (const std::exception& e) {
                spdlog::error("Block {} at z {:.1f} could not be laid and is skipped: {}", currentBlockIndex_,
                              position_.z, e.what());
            }
        }
        // Outside the try, so a failed block still takes up its length and the loop gets past it.
        position_.z += GetCurrentBlockData().size.z;
        ++currentBlockIndex_;
        // Thrown after the cursor and index have moved, so the next call starts with a new block.
        if (++passes > kMaxGenerationPasses) throw Exception("Exceeded allowed generation attempts count.");
    }
}

bool Controller::IsCanGenerate() const {
    // With the anchor at 50 and a distance of 400, laying goes on while the cursor is below 450.
    return position_.z < GenerationAnchor::z() + GetGenerationDistance();
}

void Controller::Reset() {
    position_ = glm::vec3(0.f);
    currentBlockIndex_ = 0;
    for (const auto& generator : generators_) generator->Reset();
}

void Controller::Clear() {
    for (const auto& generator : generators_) generator->Clear();
}

void Controller::AddGenerator(std::unique_ptr<BaseGenerator> generator) {
    generators_.push_back(std::move(generator));
}

void Controller::RemoveGenerator(const BaseGenerator& generator) {
    std::erase_if(generators_, [&](const auto& g) { return g.get() == &generator; });
}

}  // namespace Tavrin::Application::Generation
