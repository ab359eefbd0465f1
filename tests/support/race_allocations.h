#pragma once

// Allocations of a race's frames, told apart by what the frame did: a frame that saved the progress
// or appended an analytics line (the race's start and end) writes a file (and allocates), a frame a
// bot joined the race in must not allocate once the pools are warm. Begin at LevelStarted,
// CloseFrame at every LateUpdate and at LevelFinished, End after. WriteStacks after Begin writes
// the call stack of every allocation in a frame that wrote nothing to stderr.

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/native/desktop_publisher_sdk.h"
#include "framework/managers/storage_manager.h"
#include "game/racers/managers/characters_manager.h"
#include "support/allocation_counter.h"

namespace tavrin::test {

struct RaceAllocations {
    bool racing = false;
    std::size_t allocations = 0;       // in frames that wrote nothing
    std::size_t saveAllocations = 0;   // in frames that wrote a file
    std::size_t spawnAllocations = 0;  // in frames a racer joined in, writes aside
    int allocatingFrames = 0;          // writes aside
    int saveFrames = 0;
    int spawnFrames = 0;

    void Begin() {
        *this = RaceAllocations{};
        racing = true;
        Mark();
    }
    void WriteStacks(bool on) {
        writeStacks_ = on;
        KeepAllocationStacks(on);
    }
    // The frame so far; the next one starts here.
    void CloseFrame() {
        if (!racing) return;
        const std::size_t made = AllocationCount() - frameStartAllocations_;
        if (Writes() != frameStartWrites_) {
            ++saveFrames;
            saveAllocations += made;
            if (writeStacks_) DropAllocationStacks();
        } else {
            if (made > 0) ++allocatingFrames;
            if (writeStacks_ && made > 0) {
                std::fprintf(stderr, "a race frame allocated %zu times:\n", made);
                std::fflush(stderr);
                WriteAllocationStacks(2);
            }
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
        if (writeStacks_) WriteStacks(false);
    }

  private:
    static std::uint64_t Writes() {
        return Tavrin::Managers::StorageManager::saveCount() + engine::native::DesktopSdk().appendCount();
    }
    static std::size_t Racers() {
        return Tavrin::Application::Managers::CharactersManager::GetAllCharacters().size();
    }
    void Mark() {
        frameStartAllocations_ = AllocationCount();
        frameStartWrites_ = Writes();
        frameStartRacers_ = Racers();
    }

    std::size_t frameStartAllocations_ = 0;
    std::uint64_t frameStartWrites_ = 0;
    std::size_t frameStartRacers_ = 0;
    bool writeStacks_ = false;
};

}  // namespace tavrin::test
