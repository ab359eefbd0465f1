#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/entities/ref.h"
#include "game/world/generation/active_zone.h"
#include "game/world/generation/base_generator.h"

namespace Tavrin::Serialization {
class PoolableBlock;
class SerializedBlockData;
}  // namespace Tavrin::Serialization

namespace Tavrin::Application::Generation {

// Lays the controller's current block as a pooled block and keeps the live ones in laying order.
// Blocks are held by their hand-out: one its pool took back (and handed out again) is someone
// else's, and is neither measured nor disposed from here.
class Generator : public BaseGenerator {
  public:
    using BlockRef = Tavrin::Entities::Ref<Serialization::PoolableBlock>;
    struct Element {
        BlockRef block;
        const Serialization::SerializedBlockData* data = nullptr;
        ZoneBounds bounds;  // block frame; kept only by the level blocks' generator
        float end = 0.f;    // world z of the zone's far end as laid: blocks stay where they are laid
    };

    explicit Generator(Controller& controller);

    void Generate() override;
    void Clear() override;
    void Reset() override;

    Serialization::PoolableBlock* currentElement() const;
    const std::vector<Element>& elements() const { return elements_; }
    // Counts the changes to elements(): whatever was worked out from the list holds while it stays.
    std::uint64_t elementsVersion() const { return elementsVersion_; }

  protected:
    // Records the block just laid.
    virtual void StoreCurrentElement();
    // Its far end is more than the cleaning distance behind the anchor.
    virtual bool IsNeedClearElement(const Serialization::PoolableBlock& block) const;
    void Keep(const Element& element) {
        elements_.push_back(element);
        ++elementsVersion_;
    }

    const Serialization::SerializedBlockData* currentData_ = nullptr;

  private:
    void Dispose(const Element& element);

    BlockRef current_;
    std::vector<Element> elements_;
    std::uint64_t elementsVersion_ = 0;
};

}  // namespace Tavrin::Application::Generation
