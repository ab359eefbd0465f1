/*
 * Ties the preference store's saving to the session's folder lock and to the on-screen notice. The
 * constructor installs a gate, which can answer a save with a reason to refuse it, and an observer
 * that shows the error of a save that failed; the destructor takes both away.
 */
#include "app/save_guard.h"

#include <unistd.h>

#include <spdlog/spdlog.h>

#include "app/save_notice.h"
#include "engine/prefs/folder_lock.h"
#include "engine/prefs/prefs_store.h"
#include "framework/core/events.h"

namespace app {

SaveGuard::SaveGuard(const std::filesystem::path& folder, const engine::prefs::FolderLock* lock,
                     const std::string& noLockReason)
    : notice_(SaveNotice::Create()) {
    using engine::prefs::PrefsStore;
    if (lock == nullptr) {
        const std::string reason = "the data folder cannot be locked (" + noLockReason + ")";
        spdlog::error("Saving is off: {}; the game plays on and saves no progress", reason);
        PrefsStore::SetSaveGate([reason](const std::filesystem::path&) { return std::optional(reason); });
        notice_.Show(reason);
    } else {
        // The lock is kept as a bare pointer and asked at each save, so it must outlive this
        // guard.
        PrefsStore::SetSaveGate([lock](const std::filesystem::path&) { return lock->Lost(); });
        // Caught now rather than at the end of the first race.
        if (::access(folder.c_str(), W_OK) != 0) {
            const std::string reason = "the data folder " + folder.string() + " cannot be written";
            spdlog::error("Saving will fail: {}; the game plays on", reason);
            notice_.Show(reason);
        }
    }
    PrefsStore::SetSaveObserver([this](const engine::prefs::SaveResult& result) {
        if (!result) notice_.Show(result.error);
    });
    // Said again once the loading screen is gone, where the player looks.
    if (notice_.shown())
        started_ =
            Tavrin::Events::ApplicationStarted.Add([this, said = notice_.reason()] { notice_.Show(said); });
}

SaveGuard::~SaveGuard() {
    // Set only when the notice was already up during construction.
    if (started_) Tavrin::Events::ApplicationStarted -= started_;
    // The observer holds this, so it must not stay installed once the guard is gone.
    engine::prefs::PrefsStore::SetSaveGate(nullptr);
    engine::prefs::PrefsStore::SetSaveObserver(nullptr);
}

}  // namespace app
