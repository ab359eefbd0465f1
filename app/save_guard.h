#pragma once

#include <filesystem>
#include <string>

#include "framework/core/handler.h"

namespace engine::prefs {
class FolderLock;
}

namespace app {

class SaveNotice;

// For the life of a session, every save asks it first: a session without the lock on its data
// folder (the folder cannot be made, opened or locked) plays on and saves nothing, and one whose
// locked folder was removed or replaced stops saving there. A save refused or failed puts the
// notice on screen, and so does a start unable to save.
class SaveGuard {
  public:
    // lock: the session's, or nullptr with noLockReason saying why there is none.
    SaveGuard(const std::filesystem::path& folder, const engine::prefs::FolderLock* lock,
              const std::string& noLockReason);
    SaveGuard(const SaveGuard&) = delete;
    SaveGuard& operator=(const SaveGuard&) = delete;
    ~SaveGuard();

    SaveNotice& notice() { return notice_; }

  private:
    SaveNotice& notice_;
    Tavrin::Handler<> started_;
};

}  // namespace app
