#pragma once

#include "game/world/entities/generation_element.h"

namespace Tavrin::Application::Entities {

class NewRecordFlag;

// The root marker of a laid level block.
class Block : public GenerationElement {};

// The first block of a level, where the racers line up.
class BlockStart : public Block {};

// A block of the location's finish, laid after the level's last block.
class BlockFinish : public Block {};

// A finish block the jetpack lands on: it keeps an inactive new-record flag to raise.
class BlockStage : public BlockFinish {
  public:
    // Creates the flag and moves it along the track to the player's z.
    void ShowNewRecordFlag(const Entity& player);

    NewRecordFlag* newRecordFlag = nullptr;
};

}  // namespace Tavrin::Application::Entities
