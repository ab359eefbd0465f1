#pragma once

#include <optional>

#include "framework/managers/storage_manager.h"

namespace engine {
class MainLoop;
}

namespace app {

// One write for each thing the player does: what the frame's taps and back key change (coins,
// a claim, an unlocked skin, the missions they move on) reaches the disk in one write when they
// are handled, all of it or none, instead of one write for each part.
class ActionSaves {
  public:
    explicit ActionSaves(engine::MainLoop& loop);
    ActionSaves(const ActionSaves&) = delete;
    ActionSaves& operator=(const ActionSaves&) = delete;

  private:
    std::optional<Tavrin::Managers::StorageManager::Transaction> open_;
};

}  // namespace app
