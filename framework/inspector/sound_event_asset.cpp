/*
 * Connects each node of a sound asset to its events; a raised event then makes the node try its
 * references until Sound::Play accepts one.
 */
#include "framework/inspector/sound_event_asset.h"

#include "engine/core/random.h"
#include "framework/services/audio/reference.h"
#include "framework/services/sound.h"

namespace Tavrin::Inspector {

const engine::data::FieldTable<SoundEventNode>& SoundEventNode::Fields() {
    static const engine::data::FieldTable<SoundEventNode> table{
        {"events", &SoundEventNode::events},
        {"references", &SoundEventNode::references},
    };
    return table;
}

void SoundEventNode::Trigger() {
    untried_.resize(references.size());
    for (std::size_t i = 0; i < untried_.size(); ++i) untried_[i] = i;
    for (std::size_t left = untried_.size(); left > 0; --left) {
        // Only the first left entries are still untried. With three references and pick 0, index 0
        // is tried and entry 2 moves into its place, so the next draw is between 2 and 1.
        const auto pick = static_cast<std::size_t>(Audio::SoundRandom().Range(0, static_cast<int>(left)));
        const std::size_t index = untried_[pick];
        untried_[pick] = untried_[left - 1];
        if (Sound::Play(references[index], false)) return;
    }
}

const engine::data::FieldTable<SoundEventAsset>& SoundEventAsset::Fields() {
    static const engine::data::FieldTable<SoundEventAsset> table{{"nodes", &SoundEventAsset::nodes}};
    return table;
}

void SoundEventAsset::Subscribe() {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The trigger keeps this address, so nodes must not grow or shrink while subscribed.
        SoundEventNode* node = &nodes[i];
        node->ReserveTries();
        node->SubscribeTrigger([node] { node->Trigger(); }, Where(i));
    }
}

}  // namespace Tavrin::Inspector
