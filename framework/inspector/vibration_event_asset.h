#pragma once

#include <span>
#include <vector>

#include "engine/data/field_table.h"
#include "framework/inspector/event_asset.h"
#include "framework/services/vibration.h"

namespace Tavrin {

// Styles read by name in assets ("Light") as well as by number.
inline constexpr engine::data::EnumName<Vibration::Style> kVibrationStyleNames[] = {
    {"Light", Vibration::Style::Light},
    {"Medium", Vibration::Style::Medium},
    {"Heavy", Vibration::Style::Heavy},
};
constexpr std::span<const engine::data::EnumName<Vibration::Style>> EnumNames(Vibration::Style) {
    return kVibrationStyleNames;
}

}  // namespace Tavrin

namespace Tavrin::Inspector {

// Vibrates in its style whenever one of its events is raised (while the vibration switch is on).
struct VibrationNode : BaseEventNode {
    Vibration::Style style = Vibration::Style::Light;

    void Trigger() const { Vibration::Vibrate(style); }

    static const engine::data::FieldTable<VibrationNode>& Fields();
};

// "Tavrin.Inspector.VibrationEventAsset": vibrations bound to named events.
class VibrationEventAsset : public EventAsset {
  public:
    std::vector<VibrationNode> nodes;

    void Subscribe() override;

    static const engine::data::FieldTable<VibrationEventAsset>& Fields();
};

}  // namespace Tavrin::Inspector
