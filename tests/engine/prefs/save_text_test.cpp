/*
 * Checks that WriteSaveText produces, byte for byte, the text the JSON library gives for the same
 * stored values. LibraryText builds the expected document from a StoredValues, and the test
 * compares both results for an empty store, a single value and a large mix of edge cases. The
 * library therefore settles key order, escaping, number format and indentation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/data/float_format.h"
#include "engine/prefs/save_text.h"

namespace {

using engine::prefs::StoredValues;
using Json = nlohmann::json;

// The save file as the JSON library makes it of the whole document: files written before keep
// reading the same, and a save diffs cleanly against them.
std::string LibraryText(const StoredValues& values) {
    // Starts as an object because a default Json is null: an empty store must give "values": {},
    // not null.
    Json stored = Json::object();
    for (const auto& [key, value] : values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            stored[key] = {{"int", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            // JSON has no literals for NaN or infinity and the library would dump them as null, so
            // they become strings. Finite floats go through ShortestDouble first, since 0.1f
            // widened directly would print as 0.10000000149011612.
            Json number = std::isnan(*f)   ? Json("nan")
                          : std::isinf(*f) ? Json(*f > 0 ? "inf" : "-inf")
                                           : Json(engine::data::ShortestDouble(*f));
            stored[key] = {{"float", number}};
        } else {
            // std::get throws if the variant holds another type, so a new alternative needs its
            // own branch above.
            stored[key] = {{"string", std::get<std::string>(value)}};
        }
    }
    // The library's default object sorts its keys, so the dump has "format", "values", "version",
    // whatever the order here.
    const Json root = {{"format", "tavrin-racer preferences"}, {"version", 1}, {"values", stored}};
    // With replace, invalid UTF-8 such as "caf\xE9" becomes U+FFFD; the default handler would
    // throw. The false leaves valid non-ASCII text unescaped.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

TEST(SaveTextTest, IsTheLibrarysTextOfTheSameDocument) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const StoredValues stores[] = {
        {},
        {{"level", 3}},
        {
            {"int.zero", 0},
            {"int.negative", -17},
            {"int.min", std::numeric_limits<std::int32_t>::min()},
            {"int.max", std::numeric_limits<std::int32_t>::max()},
            {"float.tenth", 0.1f},
            {"float.whole", 34.f},
            {"float.zero", 0.f},
            {"float.minus.zero", -0.f},
            {"float.tiny", 1e-38f},
            {"float.denormal", std::numeric_limits<float>::denorm_min()},
            {"float.small", 1e-5f},
            {"float.large", 1e20f},
            {"float.max", std::numeric_limits<float>::max()},
            {"float.lowest", std::numeric_limits<float>::lowest()},
            {"float.odd", 123456.7f},
            {"float.third", -1.f / 3.f},
            {"float.inf", kInf},
            {"float.minus.inf", -kInf},
            {"float.nan", std::numeric_limits<float>::quiet_NaN()},
            {"text.plain", std::string("Gliders 1")},
            {"text.empty", std::string()},
            {"text.escapes", std::string("quote\" back\\slash\nline\ttab\x01\x1f end")},
            {"text.delete", std::string("a\x7f"
                                        "b")},
            {"text.utf8", std::string("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC")},
            {"text.not.utf8", std::string("caf\xE9 and \xC3")},
            {"", std::string("empty key")},
            {"key \"quoted\"\n", 1},
            {"cl\xE9", 2},
        },
    };
    for (const StoredValues& values : stores) {
        // Starts non-empty so that a writer that appends instead of replacing fails.
        std::string text = "left over from the last save";
        engine::prefs::WriteSaveText(values, 1, text);
        EXPECT_EQ(text, LibraryText(values)) << values.size() << " values";
    }
}

}  // namespace
