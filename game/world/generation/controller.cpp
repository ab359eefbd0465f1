#include "game/world/generation/controller.h"

#include <algorithm>

#include "framework/core/exception.h"
#include "game/world/generation/generation_anchor.h"
#include "serializer/serialized_block_data.h"

namespace Tavrin::Application::Generation {

void Controller::Generate() {
    int passes = 0;
    while (IsCanGenerate()) {
        for (const auto& generator : generators_) generator->Generate();
        position_.z += GetCurrentBlockData().size.z;
        ++currentBlockIndex_;
        if (++passes > kMaxGenerationPasses) throw Exception("Exceeded allowed generation attempts count.");
    }
}

bool Controller::IsCanGenerate() const {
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
