#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

// The human-readable description of the track blocks (tools/blocks/blocks.yaml), read strictly:
// a misspelt key or a bad value fails naming the file, the line, the block and the key.
namespace block_tool {

// A description that cannot be built.
class DescriptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One object of a block: a shape mesh with a material, placed below its parent; optionally a
// world object (a coin, a drum...) with the stored values of its record.
struct PieceSpec {
    std::string name;      // object name; "piece.<index>" when not given
    std::string shape;     // a mesh of the shape model ("Cube", "Cylinder"); empty: no mesh
    std::string material;  // a material of the description; given exactly when the shape is
    glm::vec3 at{0.f};     // local position
    glm::vec3 size{1.f};   // local scale
    glm::vec3 turn{0.f};   // local Euler angles in degrees, applied z, then x, then y
    bool solid = false;    // a box collider of the shape's unit size, so the scale sizes it
    bool trigger = false;  // the same box collider as a trigger: racers pass through and touch it
    // The solid's or trigger's collider is a sphere of the shape's unit diameter (the largest axis
    // of the scale sizes it) rather than a box.
    bool sphere = false;
    // A rigid body of the given mass (kg), so the physics moves the object once it is a free body;
    // 0: none.
    float body = 0.f;
    bool active = true;  // false: stored inactive, for an object the game shows later
    // The world-object classes on the object (records' keys: "Coin", "Drum", "Text"...); none for
    // plain scenery. World objects sit on the layer "Interactable".
    std::vector<std::string> objects;
    // The records' own keys as JSON object text, each record taking the keys it has; a string
    // "./a/b" names the object at that name path below this piece, stored as an in-block reference.
    std::string values;
    // A pooled entity class ("AsianLight"): the block takes one from its pool when laid, as its
    // template makes it, and places it here. Such a piece has a place, a name and active only.
    std::string entity;
    std::vector<PieceSpec> children;
};

struct BlockSpec {
    std::string key;      // resource path below Data/Blocks ("Track/hills"); its last part names the root
    float length = 0.f;   // along +z, where the next block starts; > 0
    glm::vec2 zone{0.f};  // the racers' height range: lowest and highest y
    // The cursor shift after this block, before its length is added (a generation marker); none
    // when not given.
    std::optional<glm::vec3> generation;
    std::vector<PieceSpec> pieces;
};

struct MaterialSpec {
    std::string name;  // file name below Materials/Blocks
    glm::vec4 colour{1.f};
};

struct BlockDescription {
    std::vector<MaterialSpec> materials;  // in file order
    std::vector<BlockSpec> blocks;        // in file order

    // Parses description text; `file` is named in every error.
    static BlockDescription Parse(std::string_view text, std::string_view file);
    static BlockDescription Load(const std::filesystem::path& file);
};

}  // namespace block_tool
