#include "engine/data/value.h"

namespace engine::data {

Value Value::Of(const Node& node) {
    Value value;
    value.kind_ = node.kind();
    switch (value.kind_) {
        case Kind::Null:
            break;
        case Kind::Scalar:
            value.asBool_ = node.AsBool();
            value.asInt_ = node.AsInt();
            value.asDouble_ = node.AsDouble();
            value.asString_ = node.AsString();
            break;
        case Kind::List:
            value.elements_.reserve(node.size());
            node.ForEachElement(
                [&](std::size_t, const Node& element) { value.elements_.push_back(Of(element)); });
            break;
        case Kind::Map:
            node.ForEachMember([&](std::string_view key, const Node& member) {
                value.members_.emplace_back(std::string(key), Of(member));
            });
            break;
    }
    return value;
}

const Value& Value::EmptyMap() {
    static const Value empty = [] {
        Value value;
        value.kind_ = Kind::Map;
        return value;
    }();
    return empty;
}

void Value::ForEachElement(FunctionRef<void(std::size_t, const Node&)> visit) const {
    for (std::size_t i = 0; i < elements_.size(); ++i) visit(i, elements_[i]);
}

bool Value::VisitMember(std::string_view key, FunctionRef<void(const Node&)> visit) const {
    for (const auto& [name, member] : members_) {
        if (name != key) continue;
        visit(member);
        return true;
    }
    return false;
}

void Value::ForEachMember(FunctionRef<void(std::string_view, const Node&)> visit) const {
    for (const auto& [name, member] : members_) visit(name, member);
}

void Codec<Value>::Write(const Value& value, Writer& writer) {
    switch (value.kind()) {
        case Node::Kind::Null:
            writer.Null();
            return;
        case Node::Kind::Scalar:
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
            value.ForEachElement(
                [&](std::size_t, const Node& element) { Write(static_cast<const Value&>(element), writer); });
            writer.EndList();
            return;
        case Node::Kind::Map:
            writer.BeginMap();
            value.ForEachMember([&](std::string_view key, const Node& member) {
                writer.Key(key);
                Write(static_cast<const Value&>(member), writer);
            });
            writer.EndMap();
            return;
    }
}

}  // namespace engine::data
