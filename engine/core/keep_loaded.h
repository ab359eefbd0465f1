#pragma once

namespace engine {

// In sanitizer builds, keeps every shared library loaded now in memory until the process exits.
// The GL driver, SDL's video back-ends and the sound back-ends are loaded and unloaded behind our
// back; memory they leak is then reported at exit as from an "unknown module", which no
// suppression can name. Kept loaded, their leaks carry the library's name and the suppressions
// file (tests/sanitizers/lsan.supp) can skip exactly those. Does nothing in other builds.
void KeepLoadedLibrariesUntilExit();

}  // namespace engine
