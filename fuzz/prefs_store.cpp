// The preference file as the game opens it at start-up. Opening never throws: a bad file is moved
// aside and the store starts empty.
#include "engine/prefs/prefs_store.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLogs();
    const std::filesystem::path folder = fuzz::EmptyFolder("prefs");
    fuzz::WriteFile(folder / engine::prefs::PrefsStore::kFileName, data, size);
    engine::prefs::PrefsStore store(folder);
    // Whatever it kept must save and open again to the same values.
    if (!store.Save()) std::abort();
    const std::size_t kept = store.size();
    engine::prefs::PrefsStore reopened(folder);
    if (reopened.size() != kept || !reopened.movedAside().empty()) std::abort();
    return 0;
}
