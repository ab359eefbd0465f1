/*
 * Copies a parsed node tree into Values that own their data, so it can be read after the document
 * is gone, and writes such trees out again. Of tries each scalar conversion once and stores those
 * that succeed; lists and maps are copied recursively. A Value is itself a Node, so codecs read a
 * kept tree just as they read a fresh one.
 */
#include "engine/data/value.h"

namespace engine::data {

Value Value::Of(const Node& node) {
    Value value;
    value.kind_ = node.kind();
    switch (value.kind_) {
        case Kind::Null:
            break;
        case Kind::Scalar:
            // Several conversions can succeed for one scalar, and each is kept. A JSON 3 stores
            // the int 3 and the double 3.0 but no string.
            if (std::optional<bool> b = node.AsBool()) {
                value.hasBool_ = true;
                value.bool_ = *b;
            }
            if (std::optional<std::int64_t> i = node.AsInt()) {
                value.hasInt_ = true;
                value.int_ = *i;
            }
            if (std::optional<double> d = node.AsDouble()) {
                value.hasDouble_ = true;
                value.double_ = *d;
            }
            if (std::optional<std::string> text = node.AsString()) {
                value.hasString_ = true;
                value.payload_ = std::move(*text);
            }
            break;
        case Kind::List: {
            // The payload takes the vector type even for an empty list; size and ForEachElement
            // recognise a list by that type, not by kind_.
            auto& elements = value.payload_.emplace<std::vector<Value>>();
            elements.reserve(node.size());
            node.ForEachElement([&](std::size_t, const Node& element) { elements.push_back(Of(element)); });
            break;
        }
        case Kind::Map: {
            auto& members = value.payload_.emplace<Members>();
            // Kept for the life of the game: room for exactly the members, not a doubling's spare.
            std::size_t count = 0;
            // Counted by a walk of its own, because size() is 0 for a map.
            node.ForEachMember([&](std::string_view, const Node&) { ++count; });
            members.reserve(count);
            node.ForEachMember([&](std::string_view key, const Node& member) {
                members.emplace_back(std::string(key), Of(member));
            });
            break;
        }
    }
    return value;
}

std::optional<std::string> Value::AsString() const {
    if (!hasString_) return std::nullopt;
    // Of sets hasString_ only together with a string payload, so this get finds the type it asks
    // for.
    return std::get<std::string>(payload_);
}

std::size_t Value::size() const {
    const auto* elements = std::get_if<std::vector<Value>>(&payload_);
    return elements != nullptr ? elements->size() : 0;
}

const Value& Value::EmptyMap() {
    // Built on the first call and shared from then on. Only the kind is set; the member functions
    // below visit nothing when the payload holds no Members.
    static const Value empty = [] {
        Value value;
        value.kind_ = Kind::Map;
        return value;
    }();
    return empty;
}

void Value::ForEachElement(FunctionRef<void(std::size_t, const Node&)> visit) const {
    const auto* elements = std::get_if<std::vector<Value>>(&payload_);
    if (elements == nullptr) return;
    for (std::size_t i = 0; i < elements->size(); ++i) visit(i, (*elements)[i]);
}

bool Value::VisitMember(std::string_view key, FunctionRef<void(const Node&)> visit) const {
    const auto* members = std::get_if<Members>(&payload_);
    if (members == nullptr) return false;
    // A linear search in stored order; if a name occurs twice, the first one wins.
    for (const auto& [name, member] : *members) {
        if (name != key) continue;
        visit(member);
        return true;
    }
    return false;
}

void Value::ForEachMember(FunctionRef<void(std::string_view, const Node&)> visit) const {
    const auto* members = std::get_if<Members>(&payload_);
    if (members == nullptr) return;
    for (const auto& [name, member] : *members) visit(name, member);
}

void Codec<Value>::Write(const Value& value, Writer& writer) {
    switch (value.kind()) {
        case Node::Kind::Null:
            writer.Null();
            return;
        case Node::Kind::Scalar:
            // Text wins over the other conversions: a scalar holding both the text 1.50 and the
            // double 1.5 is written as the string 1.50, so its spelling survives. Without text,
            // int comes before double, so a JSON 3.0, which converts to both, is written as 3. A
            // scalar with no conversion at all becomes an empty string.
            if (auto b = value.AsBool(); b && !value.AsString())
                writer.Bool(*b);
            else if (auto i = value.AsInt(); i && !value.AsString())
                writer.Int(*i);
            else if (auto d = value.AsDouble(); d && !value.AsString())
                writer.Number(*d);
            else
                writer.String(value.AsString().value_or(""));
            return;
        case Node::Kind::List:
            writer.BeginList();
            // The cast holds because Value's own ForEachElement passes elements of its vector,
            // which are Values; the same goes for the members below.
            value.ForEachElement(
                [&](std::size_t, const Node& element) { Write(static_cast<const Value&>(element), writer); });
            writer.EndList();
            return;
        case Node::Kind::Map:
            writer.BeginMap();
            value.ForEachMember([&](std::string_view key, const Node& member) {
                // The key must come right before its value, since the writer attaches the next
                // value to it.
                writer.Key(key);
                Write(static_cast<const Value&>(member), writer);
            });
            writer.EndMap();
            return;
    }
}

}  // namespace engine::data
