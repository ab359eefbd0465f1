/*
 * Splits the text of an asset path into a container and an optional sub-asset name, refusing with
 * an AssetError what the path rules forbid. Parse and ParseFolder deal with empty text themselves,
 * because the segment check they share reads the first character. Apart from a folder's trailing
 * '/', accepted text is kept as written, so it can serve directly as a lookup key.
 */
#include "engine/assets/asset_path.h"

#include "engine/assets/asset_error.h"

namespace engine::assets {
namespace {

// Every rule that keeps a path inside the asset folder; the reason names what was wrong.
void CheckSegments(std::string_view full, std::string_view path) {
    if (path.find('\\') != std::string_view::npos)
        throw AssetError(std::string(full), "backslashes are not allowed, use '/'");
    if (path.find('\0') != std::string_view::npos)
        throw AssetError(std::string(full), "contains a NUL character");
    if (path.front() == '/') throw AssetError(std::string(full), "absolute paths are not allowed");
    std::size_t start = 0;
    // Running while start equals the size gives "a/" a last, empty segment, so a trailing '/' is
    // refused; for "a" start ends at 2, past the size, and the loop stops.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) throw AssetError(std::string(full), "empty path segment");
        if (segment == "..") throw AssetError(std::string(full), "'..' would leave the asset folder");
        if (segment == ".") throw AssetError(std::string(full), "'.' segments are not allowed");
        start = end + 1;
    }
}

}  // namespace

AssetPath AssetPath::Parse(std::string_view text) {
    if (text.empty()) throw AssetError("", "empty asset path");
    AssetPath result;
    // "a%b%c" gives the container "a%b" and the sub-asset "c".
    std::size_t percent = text.rfind('%');
    std::string_view container = text;
    if (percent != std::string_view::npos) {
        container = text.substr(0, percent);
        std::string_view sub = text.substr(percent + 1);
        if (container.empty()) throw AssetError(std::string(text), "no container before '%'");
        if (sub.empty()) throw AssetError(std::string(text), "no sub-asset name after '%'");
        result.subAsset = sub;
    }
    // Only the container has to keep the folder rules; the sub-asset name may hold '/' or "..".
    CheckSegments(text, container);
    result.container = container;
    return result;
}

std::string AssetPath::ParseFolder(std::string_view text) {
    if (!text.empty() && text.back() == '/') text.remove_suffix(1);
    // "/" has become empty by now and means the root, while "a//" is down to "a/" and fails on its
    // empty segment.
    if (text.empty()) return {};
    CheckSegments(text, text);
    return std::string(text);
}

std::string AssetPath::ToString() const {
    return hasSubAsset() ? container + '%' + subAsset : container;
}

}  // namespace engine::assets
