#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine::assets {

// Reads JSON text as nlohmann::json::parse does, with the same document and the same errors
// (nlohmann::json::exception), but reads the common case itself: assets are mostly long lists of
// numbers, which nlohmann copies through a buffer character by character before converting.
nlohmann::json ParseJsonText(std::string_view text);

// The document when the text is plain JSON that nests no deeper than maxDepth lists and objects:
// strings without \u escapes and numbers that fit their type. Nothing (not an error) for
// anything else, which nlohmann then reads or rejects with its own message.
std::optional<nlohmann::json> TryParseJsonText(std::string_view text, int maxDepth);

}  // namespace engine::assets
