#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace engine::prefs {

// What the store keeps under a key, by key in order, so saved files diff cleanly.
using StoredValue = std::variant<std::int32_t, float, std::string>;
using StoredValues = std::map<std::string, StoredValue, std::less<>>;

// Replaces text with the save file of these values: the document {"format", "values": {key:
// {"<type>": value}}, "version"} as the JSON library dumps it with an indent of two, written
// straight from the values rather than built as a document first. Floats go as their shortest
// decimal, infinities and NaN as "inf", "-inf" and "nan"; text that is not UTF-8 is saved with
// replacement characters.
void WriteSaveText(const StoredValues& values, int formatVersion, std::string& text);

}  // namespace engine::prefs
