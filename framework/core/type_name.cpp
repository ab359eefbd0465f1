/*
 * Turns run-time type information into readable names, falling back to the raw name when
 * demangling fails.
 */
#include "framework/core/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tavrin {

namespace {

std::string Demangled(const char* mangled) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so free must release it.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace

std::string TypeName(const std::type_info& type) {
    return Demangled(type.name());
}

std::string TypeName(std::type_index type) {
    return Demangled(type.name());
}

std::string BareTypeName(const std::type_info& type) {
    // StripScopes returns a view into the temporary name, so it is copied before that name is
    // destroyed.
    return std::string(Detail::StripScopes(TypeName(type)));
}

}  // namespace Tavrin
