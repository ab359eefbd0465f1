#pragma once

// Allocations of a race's frames, told apart by what the frame did: a frame that saved the progress
// writes a file (and allocates), a frame a bot joined the race in must not allocate once the pools
// are warm. Begin at LevelStarted, CloseFrame at every LateUpdate and at LevelFinished, End after.

#include <cstddef>
#include <cstdint>

#include "framework/managers/storage_manager.h"
#include "game/racers/managers/characters_manager.h"
#include "support/allocation_counter.h"

namespace tavrin::test {

struct RaceAllocations {
    bool racing = false;
    std::size_t allocations = 0;       // in frames that saved nothing
    std::size_t saveAllocations = 0;   // in frames that saved
    std::size_t spawnAllocations = 0;  // in frames a racer joined in, saves aside
    int allocatingFrames = 0;          // saves aside
    int saveFrames = 0;
    int spawnFrames = 0;

    void Begin() {
        *this = RaceAllocations{};
        racing = true;
        Mark();
    }
    // The frame so far; the next one starts here.
    void CloseFrame() {
        if (!racing) return;
        const std::size_t made = AllocationCount() - frameStartAllocations_;
        if (Tavrin::Managers::StorageManager::saveCount() != frameStartSaves_) {
            ++saveFrames;
            saveAllocations += made;
        } else {
            if (made > 0) ++allocatingFrames;
            allocations += made;
            if (Racers() > frameStartRacers_) {
                ++spawnFrames;
                spawnAllocations += made;
            }
        }
        Mark();
    }
    void End() {
        CloseFrame();
        racing = false;
    }

  private:
    static std::size_t Racers() {
        return Tavrin::Application::Managers::CharactersManager::GetAllCharacters().size();
    }
    void Mark() {
        frameStartAllocations_ = AllocationCount();
        frameStartSaves_ = Tavrin::Managers::StorageManager::saveCount();
        frameStartRacers_ = Racers();
    }

    std::size_t frameStartAllocations_ = 0;
    std::uint64_t frameStartSaves_ = 0;
    std::size_t frameStartRacers_ = 0;
};

}  // namespace tavrin::test
