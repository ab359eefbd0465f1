#include "serializer/references.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <spdlog/spdlog.h>

#include <string>

#include "framework/core/type_name.h"

namespace Tavrin::Serialization {

void LogMissingTarget(const BaseSerializer& record, std::string_view component, std::string_view key,
                      const std::vector<int>& path, const std::type_info& kind) {
    record.missingTargetLogged = true;
    // The object's own name may not be applied yet; its path names it.
    spdlog::warn("Block {}: {} key {} leads along [{}] to an object without a {}; it stays empty",
                 record.root->object().name(), component, key, fmt::join(path, ", "), BareTypeName(kind));
}

}  // namespace Tavrin::Serialization
