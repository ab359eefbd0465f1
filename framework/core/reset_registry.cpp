#include "framework/core/reset_registry.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/assert.h"

namespace Tavrin {

namespace {

struct Entry {
    std::string_view name;
    ResetRegistry::Reset reset;
};

// Built on first use, so a registration from any static initializer finds it.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

bool resetting = false;

}  // namespace

void ResetRegistry::Register(std::string_view name, Reset reset) {
    ENGINE_ASSERT(reset != nullptr, "a manager registered no reset");
    ENGINE_ASSERT(!resetting, "a manager was started while the managers were being reset");
    if (IsRegistered(reset)) return;
    Entries().push_back({name, reset});
}

bool ResetRegistry::IsRegistered(Reset reset) {
    const std::vector<Entry>& entries = Entries();
    return std::any_of(entries.begin(), entries.end(), [reset](const Entry& e) { return e.reset == reset; });
}

void ResetRegistry::ResetAll() {
    ENGINE_ASSERT(!resetting, "ResetAll called from a reset");
    // Taken out first: a manager started again from here on registers anew.
    const std::vector<Entry> entries = std::move(Entries());
    Entries().clear();
    resetting = true;
    struct Done {
        ~Done() { resetting = false; }
    } done;
    // A failing reset must not leave the others' state behind: all run, the first failure is rethrown.
    std::exception_ptr failure;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        try {
            it->reset();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}

std::vector<std::string_view> ResetRegistry::Names() {
    std::vector<std::string_view> names;
    for (const Entry& e : Entries()) names.push_back(e.name);
    return names;
}

}  // namespace Tavrin
