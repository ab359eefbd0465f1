/*
 * Connects nlohmann's JSON tree to the Node and Writer interfaces. For reading, ParseJson builds
 * the whole tree, wraps its root in a JsonNode and hands that to the callback; child nodes are
 * made on the fly as the callback walks down. For writing, the callback drives a JsonWriter, which
 * grows an ordered tree that WriteJson then dumps as text. Nodes only borrow from the tree, which
 * lives in ParseJson's frame, so nothing may keep a Node after the callback returns.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/json_text.h"
#include "engine/data/data.h"
#include "engine/data/nesting.h"

namespace engine::data {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;  // keeps the field table's order when writing

class JsonNode final : public Node {
  public:
    explicit JsonNode(const Json& json) : json_(json) {}

    Kind kind() const override {
        if (json_.is_null()) return Kind::Null;
        if (json_.is_object()) return Kind::Map;
        if (json_.is_array()) return Kind::List;
        return Kind::Scalar;
    }
    std::optional<bool> AsBool() const override {
        if (!json_.is_boolean()) return std::nullopt;
        return json_.get<bool>();
    }
    std::optional<std::int64_t> AsInt() const override {
        // Asked before is_number_integer, which is also true for unsigned numbers. Values above
        // 2^63 - 1 give nullopt here instead of wrapping to a negative number.
        if (json_.is_number_unsigned()) {
            auto value = json_.get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
            return static_cast<std::int64_t>(value);
        }
        if (json_.is_number_integer()) return json_.get<std::int64_t>();
        if (json_.is_number_float()) {
            // Writers of other languages print whole floats as 3.0; take them where an integer is asked.
            double value = json_.get<double>();
            // The bound stays below 2^63 (about 9.22e18), so the cast cannot overflow. 3.0 gives
            // 3, while 3.5 and 1e19 give nullopt.
            if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 9.0e18)
                return static_cast<std::int64_t>(value);
        }
        return std::nullopt;
    }
    std::optional<double> AsDouble() const override {
        if (json_.is_number()) return json_.get<double>();
        // JSON has no infinities or NaN; the writer spells them as these texts.
        if (json_ == "inf") return std::numeric_limits<double>::infinity();
        if (json_ == "-inf") return -std::numeric_limits<double>::infinity();
        if (json_ == "nan") return std::numeric_limits<double>::quiet_NaN();
        return std::nullopt;
    }
    std::optional<std::string> AsString() const override {
        if (!json_.is_string()) return std::nullopt;
        return json_.get<std::string>();
    }
    std::size_t size() const override { return json_.is_array() ? json_.size() : 0; }
    void ForEachElement(FunctionRef<void(std::size_t, const Node&)> visit) const override {
        if (!json_.is_array()) return;
        // The JsonNode is a temporary that lasts only for this one call of visit.
        for (std::size_t i = 0; i < json_.size(); ++i) visit(i, JsonNode(json_[i]));
    }
    bool VisitMember(std::string_view key, FunctionRef<void(const Node&)> visit) const override {
        if (!json_.is_object()) return false;
        auto it = json_.find(key);
        if (it == json_.end()) return false;
        visit(JsonNode(*it));
        return true;
    }
    void ForEachMember(FunctionRef<void(std::string_view, const Node&)> visit) const override {
        if (!json_.is_object()) return;
        for (auto it = json_.begin(); it != json_.end(); ++it) visit(it.key(), JsonNode(it.value()));
    }

  private:
    const Json& json_;
};

class JsonWriter final : public Writer {
  public:
    void BeginMap() override { Open(OrderedJson::object()); }
    // Only remembers the key; the member is created when its value arrives. A nested map
    // overwrites key_, so every value in a map needs its own Key call just before it.
    void Key(std::string_view key) override { key_ = key; }
    void EndMap() override { stack_.pop_back(); }
    void BeginList(bool) override { Open(OrderedJson::array()); }
    void EndList() override { stack_.pop_back(); }
    void Null() override { Slot() = nullptr; }
    void Bool(bool value) override { Slot() = value; }
    void Int(std::int64_t value) override { Slot() = value; }
    void Number(double value) override {
        if (std::isnan(value))
            Slot() = "nan";
        else if (std::isinf(value))
            Slot() = value > 0 ? "inf" : "-inf";
        else
            Slot() = value;
    }
    void String(std::string_view value) override { Slot() = std::string(value); }

    const OrderedJson& root() const { return root_; }

  private:
    // Where the next value goes: the root, the end of the open list, or the pending key of the open map.
    OrderedJson& Slot() {
        if (stack_.empty()) return root_;
        OrderedJson& open = *stack_.back();
        if (open.is_array()) {
            // The null is a placeholder that the caller assigns over.
            open.push_back(nullptr);
            return open.back();
        }
        // Creates the member if it is new; writing the same key again replaces the earlier value.
        return open[key_];
    }
    void Open(OrderedJson container) {
        // Slot runs before the push, so it still refers to the parent and the container lands
        // there. The stored pointers stay valid because only the innermost open container grows: a
        // parent gets no new element, and so does not move its children, until this one is closed
        // and popped.
        OrderedJson& slot = Slot();
        slot = std::move(container);
        stack_.push_back(&slot);
    }

    OrderedJson root_;
    std::vector<OrderedJson*> stack_;
    std::string key_;
};

}  // namespace

void ParseJson(std::string_view text, std::string_view source,
               FunctionRef<void(const Node&, ReadContext&)> read) {
    Json document;
    // The usual path ends in this branch. The steps below run only when no document came back, to
    // find the reason and report it.
    if (std::optional<Json> plain = assets::TryParseJsonText(text, kMaxNestingDepth)) {
        ReadContext context(source);
        read(JsonNode(*plain), context);
        return;
    }
    // Checked before the parse below, so text that is too deep is reported as such and no tree is
    // built for it.
    if (NestedDeeperThan(text, kMaxNestingDepth))
        throw DataError(std::string(source), "",
                        "nested deeper than " + std::to_string(kMaxNestingDepth) + " lists and objects");
    try {
        document = Json::parse(text.begin(), text.end());
    } catch (const Json::exception& error) {  // parse errors, and number overflow such as 1e400
        // nlohmann's text starts with its own "[json.exception.parse_error.101] " tag; keep what follows.
        std::string what = error.what();
        if (std::size_t tag = what.find("] "); tag != std::string::npos) what.erase(0, tag + 2);
        constexpr std::string_view kAtPosition = "parse error at ";
        if (what.starts_with(kAtPosition))
            what.replace(0, kAtPosition.size(), "at ");
        else
            what.insert(0, ": ");
        throw DataError(std::string(source), "", "malformed JSON " + what);
    }
    ReadContext context(source);
    // Outside the try block, so an exception thrown by the reader is not reported as malformed
    // JSON.
    read(JsonNode(document), context);
}

std::string WriteJson(FunctionRef<void(Writer&)> write, int indent) {
    JsonWriter writer;
    // The callback should write one root value: with none the text is null, and a second one
    // replaces the first.
    write(writer);
    // Strings read from YAML need not be UTF-8; JSON text must be, so bad bytes become U+FFFD.
    return writer.root().dump(indent, ' ', false, OrderedJson::error_handler_t::replace);
}

}  // namespace engine::data
