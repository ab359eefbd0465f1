/*
 * Runs the ring's pulse as two looping sequences, glow and swell, under one shared name, by which
 * a racer's touch stops them.
 */
#include "game/world/entities/boosts/boost_air.h"

#include "engine/tween/ease.h"
#include "game/world/entities/decor/material_property_block_helper.h"

namespace Tavrin::Application::Entities {

namespace {
constexpr float kPulseWait = 0.5f;
constexpr float kPulseRise = 0.05f;
constexpr float kPulseFall = 0.3f;
}  // namespace

void BoostAir::OnEnable() {
    Boost::OnEnable();
    if (!mpBlock) mpBlock = GetComponent<MaterialPropertyBlockHelper>();
    using engine::tween::Ease;
    // One loop takes 0.5 + 0.05 + 0.3 = 0.85 seconds; the swell below uses the same times, which
    // keeps the two in step.
    Sequence({Name(pulseTweenName), Delay(kPulseWait),
              Value(kPulseRise, 0.f, kPulseAlpha, [this](float a) { SetGlow(a); }).SetEase(Ease::InOutSine),
              Value(kPulseFall, kPulseAlpha, 0.f, [this](float a) { SetGlow(a); }).SetEase(Ease::InOutSine),
              Loops()});
    Sequence({Name(pulseTweenName), Delay(kPulseWait),
              ScaleBy(kPulseRise, kPulseScale).SetEase(Ease::InOutSine),
              ScaleBy(kPulseFall, -kPulseScale).SetEase(Ease::InOutSine), Loops()});
}

void BoostAir::OnInteractionWithCharacter(Character& character) {
    Boost::OnInteractionWithCharacter(character);
    StopTween(pulseTweenName, false);
}

void BoostAir::SetGlow(float alpha) {
    if (!mpBlock) return;
    // The colour is already in the 0 to 255 range, so only alpha is scaled: the peak of 0.8
    // becomes 204.
    mpBlock->SetColor(glm::u8vec4(glm::vec3(kPulseColor), static_cast<std::uint8_t>(alpha * 255.f)),
                      MaterialPropertyBlockHelper::ColorTypes::Final);
}

}  // namespace Tavrin::Application::Entities
