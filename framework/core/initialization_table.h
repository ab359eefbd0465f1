#pragma once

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

// The walk's order is the order in which the classes are declared across the layers: framework
// facades, framework managers, serializer managers, game managers, then the two event-asset
// subscribers. Layers register the classes they have; the walk covers what is registered, in that
// fixed order, so handler order never depends on registration order.
class InitializationTable {
  public:
    // Every class the walk can visit, in walk order.
    static const std::vector<std::string_view>& DeclarationOrder();
    // Adds a class; a name outside DeclarationOrder or registered twice is a programming error.
    static void Register(InitializationType type);
    // The registered classes in walk order.
    static std::vector<InitializationType> Collect();
    static void ClearForTests();
};

}  // namespace Tavrin::Directors
