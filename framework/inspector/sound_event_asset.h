#pragma once

#include <cstddef>
#include <vector>

#include "engine/data/field_table.h"
#include "framework/inspector/event_asset.h"
#include "framework/services/audio/reference.h"

namespace Tavrin::Inspector {

// Plays one of its references whenever one of its events is raised.
struct SoundEventNode : BaseEventNode {
    std::vector<Audio::Reference> references;

    // Tries the references in a random order, each at most once, until one sounds: a reference
    // whose chance fails or that has no clip lets the next one try. Allocates nothing once its
    // asset has subscribed it.
    void Trigger();
    // Room for the order of tries, made up front so the first trigger in a race allocates nothing.
    void ReserveTries() { untried_.reserve(references.size()); }

    static const engine::data::FieldTable<SoundEventNode>& Fields();

  private:
    std::vector<std::size_t> untried_;
};

// "Tavrin.Inspector.SoundEventAsset": sounds bound to named events, without code.
class SoundEventAsset : public EventAsset {
  public:
    std::vector<SoundEventNode> nodes;

    void Subscribe() override;

    static const engine::data::FieldTable<SoundEventAsset>& Fields();
};

}  // namespace Tavrin::Inspector
