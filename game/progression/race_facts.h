#pragma once

namespace Tavrin::Application::Progression {

// What progression needs to know about the race it cannot ask the racers for, since the racers
// sit above it. The racers' start-up fills these in; unset, each answers as if no race ran.
struct RaceFacts {
    // 1-based race position of the player; 0 without a player.
    int (*playerRacePosition)() = nullptr;
    // The player's position along the track (z); 0 without a player.
    float (*playerTrackPosition)() = nullptr;
    // What the player's coins are multiplied by at the finish (the drum times the score upgrade);
    // 1 without a player.
    float (*playerCurrencyMultiplier)() = nullptr;
};

void SetRaceFacts(const RaceFacts& facts);
int PlayerRacePosition();
float PlayerTrackPosition();
float PlayerCurrencyMultiplier();

}  // namespace Tavrin::Application::Progression
