/*
 * Reports a mine's blow, adds a second event when the racer is the player, then plays any
 * explosion detached.
 */
#include "game/world/entities/mine.h"

#include "game/events.h"
#include "game/world/entities/particles.h"
#include "game/world/entities/race_link.h"

namespace Tavrin::Application::Entities {

void Mine::OnBlow(Character& character) {
    Events::MineBlow.Call(this);
    if (Race::AsPlayer(character)) Events::MineBlowFromPlayer.Call(this);
    if (explosion) explosion->Play(true);
}

}  // namespace Tavrin::Application::Entities
