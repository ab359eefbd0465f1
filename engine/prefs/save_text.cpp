/*
 * Builds the JSON text of a save by appending to one string. WriteSaveText walks the map in key
 * order and hands each key and value to the helper for its type, which appends to the same string.
 * Braces, indents and commas are literals, so a change of layout has to be made in them by hand.
 */
#include "engine/prefs/save_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/float_format.h"

namespace engine::prefs {
namespace {

// Text that needs no escape goes as it is; anything else is escaped by the JSON library itself,
// so a file reads the same whichever way its strings went.
void AppendQuoted(std::string& out, std::string_view text) {
    bool plain = true;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x7F up leave the short path too, so non-ASCII text reaches the library,
        // which replaces bad UTF-8 instead of throwing.
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (!plain) {
        out +=
            nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

void AppendFloat(std::string& out, float value) {
    // JSON numbers cannot express NaN or infinity, so these go as quoted strings.
    if (std::isnan(value)) return AppendQuoted(out, "nan");
    if (std::isinf(value)) return AppendQuoted(out, value > 0 ? "inf" : "-inf");
    // The library's own shortest form of the double, ".0" on whole numbers included.
    char digits[64];
    char* end =
        nlohmann::detail::to_chars(digits, digits + sizeof digits, engine::data::ShortestDouble(value));
    out.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendInt(std::string& out, std::int64_t value) {
    // The longest value, -9223372036854775808, takes 20 characters; to_chars adds no terminator,
    // hence the end pointer.
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

}  // namespace

void WriteSaveText(const StoredValues& values, int formatVersion, std::string& text) {
    text.clear();
    text += "{\n  \"format\": \"tavrin-racer preferences\",\n  \"values\": {";
    // The comma goes before the second and later entries, so none trails the last.
    const char* separator = "\n";
    for (const auto& [key, value] : values) {
        text += separator;
        separator = ",\n";
        text += "    ";
        AppendQuoted(text, key);
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            text += ": {\n      \"int\": ";
            AppendInt(text, *i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            text += ": {\n      \"float\": ";
            AppendFloat(text, *f);
        } else {
            text += ": {\n      \"string\": ";
            AppendQuoted(text, std::get<std::string>(value));
        }
        text += "\n    }";
    }
    // With no entries the brace closes on the same line, giving {}.
    text += values.empty() ? "}" : "\n  }";
    text += ",\n  \"version\": ";
    AppendInt(text, formatVersion);
    text += "\n}\n";
}

}  // namespace engine::prefs
