#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "engine/data/codec.h"
#include "engine/data/data_error.h"
#include "engine/data/field_table.h"
#include "engine/data/node.h"

// Reading and writing records as JSON and YAML through their field tables. Reads are all or
// nothing: on a DataError the target keeps every value it had, so a bad remote overwrite changes
// nothing. `source` (a file or resource path) is named in errors when given.
namespace engine::data {

// ---- Format back-ends (used by the templates below) ---------------------------------------
// Parse text and hand its root to read; malformed text throws DataError with line and column, and so
// does text nested deeper than kMaxNestingDepth.
void ParseJson(std::string_view text, std::string_view source,
               FunctionRef<void(const Node&, ReadContext&)> read);
void ParseYaml(std::string_view text, std::string_view source,
               FunctionRef<void(const Node&, ReadContext&)> read);
// Text of the document that write produces: JSON indented by `indent` spaces (-1: one line), YAML
// in block style.
std::string WriteJson(FunctionRef<void(Writer&)> write, int indent);
std::string WriteYaml(FunctionRef<void(Writer&)> write);

// ---- Any format -----------------------------------------------------------------------------
enum class Format { Json, Yaml };

inline void Parse(Format format, std::string_view text, std::string_view source,
                  FunctionRef<void(const Node&, ReadContext&)> read) {
    if (format == Format::Json)
        ParseJson(text, source, read);
    else
        ParseYaml(text, source, read);
}

// Overwrites the fields of `into` that the text names (the remote-parameter overwrite). An empty
// YAML document (or a JSON null) changes nothing.
template <Codable T>
void Read(Format format, std::string_view text, T& into, std::string_view source = {}) {
    T staged = into;
    Parse(format, text, source, [&](const Node& root, ReadContext& context) {
        if (root.kind() != Node::Kind::Null) Codec<T>::Read(root, staged, context);
    });
    into = std::move(staged);
}
// The same from a value already parsed (a kept Value): the fields of `into` that node names.
template <Codable T>
void Read(const Node& node, T& into, std::string_view source = {}) {
    T staged = into;
    ReadContext context(source);
    if (node.kind() != Node::Kind::Null) Codec<T>::Read(node, staged, context);
    into = std::move(staged);
}
// A T from its defaults, overwritten by the text.
template <Codable T>
T From(Format format, std::string_view text, std::string_view source = {}) {
    T value{};
    Read(format, text, value, source);
    return value;
}
// The value as text; JSON indented by 2 spaces.
template <Codable T>
std::string To(Format format, const T& value) {
    auto write = [&](Writer& writer) { Codec<T>::Write(value, writer); };
    return format == Format::Json ? WriteJson(write, 2) : WriteYaml(write);
}

// ---- JSON ---------------------------------------------------------------------------------
template <Codable T>
void ReadJson(std::string_view text, T& into, std::string_view source = {}) {
    Read(Format::Json, text, into, source);
}
template <Codable T>
T FromJson(std::string_view text, std::string_view source = {}) {
    return From<T>(Format::Json, text, source);
}
// indent: spaces per level; -1 writes one line. JSON has no NaN or infinity: they are written as the
// texts "nan", "inf" and "-inf", which number fields read back.
template <Codable T>
std::string ToJson(const T& value, int indent = 2) {
    return WriteJson([&](Writer& writer) { Codec<T>::Write(value, writer); }, indent);
}

// ---- YAML (JSON text is valid YAML and reads here too) ------------------------------------
template <Codable T>
void ReadYaml(std::string_view text, T& into, std::string_view source = {}) {
    Read(Format::Yaml, text, into, source);
}
template <Codable T>
T FromYaml(std::string_view text, std::string_view source = {}) {
    return From<T>(Format::Yaml, text, source);
}
template <Codable T>
std::string ToYaml(const T& value) {
    return To(Format::Yaml, value);
}

}  // namespace engine::data
