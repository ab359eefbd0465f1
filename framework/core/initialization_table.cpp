/*
 * Collects the classes that take part in start-up and returns them in a separately supplied order.
 * Registrations and the order live in two static lists and may arrive in either sequence: SetOrder
 * checks the types already registered, and Register checks later ones against the order. Collect
 * sorts a copy, and Clear, handed to the reset registry, empties both lists.
 */
#include "framework/core/initialization_table.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/assert.h"
#include "framework/core/reset_registry.h"

namespace Tavrin::Directors {
namespace {

// Created on first use, so static initializers elsewhere can register types.
std::vector<InitializationType>& RegisteredTypes() {
    static std::vector<InitializationType> registered;
    return registered;
}

std::vector<std::string>& WalkOrder() {
    static std::vector<std::string> order;
    return order;
}

bool Listed(std::string_view name) {
    const auto& order = WalkOrder();
    return std::find(order.begin(), order.end(), name) != order.end();
}

void AssertListed(const std::string& name) {
    ENGINE_ASSERT(Listed(name),
                  "class " + name + " is registered for start-up but not in the start-up order");
}

}  // namespace

std::string_view InitializationType::bareName() const {
    std::string_view name = qualifiedName;
    // "SkinUnlockManager<T>" keeps its own dots-free name; nested classes keep the last part.
    auto dot = name.rfind('.');
    // "A.B.C" gives "C". The result is a view into qualifiedName and must not outlive it.
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

void InitializationTable::SetOrder(std::span<const std::string_view> order) {
    std::vector<std::string>& walkOrder = WalkOrder();
    walkOrder.clear();
    for (std::string_view name : order) {
        ENGINE_ASSERT(!Listed(name), "class " + std::string(name) + " is listed twice in the start-up order");
        walkOrder.emplace_back(name);
    }
    for (const InitializationType& type : RegisteredTypes()) AssertListed(type.qualifiedName);
    ResetRegistry::Register("Tavrin.Directors.InitializationTable", &InitializationTable::Clear);
}

void InitializationTable::Register(InitializationType type) {
    // An empty order means none has been set yet; SetOrder checks this type later.
    if (!WalkOrder().empty()) AssertListed(type.qualifiedName);
    auto& registered = RegisteredTypes();
    ENGINE_ASSERT(
        std::none_of(registered.begin(), registered.end(),
                     [&](const InitializationType& t) { return t.qualifiedName == type.qualifiedName; }),
        "class " + type.qualifiedName + " is registered twice for start-up");
    ResetRegistry::Register("Tavrin.Directors.InitializationTable", &InitializationTable::Clear);
    registered.push_back(std::move(type));
}

std::vector<InitializationType> InitializationTable::Collect() {
    std::vector<InitializationType> result = RegisteredTypes();
    // With nothing registered, a missing order is not an error.
    if (result.empty()) return result;
    const auto& order = WalkOrder();
    ENGINE_ASSERT(!order.empty(),
                  "classes are registered for start-up but no start-up order was handed down");
    std::unordered_map<std::string_view, std::size_t> rank;
    for (std::size_t i = 0; i < order.size(); ++i) rank.emplace(order[i], i);
    std::stable_sort(result.begin(), result.end(),
                     [&](const InitializationType& a, const InitializationType& b) {
                         // With the order A, B, C and registrations C, A, the ranks are 2 and 0,
                         // so the result is A, C. A name without a rank makes at() throw.
                         return rank.at(a.qualifiedName) < rank.at(b.qualifiedName);
                     });
    return result;
}

void InitializationTable::Clear() {
    RegisteredTypes().clear();
    WalkOrder().clear();
}

}  // namespace Tavrin::Directors
