#pragma once

#include <string_view>
#include <vector>

#include "engine/data/field_table.h"

namespace Tavrin::Managers {

// A cycle of timed presents: each waits its own time after the previous one was received, then
// PresentBecameAvailable is raised. Progress lives in "present.time" and "present.index".
class PresentManager {
  public:
    static constexpr std::string_view resourcePath = "Settings/settings.present";
    static constexpr std::string_view timeStorageKey = "present.time";
    static constexpr std::string_view indexStorageKey = "present.index";

    struct Value {
        int time = 0;  // seconds to wait
        int currency = 0;
        static const engine::data::FieldTable<Value>& Fields();
    };
    struct Data {
        std::vector<Value> values;
        static const engine::data::FieldTable<Data>& Fields();
    };
    enum class State { None = 0, Waiting = 1, Available = 2 };

    // Loads the cycle, starts or resumes it and subscribes on first use. Without presents
    // (missing or empty configuration) the timer stays None.
    static void EnsureInitialized();

    // Evaluates the state now and keeps it.
    static State GetState();
    static bool IsPresentAvailable() { return GetState() == State::Available; }
    // The second (local clock) at which the current present falls due.
    static int GetTime();
    static int GetIndex();
    static const Data& GetData();
    // First launch: starts the wait now at present 0. Otherwise resumes the stored present.
    static void Reset();
    // The next present (wrapping after the last), its wait starting now.
    static void Update();
    // Stores the index and a wait begun `time` seconds ago, and saves.
    static void Save(int time);
};

}  // namespace Tavrin::Managers
