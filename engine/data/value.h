#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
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
    std::optional<bool> AsBool() const override { return asBool_; }
    std::optional<std::int64_t> AsInt() const override { return asInt_; }
    std::optional<double> AsDouble() const override { return asDouble_; }
    std::optional<std::string> AsString() const override { return asString_; }
    std::size_t size() const override { return kind_ == Kind::List ? elements_.size() : 0; }
    void ForEachElement(FunctionRef<void(std::size_t, const Node&)> visit) const override;
    bool VisitMember(std::string_view key, FunctionRef<void(const Node&)> visit) const override;
    void ForEachMember(FunctionRef<void(std::string_view, const Node&)> visit) const override;

  private:
    Kind kind_ = Kind::Null;
    std::optional<bool> asBool_;
    std::optional<std::int64_t> asInt_;
    std::optional<double> asDouble_;
    std::optional<std::string> asString_;
    std::vector<Value> elements_;                         // a list's
    std::vector<std::pair<std::string, Value>> members_;  // a map's, in the document's order
};

template <>
struct Codec<Value> {
    static void Read(const Node& node, Value& out, ReadContext&) { out = Value::Of(node); }
    static void Write(const Value& value, Writer& writer);
};

}  // namespace engine::data
