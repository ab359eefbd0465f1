#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Directors {

// One class the start-up walk visits: its one-time initializer and the binding of its state
// handlers. Either may be empty (nested records and enums are visited and counted like the rest).
struct InitializationType {
    std::string qualifiedName;  // "Tavrin.Managers.StorageManager"
    void (*initialize)() = nullptr;
    void (*bindHandlers)() = nullptr;

    // The class's own name: the last dotted part ("Dependency" for "...DependenciesManager.Dependency").
    std::string_view bareName() const;
};

// Layers register the classes they have; the app hands down the walk's order, every class the walk
// can visit in the order it visits them. The walk covers what is registered, in that order, so
// handler order never depends on registration order. Registrations and the order may come in
// either sequence: a name the order lacks fails as soon as both are known.
class InitializationTable {
  public:
    // Replaces the walk's order. A name listed twice, or a registered class it lacks, is a
    // programming error.
    static void SetOrder(std::span<const std::string_view> order);
    // Adds a class; a name registered twice, or outside an order already handed down, is a
    // programming error.
    static void Register(InitializationType type);
    // The registered classes in walk order; registrations without an order are a programming error.
    static std::vector<InitializationType> Collect();
    // Forgets the registrations and the order.
    static void Clear();
};

}  // namespace Tavrin::Directors
