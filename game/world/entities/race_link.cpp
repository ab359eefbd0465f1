/*
 * Keeps two tables of function pointers through which world objects reach the race and the chest
 * keys, without the world depending on either. The setters copy in a whole table, and each Race
 * function looks up its pointer at the moment of the call. An unset pointer gives a neutral
 * answer: null, zero, false, an empty optional or no action.
 */
#include "game/world/entities/race_link.h"

namespace Tavrin::Application::Entities {

namespace {
// Built on first use, so a call made during static initialisation still finds a valid, empty
// table.
RaceLink& Link() {
    static RaceLink link;
    return link;
}
KeysLink& Keys() {
    static KeysLink link;
    return link;
}
}  // namespace

// Replaces the whole table, so a pointer left null in the new one also clears the earlier one.
void SetRaceLink(const RaceLink& link) {
    Link() = link;
}

void SetKeysLink(const KeysLink& link) {
    Keys() = link;
}

const RaceLink& GetRaceLink() {
    return Link();
}

const KeysLink& GetKeysLink() {
    return Keys();
}

namespace Race {

std::optional<RaceLink::PlayerView> PlayerView() {
    return Link().player ? Link().player() : std::nullopt;
}

Player* AsPlayer(Character& racer) {
    return Link().asPlayer ? Link().asPlayer(racer) : nullptr;
}

void SetCharacterMultiplier(Character& racer, float multiplier) {
    if (Link().setCharacterMultiplier) Link().setCharacterMultiplier(racer, multiplier);
}

float PlayerProgress() {
    return Link().playerProgress ? Link().playerProgress() : 0.f;
}

float NextDrumMultiplier() {
    return Link().nextDrumMultiplier ? Link().nextDrumMultiplier() : 0.f;
}

void ChangeTimeScale(float time, float value) {
    if (Link().changeTimeScale) Link().changeTimeScale(time, value);
}

engine::Transform* KeyCounterParent() {
    return Link().keyCounterParent ? Link().keyCounterParent() : nullptr;
}

Character* AsRacer(Element& element) {
    return Link().asRacer ? Link().asRacer(element) : nullptr;
}

bool IsCurrentLevelKeyCollected() {
    return Keys().isCurrentLevelKeyCollected && Keys().isCurrentLevelKeyCollected();
}

void AddKeys(int count) {
    if (Keys().addKeys) Keys().addKeys(count);
}

}  // namespace Race

}  // namespace Tavrin::Application::Entities
