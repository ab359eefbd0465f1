#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Tavrin {

// Text resources the services read at start-up ("Settings/build", "Settings/settings.rewards").
class ResourceText {
  public:
    using Reader = std::function<std::optional<std::string>(std::string_view path)>;

    // The text at a resource path: from the reader when one is set, else from the main asset
    // store. Nothing when there is no such resource (or no store).
    static std::optional<std::string> Read(std::string_view path);
    // An empty reader restores the main asset store.
    static void SetReader(Reader reader);
};

}  // namespace Tavrin
