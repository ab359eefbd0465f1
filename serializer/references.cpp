#include "serializer/references.h"

#include <cxxabi.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace Tavrin::Serialization {

namespace {

// "Tavrin::Entities::Text" -> "Text".
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    if (const std::size_t colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

}  // namespace

void LogMissingTarget(const BaseSerializer& record, std::string_view component, std::string_view key,
                      const std::vector<int>& path, const std::type_info& kind) {
    record.missingTargetLogged = true;
    // The object's own name may not be applied yet; its path names it.
    spdlog::warn("Block {}: {} key {} leads along [{}] to an object without a {}; it stays empty",
                 record.root->object().name(), component, key, fmt::join(path, ", "), ShortTypeName(kind));
}

}  // namespace Tavrin::Serialization
