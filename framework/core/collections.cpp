/*
 * Builds URL query strings: values are grouped under their keys as they are added, then written
 * out as encoded pairs in that order.
 */
#include "framework/core/collections.h"

namespace Tavrin {

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // Read as unsigned so that bytes above 0x7F still shift down to 0 to 15; the UTF-8 bytes C3 A9
    // become %C3%A9.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out;
}

QueryParameters::QueryParameters(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    for (const auto& [key, value] : pairs) Add(key, value);
}

void QueryParameters::Add(std::string_view key, std::string value) {
    // A linear search keeps first-added key order: adding a=1, b=2, a=3 gives ?a=1&a=3&b=2.
    for (Entry& entry : entries_)
        if (entry.first == key) {
            entry.second.push_back(std::move(value));
            return;
        }
    entries_.push_back({std::string(key), {std::move(value)}});
}

std::string ToQueryString(const QueryParameters& parameters) {
    std::string query = "?";
    // Spans both loops, so the separator also falls between two values of one key.
    bool first = true;
    for (const auto& [key, values] : parameters.entries()) {
        for (const std::string& value : values) {
            if (!first) query.push_back('&');
            first = false;
            query += PercentEncode(key);
            query.push_back('=');
            query += PercentEncode(value);
        }
    }
    return query;
}

}  // namespace Tavrin
