/*
 * Reads the build record from a text resource once and keeps the result in shared facade state.
 * Both accessors go through EnsureInitialized(), so callers need no set-up call. An absent or
 * malformed record leaves the optional empty, which info() passes on and GetInfo() turns into an
 * exception.
 */
#include "framework/services/build.h"

#include <spdlog/spdlog.h>

#include "engine/data/data.h"
#include "framework/core/exception.h"
#include "framework/resources/resource_text.h"
#include "framework/services/facade_state.h"

namespace Tavrin {
namespace {

struct BuildState {
    std::optional<Build::Info> info;
    bool read = false;
};

BuildState& Current() {
    return Detail::FacadeState<BuildState>::Get("Tavrin.Build");
}

}  // namespace

const engine::data::FieldTable<Build::Info>& Build::Info::Fields() {
    static const engine::data::FieldTable<Info> table{{"id", &Info::id},
                                                      {"number", &Info::number},
                                                      {"version", &Info::version},
                                                      {"commit", &Info::commit},
                                                      {"branch", &Info::branch}};
    return table;
}

void Build::EnsureInitialized() {
    BuildState& current = Current();
    if (current.read) return;
    // Set before the read, so an absent or malformed text is not tried again, nor its error logged
    // again, until a reset makes the state afresh.
    current.read = true;
    const std::optional<std::string> text = ResourceText::Read(resourcePath);
    if (!text) return;
    try {
        current.info = engine::data::FromYaml<Info>(*text, resourcePath);
    } catch (const std::exception& e) {
        spdlog::error("Build record <b>{}</b> is unreadable: {}", resourcePath, e.what());
    }
}

const std::optional<Build::Info>& Build::info() {
    EnsureInitialized();
    return Current().info;
}

const Build::Info& Build::GetInfo() {
    if (!info())
        throw Exception("Build info is only available when you build with Tavrin Continues Integration.");
    // Refers into the shared state, so the reference should not be kept across a reset.
    return *Current().info;
}

}  // namespace Tavrin
