#include "engine/core/keep_loaded.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#endif

namespace engine {

void KeepLoadedLibrariesUntilExit() {
#if defined(__SANITIZE_ADDRESS__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name == nullptr || info->dlpi_name[0] == '\0') return 0;
            // NOLOAD takes another reference to what is already there; NODELETE keeps it past the
            // last dlclose. The extra reference itself is dropped at once.
            if (void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE))
                dlclose(handle);
            return 0;
        },
        nullptr);
#endif
}

}  // namespace engine
