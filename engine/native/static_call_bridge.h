#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/native/value.h"

// The bridge to the phone's Java side: a static method called by class name and method name.
// Results that arrive later come back as native messages (native_message.h).
namespace engine::native {

// ---- Bridge -------------------------------------------------------------------------------
class StaticCallBridge {
  public:
    virtual ~StaticCallBridge() = default;
    // Calls className.method(args...); the answer is the method's result (monostate for void).
    virtual Value CallStatic(std::string_view className, std::string_view method,
                             std::span<const Value> args) = 0;
};

// The bridge static calls go through; the desktop stand-in until SetBridge is called.
StaticCallBridge& Bridge();
// Installs bridge (not owned, must outlive its use); nullptr restores the desktop stand-in.
void SetBridge(StaticCallBridge* bridge);

// ---- Class handle -------------------------------------------------------------------------
// A Java class by its fully qualified name ("com.tavrin.alert.Alert").
class JavaClass {
  public:
    explicit JavaClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // Calls a static method; arguments convert to Value (text, int, long, bool).
    template <class... A>
    Value CallStatic(std::string_view method, A&&... args) const {
        const Value values[] = {Value(std::forward<A>(args))..., Value()};
        return Bridge().CallStatic(name_, method, std::span<const Value>(values, sizeof...(A)));
    }
    // The same with a list of text arguments (a variable number of product ids).
    Value CallStatic(std::string_view method, const std::vector<std::string>& texts) const;

  private:
    std::string name_;
};

// Reads a result as the caller expects it; a missing or mistyped answer gives the fallback.
bool AsBool(const Value& value, bool fallback = false);
std::int32_t AsInt(const Value& value, std::int32_t fallback = 0);
std::string AsString(const Value& value, std::string fallback = {});

}  // namespace engine::native
