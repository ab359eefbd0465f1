/*
 * Reads YAML text into the Node interface and writes records back out as YAML, with yaml-cpp doing
 * the parsing and emitting. ParseYaml loads the text, wraps its root in a YamlNode and hands that
 * to the caller's read function; children are wrapped as they are visited. WriteYaml runs the
 * other way: the caller's function drives a YamlWriter, and the collected text is returned. Nodes
 * exist only during the callback that receives them, so what must last has to be copied out.
 */
#include <cmath>

#include <yaml-cpp/yaml.h>

#include "engine/data/data.h"

namespace engine::data {
namespace {

class YamlNode final : public Node {
  public:
    explicit YamlNode(YAML::Node node) : node_(std::move(node)) {}

    Kind kind() const override {
        switch (node_.Type()) {
            case YAML::NodeType::Map:
                return Kind::Map;
            case YAML::NodeType::Sequence:
                return Kind::List;
            case YAML::NodeType::Scalar:
                return Kind::Scalar;
            // An empty document and an explicit null both end here.
            default:
                return Kind::Null;
        }
    }
    std::optional<bool> AsBool() const override { return Decode<bool>(); }
    std::optional<std::int64_t> AsInt() const override {
        // Decoded as long long and then cast, since std::int64_t is plain long on some platforms.
        std::optional<long long> value = Decode<long long>();
        if (!value) return std::nullopt;
        return static_cast<std::int64_t>(*value);
    }
    std::optional<double> AsDouble() const override { return Decode<double>(); }
    // Gives the scalar's text whatever it looks like, so 12 answers both AsInt and AsString.
    std::optional<std::string> AsString() const override {
        if (!node_.IsScalar()) return std::nullopt;
        return node_.Scalar();
    }
    std::size_t size() const override { return node_.IsSequence() ? node_.size() : 0; }
    void ForEachElement(FunctionRef<void(std::size_t, const Node&)> visit) const override {
        if (!node_.IsSequence()) return;
        std::size_t index = 0;
        for (const YAML::Node& element : node_) visit(index++, YamlNode(element));
    }
    bool VisitMember(std::string_view key, FunctionRef<void(const Node&)> visit) const override {
        if (!node_.IsMap()) return false;
        const YAML::Node& map = node_;  // the const lookup never inserts
        // A missing key yields an undefined node, while a key with an empty value yields a defined
        // null one: that member is still visited, as Kind::Null.
        YAML::Node member = map[std::string(key)];
        if (!member.IsDefined()) return false;
        visit(YamlNode(member));
        return true;
    }
    void ForEachMember(FunctionRef<void(std::string_view, const Node&)> visit) const override {
        if (!node_.IsMap()) return;
        for (const auto& member : node_) {
            // A key that is no scalar (a YAML complex key) names no field.
            if (member.first.IsScalar()) visit(member.first.Scalar(), YamlNode(member.second));
        }
    }

  private:
    template <class V>
    std::optional<V> Decode() const {
        V value{};
        // The kind is tested first, so maps, lists and nulls give no value, just as scalar text
        // that does not convert.
        if (!node_.IsScalar() || !YAML::convert<V>::decode(node_, value)) return std::nullopt;
        return value;
    }

    YAML::Node node_;
};

// Text that a plain YAML scalar would turn into something other than this string.
bool NeedsQuotes(std::string_view text) {
    if (text.empty() || text.front() == ' ' || text.back() == ' ') return true;
    for (std::string_view null : {"~", "null", "Null", "NULL"})
        if (text == null) return true;
    // Plain "true" or "12" would read back as a string here, but as a bool or number elsewhere.
    YAML::Node probe(std::string{text});
    // Only the success of the two conversions counts: "12" converts to a double and is quoted,
    // "lap 12" converts to neither and stays plain.
    bool flag = false;
    double number = 0.0;
    return YAML::convert<bool>::decode(probe, flag) || YAML::convert<double>::decode(probe, number);
}

class YamlWriter final : public Writer {
  public:
    void BeginMap() override { out_ << YAML::BeginMap; }
    void Key(std::string_view key) override { out_ << YAML::Key << std::string(key) << YAML::Value; }
    void EndMap() override { out_ << YAML::EndMap; }
    void BeginList(bool compact) override {
        // Flow applies to the sequence begun next, so later lists return to block style.
        if (compact) out_ << YAML::Flow;
        out_ << YAML::BeginSeq;
    }
    void EndList() override { out_ << YAML::EndSeq; }
    void Null() override { out_ << YAML::Null; }
    // Goes to the emitter directly: String() would put quotes around the word, because NeedsQuotes
    // finds that it converts to a bool.
    void Bool(bool value) override { out_ << (value ? "true" : "false"); }
    void Int(std::int64_t value) override { out_ << static_cast<long long>(value); }
    void Number(double value) override {
        // YAML spells these values with a leading dot, so they are written by hand and only finite
        // numbers reach FormatNumber.
        if (std::isnan(value))
            out_ << ".nan";
        else if (std::isinf(value))
            out_ << (value > 0 ? ".inf" : "-.inf");
        else
            out_ << FormatNumber(value);
    }
    void String(std::string_view value) override {
        // The quoting request covers the next scalar alone.
        if (NeedsQuotes(value)) out_ << YAML::DoubleQuoted;
        out_ << std::string(value);
    }

    std::string Text() const { return std::string(out_.c_str()) + "\n"; }

  private:
    YAML::Emitter out_;
};

}  // namespace

void ParseYaml(std::string_view text, std::string_view source,
               FunctionRef<void(const Node&, ReadContext&)> read) {
    YAML::Node document;
    // Only loading is guarded, so an exception thrown by read reaches the caller unchanged.
    try {
        document = YAML::Load(std::string(text));
    } catch (const YAML::Exception& error) {
        throw DataError(std::string(source), "",
                        "malformed YAML at line " + std::to_string(error.mark.line + 1) + ", column " +
                            std::to_string(error.mark.column + 1) + ": " + error.msg);
    }
    ReadContext context(source);
    read(YamlNode(document), context);
}

std::string WriteYaml(FunctionRef<void(Writer&)> write) {
    YamlWriter writer;
    write(writer);
    return writer.Text();
}

}  // namespace engine::data
