/*
 * Loads libcurl at run time and hands out a table of its functions. The first call of Curl runs
 * Open, which opens the library, looks up the entry points and starts libcurl; the outcome, good
 * or bad, is then kept and later calls answer from it. A failure is therefore not retried while
 * the process runs.
 */
#include "engine/native/detail/curl_library.h"

#include <dlfcn.h>

#include <optional>

namespace engine::native::detail {
namespace {

// The library's ABI name, unchanged since 2006.
constexpr const char* kLibrary = "libcurl.so.4";

struct Opened {
    std::optional<CurlLibrary> library;
    std::string error;
};

template <class Fn>
bool Find(void* handle, const char* name, Fn& slot, std::string& error) {
    // The slot's own type picks the cast, so each pointer gets the signature that curl's header
    // declares for it.
    slot = reinterpret_cast<Fn>(dlsym(handle, name));
    if (slot == nullptr) error = std::string(kLibrary) + " has no " + name;
    return slot != nullptr;
}

Opened Open() {
    Opened opened;
    // Never closed: requests may run until the process ends.
    void* handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        opened.error = reason != nullptr ? reason : std::string("cannot open ") + kLibrary;
        return opened;
    }
    CurlLibrary c{};
    std::string& e = opened.error;
    decltype(&curl_global_init) globalInit = nullptr;
    // The chain stops at the first missing symbol, so the error names that one and the library
    // stays empty.
    if (!Find(handle, "curl_global_init", globalInit, e) || !Find(handle, "curl_easy_init", c.easyInit, e) ||
        !Find(handle, "curl_easy_setopt", c.easySetopt, e) ||
        !Find(handle, "curl_easy_perform", c.easyPerform, e) ||
        !Find(handle, "curl_easy_getinfo", c.easyGetinfo, e) ||
        !Find(handle, "curl_easy_cleanup", c.easyCleanup, e) ||
        !Find(handle, "curl_easy_strerror", c.easyStrerror, e) || !Find(handle, "curl_url", c.url, e) ||
        !Find(handle, "curl_url_set", c.urlSet, e) || !Find(handle, "curl_url_get", c.urlGet, e) ||
        !Find(handle, "curl_url_cleanup", c.urlCleanup, e) || !Find(handle, "curl_free", c.free, e))
        return opened;
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        e = std::string(kLibrary) + " did not start";
        return opened;
    }
    opened.library = c;
    return opened;
}

}  // namespace

const CurlLibrary* Curl(std::string* why) {
    // A local static is initialized once even when several request threads arrive together: the
    // others wait until Open has returned.
    static const Opened opened = Open();
    if (!opened.library && why != nullptr) *why = opened.error;
    return opened.library ? &*opened.library : nullptr;
}

}  // namespace engine::native::detail
