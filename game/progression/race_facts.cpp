/*
 * Keeps one process-wide set of callbacks about the race; each getter tests its pointer on every
 * call and otherwise answers 0 or, for the multiplier, a neutral 1.
 */
#include "game/progression/race_facts.h"

namespace Tavrin::Application::Progression {

namespace {
RaceFacts& Facts() {
    static RaceFacts facts;
    return facts;
}
}  // namespace

// Replaces the whole set, so a field left null returns to its default answer.
void SetRaceFacts(const RaceFacts& facts) {
    Facts() = facts;
}

int PlayerRacePosition() {
    return Facts().playerRacePosition ? Facts().playerRacePosition() : 0;
}

float PlayerTrackPosition() {
    return Facts().playerTrackPosition ? Facts().playerTrackPosition() : 0.f;
}

float PlayerCurrencyMultiplier() {
    return Facts().playerCurrencyMultiplier ? Facts().playerCurrencyMultiplier() : 1.f;
}

}  // namespace Tavrin::Application::Progression
