/*
 * Routes static calls to the installed bridge or, when there is none, to the desktop one, and
 * reads the typed answers. The choice is made anew at each call, so SetBridge affects the next
 * call of existing JavaClass handles too.
 */
#include "engine/native/static_call_bridge.h"

#include <fmt/format.h>

#include "engine/native/desktop_bridge.h"

namespace engine::native {
namespace {

// Returns a reference to the pointer itself, so SetBridge can assign through it.
StaticCallBridge*& Installed() {
    static StaticCallBridge* bridge = nullptr;
    return bridge;
}

}  // namespace

// Writes a value so that its type stays visible: an int 5 gives 5, a long 5 gives 5L and the text
// 5 gives "5" in quotes.
std::string Describe(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "void"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t l) const { return std::to_string(l) + "L"; }
        std::string operator()(const std::string& s) const { return fmt::format("\"{}\"", s); }
    };
    return std::visit(Visitor{}, value);
}

DesktopBridge& DesktopJava() {
    static DesktopBridge desktop;
    return desktop;
}

StaticCallBridge& Bridge() {
    return Installed() != nullptr ? *Installed() : DesktopJava();
}

void SetBridge(StaticCallBridge* bridge) {
    Installed() = bridge;
}

Value JavaClass::CallStatic(std::string_view method, const std::vector<std::string>& texts) const {
    std::vector<Value> values(texts.begin(), texts.end());
    return Bridge().CallStatic(name_, method, values);
}

bool AsBool(const Value& value, bool fallback) {
    const auto* b = std::get_if<bool>(&value);
    return b ? *b : fallback;
}

// The type must match exactly: a long or a bool is not converted but gives the fallback.
std::int32_t AsInt(const Value& value, std::int32_t fallback) {
    const auto* i = std::get_if<std::int32_t>(&value);
    return i ? *i : fallback;
}

std::string AsString(const Value& value, std::string fallback) {
    const auto* s = std::get_if<std::string>(&value);
    return s ? *s : std::move(fallback);
}

}  // namespace engine::native
