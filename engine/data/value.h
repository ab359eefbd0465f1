#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/data/codec.h"
#include "engine/data/node.h"

namespace engine::data {

// A parsed value kept after its document is gone, in any format: read from text once, then read
// into records as often as needed without going back to the text. Scalars keep the answers their
// format gave, so a kept JSON string still is no number and a kept YAML scalar still converts.
class Value final : public Node {
  public:
    Value() = default;  // null
    // A copy of node and everything below it (as deep as the parser let the document nest).
    static Value Of(const Node& node);
    // An object with no members.
    static const Value& EmptyMap();

    Kind kind() const override { return kind_; }
    std::optional<bool> AsBool() const override {
        return hasBool_ ? std::optional<bool>(bool_) : std::nullopt;
    }
    std::optional<std::int64_t> AsInt() const override {
        return hasInt_ ? std::optional<std::int64_t>(int_) : std::nullopt;
    }
    std::optional<double> AsDouble() const override {
        return hasDouble_ ? std::optional<double>(double_) : std::nullopt;
    }
    std::optional<std::string> AsString() const override;
    std::size_t size() const override;
    void ForEachElement(FunctionRef<void(std::size_t, const Node&)> visit) const override;
    bool VisitMember(std::string_view key, FunctionRef<void(const Node&)> visit) const override;
    void ForEachMember(FunctionRef<void(std::string_view, const Node&)> visit) const override;

  private:
    using Members = std::vector<std::pair<std::string, Value>>;

    // Packed, as templates and data assets keep every value they read for the life of the game:
    // a scalar's readings side by side, and one of its text, a list's elements or a map's members.
    Kind kind_ = Kind::Null;
    bool hasBool_ = false, hasInt_ = false, hasDouble_ = false, hasString_ = false;
    bool bool_ = false;
    std::int64_t int_ = 0;
    double double_ = 0.;
    std::variant<std::monostate, std::string, std::vector<Value>, Members> payload_;  // members in order
};

template <>
struct Codec<Value> {
    static void Read(const Node& node, Value& out, ReadContext&) { out = Value::Of(node); }
    static void Write(const Value& value, Writer& writer);
};

}  // namespace engine::data
