/*
 * Turns YAML text into a BlockDescription, or throws at the first problem found. Load reads the
 * file and hands its text to Parse, which takes the materials first, since pieces are checked
 * against their names, then each block through ReadBlock and its tree of pieces through the
 * recursive ReadPiece. A Where travels down with the nodes and grows by a key or an index at each
 * step, so the small readers (Number, Text, Flag, Numbers) can name the exact place when they
 * fail.
 */
#include "tools/block_tool/block_description.h"

#include <yaml-cpp/yaml.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <set>
#include <sstream>

#include "tools/block_tool/shape_meshes.h"

namespace block_tool {
namespace {

// Where a value sits: the file, the block being read (if any) and the key path inside it.
class Where {
  public:
    Where(std::string_view file, std::string block, std::string key)
        : file_(file), block_(std::move(block)), key_(std::move(key)) {}

    // Returns a longer path and leaves this one as it is, so one Where serves all the keys of a
    // map. Below pieces[2] the key "at" gives pieces[2].at; an empty path gets no leading dot.
    Where Key(std::string_view key) const {
        return {file_, block_, key_.empty() ? std::string(key) : key_ + "." + std::string(key)};
    }
    Where Index(std::size_t index) const { return {file_, block_, key_ + "[" + std::to_string(index) + "]"}; }

    // Builds, for example, "blocks.yaml:12: block Track/hills, pieces[2].at: expected [x, y, z]".
    // YAML marks count lines from 0, hence the + 1; a node without a position has line -1 and gets
    // no number.
    [[noreturn]] void Fail(const YAML::Node& node, const std::string& message) const {
        std::string text(file_);
        if (node.Mark().line >= 0) text += ":" + std::to_string(node.Mark().line + 1);
        if (!block_.empty())
            text += ": block " + block_ + (key_.empty() ? "" : ", " + key_);
        else if (!key_.empty())
            text += ": " + key_;
        throw DescriptionError(text + ": " + message);
    }

  private:
    // A view, not a copy: the file name given to Parse must outlive each Where, which holds
    // because they live only within that call.
    std::string_view file_;
    std::string block_;
    std::string key_;
};

// Checks the map's keys against the full list a reader knows. A key added to a reader must be
// added to its list here too, or descriptions using it are refused.
void ExpectMap(const YAML::Node& node, const Where& where, std::initializer_list<std::string_view> keys) {
    if (!node.IsMap()) where.Fail(node, "expected a map");
    for (const auto& member : node) {
        const std::string key = member.first.as<std::string>();
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            std::string known;
            for (std::string_view k : keys) known += (known.empty() ? "" : ", ") + std::string(k);
            where.Key(key).Fail(member.first, "unknown key (expected one of " + known + ")");
        }
    }
}

// The error is placed at the enclosing map, because a missing value has no line of its own. A key
// written with nothing after it counts as present (a YAML null) and is refused later by the reader
// of its value.
const YAML::Node Required(const YAML::Node& map, std::string_view key, const Where& where) {
    const YAML::Node value = map[std::string(key)];
    if (!value) where.Fail(map, "missing key " + std::string(key));
    return value;
}

// The whole scalar must convert, so "12kg" fails instead of giving 12. Ranges are left to the
// caller, which knows what the number means.
float Number(const YAML::Node& node, const Where& where) {
    float value = 0.f;
    if (!node.IsScalar() || !YAML::convert<float>::decode(node, value)) where.Fail(node, "expected a number");
    return value;
}

std::string Text(const YAML::Node& node, const Where& where) {
    if (!node.IsScalar() || node.Scalar().empty()) where.Fail(node, "expected a name");
    return node.Scalar();
}

// YAML's other spellings, such as yes, no, on and off, are taken as well.
bool Flag(const YAML::Node& node, const Where& where) {
    bool value = false;
    if (!node.IsScalar() || !YAML::convert<bool>::decode(node, value))
        where.Fail(node, "expected true or false");
    return value;
}

// Reads exactly N numbers; `shape` is only the wording for the error. A bad element is reported
// with its index, such as zone[1].
template <int N>
glm::vec<N, float> Numbers(const YAML::Node& node, const Where& where, std::string_view shape) {
    if (!node.IsSequence() || node.size() != static_cast<std::size_t>(N))
        where.Fail(node, "expected " + std::string(shape));
    glm::vec<N, float> value(0.f);
    for (int i = 0; i < N; ++i) value[i] = Number(node[i], where.Index(static_cast<std::size_t>(i)));
    return value;
}

// YAML values as JSON: true/false as bools, numbers as numbers, other scalars as strings.
nlohmann::ordered_json ToJson(const YAML::Node& node, const Where& where) {
    if (node.IsMap()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::object();
        for (const auto& member : node) {
            const std::string key = member.first.as<std::string>();
            // The ordered JSON type keeps the keys in file order, so the same description gives
            // the same text on each run.
            out[key] = ToJson(member.second, where.Key(key));
        }
        return out;
    }
    if (node.IsSequence()) {
        nlohmann::ordered_json out = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < node.size(); ++i) out.push_back(ToJson(node[i], where.Index(i)));
        return out;
    }
    if (!node.IsScalar()) where.Fail(node, "expected a value");
    const std::string& text = node.Scalar();
    bool flag = false;
    // yaml-cpp tags a quoted scalar "!", and such a scalar stays text: "5" in quotes is a string,
    // a bare 5 a number. A bare yes or on becomes true, so text like that needs quotes.
    if (node.Tag() != "!" && YAML::convert<bool>::decode(node, flag)) return flag;
    double number = 0.0;
    if (node.Tag() != "!" && YAML::convert<double>::decode(node, number)) {
        long long whole = 0;
        // Whole numbers stay integers: 5 is stored as 5, while 5.0 does not convert to an integer
        // completely and stays a floating-point value.
        if (YAML::convert<long long>::decode(node, whole)) return whole;
        return number;
    }
    return text;
}

// Reads one piece and, through its children, everything below it. The order matters: object and
// entity are read before the shape, whose need depends on them, and solid and trigger before
// collider and body, which need one of the two. `index` is the place in the piece's own list, so
// default names start again at piece.0 in each list of children.
PieceSpec ReadPiece(const YAML::Node& node, const Where& where, std::size_t index,
                    const std::set<std::string>& materials) {
    ExpectMap(node, where,
              {"name", "shape", "at", "size", "turn", "material", "solid", "trigger", "collider", "body",
               "active", "object", "values", "children", "entity"});
    PieceSpec piece;
    piece.name = node["name"] ? Text(node["name"], where.Key("name")) : "piece." + std::to_string(index);
    if (const YAML::Node entity = node["entity"]) {
        piece.entity = Text(entity, where.Key("entity"));
        // Refused rather than ignored, so that nobody expects such a key to alter the pooled
        // entity. Place, size, turn, name and active remain allowed.
        for (const char* key :
             {"shape", "material", "solid", "trigger", "collider", "body", "object", "values", "children"})
            if (node[key]) where.Key(key).Fail(node[key], "a pooled entity comes as its template makes it");
    }
    // One class name or a list of them. An empty list leaves the piece without an object, so it
    // then needs a shape like plain scenery.
    if (const YAML::Node object = node["object"]) {
        if (object.IsSequence()) {
            for (std::size_t i = 0; i < object.size(); ++i)
                piece.objects.push_back(Text(object[i], where.Key("object").Index(i)));
        } else {
            piece.objects.push_back(Text(object, where.Key("object")));
        }
    }
    if (const YAML::Node values = node["values"]) {
        if (piece.objects.empty()) where.Key("values").Fail(values, "values need an object");
        if (!values.IsMap()) where.Key("values").Fail(values, "expected a map of the record's keys");
        // Kept as JSON text; whether the records know these keys is not checked here.
        piece.values = ToJson(values, where.Key("values")).dump();
    }
    // Only a world object or a pooled entity may go without a shape (an invisible trigger, a label).
    if (node["shape"] || (piece.objects.empty() && piece.entity.empty())) {
        // Also reached when the shape is absent but needed, and Required then reports the missing
        // key.
        piece.shape = Text(Required(node, "shape", where), where.Key("shape"));
        if (!ShapeMeshes::Has(piece.shape))
            where.Key("shape").Fail(
                node["shape"],
                "no shape named \"" + piece.shape + "\" (expected one of " + ShapeMeshes::NameList() + ")");
    }
    piece.at = Numbers<3>(Required(node, "at", where), where.Key("at"), "[x, y, z]");
    if (node["size"]) {
        piece.size = Numbers<3>(node["size"], where.Key("size"), "[x, y, z]");
        // The default size is 1 on each axis, so only a written size can break this rule; zero and
        // negative (mirroring) scales are refused.
        if (piece.size.x <= 0.f || piece.size.y <= 0.f || piece.size.z <= 0.f)
            where.Key("size").Fail(node["size"], "every size must be above 0");
    }
    if (node["turn"]) piece.turn = Numbers<3>(node["turn"], where.Key("turn"), "[x, y, z] degrees");
    if (!piece.shape.empty()) {
        piece.material = Text(Required(node, "material", where), where.Key("material"));
        // Checked against the materials of this description, so a misspelt name fails here with
        // its line.
        if (!materials.count(piece.material))
            where.Key("material").Fail(node["material"], "no material named \"" + piece.material + "\"");
    } else if (node["material"]) {
        where.Key("material").Fail(node["material"], "a piece without a shape has no material");
    }
    if (node["solid"]) piece.solid = Flag(node["solid"], where.Key("solid"));
    if (node["trigger"]) piece.trigger = Flag(node["trigger"], where.Key("trigger"));
    // The trigger node is sure to exist here, since the flag starts false and only the key can set
    // it.
    if (piece.solid && piece.trigger)
        where.Key("trigger").Fail(node["trigger"], "a piece is solid or a trigger");
    if (const YAML::Node collider = node["collider"]) {
        const std::string kind = Text(collider, where.Key("collider"));
        if (kind != "box" && kind != "sphere") where.Key("collider").Fail(collider, "expected box or sphere");
        // Without either flag there is no collider whose form could be chosen.
        if (!piece.solid && !piece.trigger)
            where.Key("collider").Fail(collider, "a collider needs the piece to be solid or a trigger");
        piece.sphere = kind == "sphere";
    }
    if (node["body"]) {
        piece.body = Number(node["body"], where.Key("body"));
        if (piece.body <= 0.f) where.Key("body").Fail(node["body"], "a body's mass must be above 0");
        if (!piece.solid && !piece.trigger)
            where.Key("body").Fail(node["body"], "a body needs the piece to be solid or a trigger");
    }
    if (node["active"]) piece.active = Flag(node["active"], where.Key("active"));
    if (const YAML::Node children = node["children"]) {
        if (!children.IsSequence()) where.Key("children").Fail(children, "expected a list of pieces");
        for (std::size_t i = 0; i < children.size(); ++i)
            piece.children.push_back(ReadPiece(children[i], where.Key("children").Index(i), i, materials));
    }
    return piece;
}

void CheckKey(const std::string& key, const YAML::Node& node, const Where& where) {
    // A resource path below the block folder: relative, no empty, "." or ".." parts.
    bool ok = !key.empty() && key.find('\\') == std::string::npos && key.find('%') == std::string::npos;
    // Walks the parts between slashes. The <= lets the loop run once more after a trailing slash:
    // in "Track/hills/" the last start equals the size, the part is empty and the key is refused.
    // Without that slash, start ends one past the size and the loop stops.
    for (std::size_t start = 0; ok && start <= key.size();) {
        const std::size_t end = std::min(key.find('/', start), key.size());
        const std::string part = key.substr(start, end - start);
        ok = !part.empty() && part != "." && part != "..";
        start = end + 1;
    }
    if (!ok) where.Fail(node, "a block key is a resource path like Track/hills");
}

BlockSpec ReadBlock(const std::string& key, const YAML::Node& node, std::string_view file,
                    const std::set<std::string>& materials) {
    // The key path starts empty because the block has its own place in the message: "block
    // Track/hills, length".
    const Where where(file, key, "");
    ExpectMap(node, where, {"length", "zone", "generation", "pieces"});
    BlockSpec block;
    block.key = key;
    block.length = Number(Required(node, "length", where), where.Key("length"));
    if (block.length <= 0.f) where.Key("length").Fail(node["length"], "the length must be above 0");
    block.zone = Numbers<2>(Required(node, "zone", where), where.Key("zone"), "[lowest y, highest y]");
    // Equal heights are refused too, so the zone has a height above 0.
    if (block.zone.x >= block.zone.y)
        where.Key("zone").Fail(node["zone"], "the lowest y must be below the highest");
    // Left unset when the key is absent, which stays distinct from a written [0, 0, 0].
    if (node["generation"])
        block.generation = Numbers<3>(node["generation"], where.Key("generation"), "[x, y, z]");
    const YAML::Node pieces = Required(node, "pieces", where);
    // The key is required but the list may be empty.
    if (!pieces.IsSequence()) where.Key("pieces").Fail(pieces, "expected a list of pieces");
    for (std::size_t i = 0; i < pieces.size(); ++i)
        block.pieces.push_back(ReadPiece(pieces[i], where.Key("pieces").Index(i), i, materials));
    return block;
}

}  // namespace

BlockDescription BlockDescription::Parse(std::string_view text, std::string_view file) {
    YAML::Node root;
    try {
        // Only syntax errors are caught here and turned into the same file and line form as the
        // others; the checks below report through Where.
        root = YAML::Load(std::string(text));
    } catch (const YAML::Exception& error) {
        throw DescriptionError(std::string(file) + ":" + std::to_string(error.mark.line + 1) + ": " +
                               error.msg);
    }
    const Where top(file, "", "");
    ExpectMap(root, top, {"materials", "blocks"});
    BlockDescription description;
    // Complete before the first block is read, even if the file puts blocks above materials.
    std::set<std::string> materialNames;
    const YAML::Node materials = Required(root, "materials", top);
    if (!materials.IsMap()) top.Key("materials").Fail(materials, "expected a map of material colours");
    for (const auto& member : materials) {
        const std::string name = member.first.as<std::string>();
        const Where where = top.Key("materials").Key(name);
        description.materials.push_back({name, Numbers<4>(member.second, where, "[r, g, b, a]")});
        materialNames.insert(name);
    }
    const YAML::Node blocks = Required(root, "blocks", top);
    if (!blocks.IsMap()) top.Key("blocks").Fail(blocks, "expected a map of blocks by key");
    std::set<std::string> keys;
    for (const auto& member : blocks) {
        const std::string key = member.first.as<std::string>();
        // The key is checked before the block is read, so an error in the block's content already
        // carries a well-formed key.
        CheckKey(key, member.first, top.Key("blocks").Key(key));
        if (!keys.insert(key).second)
            top.Key("blocks").Key(key).Fail(member.first, "the block is described twice");
        description.blocks.push_back(ReadBlock(key, member.second, file, materialNames));
    }
    return description;
}

BlockDescription BlockDescription::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DescriptionError(file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // Both strings are temporaries that last until Parse returns, which is long enough for the
    // views it takes of them.
    return Parse(text.str(), file.string());
}

}  // namespace block_tool
