/*
 * Keeps one list of hooks per phase, created on first use so that registering works even during
 * static initialisation. Register appends to a list, Run walks it in that order, and RunAll takes
 * the phases by rising enum value. A hook that throws ends the run, so later hooks and phases are
 * not reached.
 */
#include "engine/core/load_phases.h"

#include <spdlog/spdlog.h>
#include <array>

namespace engine {
namespace {
std::array<std::vector<LoadPhases::Hook>, kLoadPhaseCount>& Tables() {
    static std::array<std::vector<LoadPhases::Hook>, kLoadPhaseCount> tables;
    return tables;
}
}  // namespace

const char* ToString(LoadPhase phase) {
    switch (phase) {
        case LoadPhase::Earliest:
            return "earliest";
        case LoadPhase::AfterCodeLoaded:
            return "after code loaded";
        case LoadPhase::BeforeFirstScene:
            return "before first scene";
        case LoadPhase::AfterFirstScene:
            return "after first scene";
    }
    return "?";
}

void LoadPhases::Register(LoadPhase phase, std::string name, std::function<void()> run) {
    Tables()[static_cast<int>(phase)].push_back(Hook{std::move(name), std::move(run)});
}

const std::vector<LoadPhases::Hook>& LoadPhases::Hooks(LoadPhase phase) {
    return Tables()[static_cast<int>(phase)];
}

void LoadPhases::Run(LoadPhase phase) {
    // This walks the live list, so a hook must not register into its own phase or call Clear.
    for (const Hook& hook : Hooks(phase)) {
        try {
            hook.run();
        } catch (const std::exception& e) {
            spdlog::error("start-up hook <b>{}</b> ({}) failed: {}", hook.name, ToString(phase), e.what());
            throw;
        }
    }
}

void LoadPhases::RunAll() {
    for (int i = 0; i < kLoadPhaseCount; ++i) Run(static_cast<LoadPhase>(i));
}

void LoadPhases::Clear() {
    for (auto& t : Tables()) t.clear();
}

}  // namespace engine
