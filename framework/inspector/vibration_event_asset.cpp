/*
 * Connects each node of a vibration asset to its events, so that raising one vibrates in the
 * node's style.
 */
#include "framework/inspector/vibration_event_asset.h"

namespace Tavrin::Inspector {

const engine::data::FieldTable<VibrationNode>& VibrationNode::Fields() {
    static const engine::data::FieldTable<VibrationNode> table{
        {"events", &VibrationNode::events},
        {"style", &VibrationNode::style},
    };
    return table;
}

const engine::data::FieldTable<VibrationEventAsset>& VibrationEventAsset::Fields() {
    static const engine::data::FieldTable<VibrationEventAsset> table{{"nodes", &VibrationEventAsset::nodes}};
    return table;
}

void VibrationEventAsset::Subscribe() {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // The lambda captures the element's address, not a copy: resizing nodes after this would
        // leave the trigger with a dangling pointer.
        const VibrationNode* node = &nodes[i];
        node->SubscribeTrigger([node] { node->Trigger(); }, Where(i));
    }
}

}  // namespace Tavrin::Inspector
