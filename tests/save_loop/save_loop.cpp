// Saves progress through the game's storage manager in a loop until it is killed: the test that
// kills it checks what each kill left on disk. No game start-up, no threads, no GL, no audio.
#include <unistd.h>

#include <cstdio>

#include "framework/managers/storage_manager.h"
#include "save_loop/save_record.h"

int main(int argc, char** argv) {
    using Tavrin::Managers::StorageManager;
    namespace record = tavrin::test::save_loop;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    StorageManager::SetFolder(argv[1]);
    int level = StorageManager::GetInt(record::kLevel);
    // The store is open: tell the test that saves begin now.
    if (::write(STDOUT_FILENO, "r", 1) != 1) return 3;
    for (;;) {
        ++level;
        StorageManager::SetInt(record::kLevel, level);
        StorageManager::SetInt(record::kCoins, record::CoinsAt(level));
        StorageManager::SetString(record::kProof, record::ProofAt(level));
        if (!StorageManager::Save()) return 4;
        // One byte per complete save; once the test stops reading, the pipe fills and this blocks
        // until the kill, which is as good as saving on.
        if (::write(STDOUT_FILENO, "s", 1) != 1) return 3;
    }
}
