/*
 * Checks how the YAML description of blocks is read and how its faults are reported. One test
 * parses a good text and looks at the resulting materials, blocks and pieces, defaults included.
 * The next parses one spoiled text after another and compares the start of each error with the
 * expected file, line, block and key. The last asks for a file that does not exist. Apart from
 * that last one, texts are parsed from memory and the file name is just a label for messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "tools/block_tool/block_description.h"

namespace {

using block_tool::BlockDescription;
using block_tool::DescriptionError;

constexpr const char* kMaterials = "materials:\n  floor: [0.5, 0.5, 0.5, 1]\n";

TEST(BlockDescription, ReadsBlocksWithDefaultsChildrenAndSharedEntries) {
    // The first piece has no name, size or turn, so that it shows the defaults. The second has an
    // object and no shape, which needs no material. The last block is a YAML alias of the first.
    const std::string text = std::string(kMaterials) + R"(blocks:
  Track/a: &a
    length: 40
    zone: [-5, 30]
    generation: [0, -2, 12]
    pieces:
      - {shape: Cube, at: [0, -0.5, 20], material: floor, solid: true}
      - {name: zone, object: Coin, at: [0, 1, 5], trigger: true, collider: sphere}
      - name: arch
        shape: Cylinder
        at: [0, 4, 10]
        size: [2, 8, 2]
        turn: [0, 90, 0]
        material: floor
        children:
          - {name: cap, shape: Cube, at: [0, 0.5, 0], material: floor}
  Jetpack/Canyon/finish.a: *a
)";
    const BlockDescription description = BlockDescription::Parse(text, "blocks.yaml");
    // Fatal, as are the other size checks here, because the lines after them index the vector and
    // an index past its end is undefined.
    ASSERT_EQ(description.materials.size(), 1u);
    EXPECT_EQ(description.materials[0].colour, glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
    ASSERT_EQ(description.blocks.size(), 2u);
    const auto& block = description.blocks[0];
    EXPECT_EQ(block.key, "Track/a");
    EXPECT_EQ(block.length, 40.f);
    EXPECT_EQ(block.zone, glm::vec2(-5, 30));
    // A block without the key gives a value that tests false, as the end of this test shows, so
    // leaving it out is not the same as writing [0, 0, 0].
    EXPECT_EQ(block.generation, glm::vec3(0, -2, 12));
    ASSERT_EQ(block.pieces.size(), 3u);
    // A piece without a name is called after its place in the list, counted from 0.
    EXPECT_EQ(block.pieces[0].name, "piece.0");
    EXPECT_EQ(block.pieces[0].size, glm::vec3(1.f));
    EXPECT_EQ(block.pieces[0].turn, glm::vec3(0.f));
    EXPECT_TRUE(block.pieces[0].solid);
    EXPECT_FALSE(block.pieces[0].sphere) << "a box unless asked";
    EXPECT_TRUE(block.pieces[1].trigger);
    EXPECT_TRUE(block.pieces[1].sphere);
    EXPECT_FALSE(block.pieces[2].solid);
    // The turn is kept in degrees, as written.
    EXPECT_EQ(block.pieces[2].turn, glm::vec3(0, 90, 0));
    ASSERT_EQ(block.pieces[2].children.size(), 1u);
    EXPECT_EQ(block.pieces[2].children[0].name, "cap");
    // A key may have several folders and a dot inside a name; the fault cases show that one
    // starting with ../ is refused.
    EXPECT_EQ(description.blocks[1].key, "Jetpack/Canyon/finish.a");
    EXPECT_EQ(description.blocks[1].pieces.size(), 3u) << "the alias shares the whole block";
    // An empty list of pieces is accepted, though the pieces key itself is given.
    EXPECT_FALSE(BlockDescription::Parse(
                     std::string(kMaterials) + "blocks:\n  Track/b: {length: 1, zone: [0, 1], pieces: []}\n",
                     "blocks.yaml")
                     .blocks[0]
                     .generation)
        << "no marker unless asked";
}

// A fault reads as file, line, then the path to the key, then the reason. Indices in the path
// count from 0, as in pieces[0].at[1] for the second number of a position.
TEST(BlockDescription, AFaultNamesTheFileTheLineTheBlockAndTheKey) {
    // Each case spoils one line of an otherwise good block.
    const std::string head = std::string(kMaterials) + "blocks:\n  Track/a:\n";
    const std::string good = "    length: 40\n    zone: [0, 30]\n    pieces:\n";
    const std::string piece = "      - {shape: Cube, at: [0, 0, 0], material: floor}\n";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {head + good + "      - {shape: Cube, at: [0, 0, 0], material: floor, sold: true}\n",
         "blocks.yaml:8: block Track/a, pieces[0].sold: unknown key (expected one of name, shape, at, size, "
         "turn, material, solid, trigger, collider, body, active, object, values, children, entity)"},
        {head + good + "      - {shape: Cube, at: [0, 0, 0], material: floor, collider: sphere}\n",
         "blocks.yaml:8: block Track/a, pieces[0].collider: a collider needs the piece to be solid or a "
         "trigger"},
        {head + good + "      - {shape: Cube, at: [0, 0, 0], material: floor, solid: true, collider: ball}\n",
         "blocks.yaml:8: block Track/a, pieces[0].collider: expected box or sphere"},
        {head + good + "      - {shape: Cube, at: [0, 0, 0], material: floor, body: 1}\n",
         "blocks.yaml:8: block Track/a, pieces[0].body: a body needs the piece to be solid or a trigger"},
        {head + good + "      - {shape: Cube, at: [0, 0, 0], material: floor, solid: true, body: 0}\n",
         "blocks.yaml:8: block Track/a, pieces[0].body: a body's mass must be above 0"},
        {head + good + "      - {shape: Cube, at: [0, 0, 0], material: floor, values: {isDeadly: true}}\n",
         "blocks.yaml:8: block Track/a, pieces[0].values: values need an object"},
        {head + good + "      - {shape: Cube, at: [0, 0, 0], material: floor, solid: true, trigger: true}\n",
         "blocks.yaml:8: block Track/a, pieces[0].trigger: a piece is solid or a trigger"},
        {head + good + "      - {object: Coin, at: [0, 0, 0], material: floor}\n",
         "blocks.yaml:8: block Track/a, pieces[0].material: a piece without a shape has no material"},
        {head + good + "      - {object: Coin, at: [0, 0, 0], values: [1, 2]}\n",
         "blocks.yaml:8: block Track/a, pieces[0].values: expected a map of the record's keys"},
        {head + good + "      - {entity: AsianLight, shape: Cube, at: [0, 0, 0], material: floor}\n",
         "blocks.yaml:8: block Track/a, pieces[0].shape: a pooled entity comes as its template makes it"},
        {head + good + "      - {entity: AsianLight, at: [0, 0, 0], values: {playOnAwake: true}}\n",
         "blocks.yaml:8: block Track/a, pieces[0].values: a pooled entity comes as its template makes it"},
        {head + "    zone: [0, 30]\n    pieces: []\n", "blocks.yaml:5: block Track/a: missing key length"},
        {head + "    length: -1\n    zone: [0, 30]\n    pieces: []\n",
         "blocks.yaml:5: block Track/a, length: the length must be above 0"},
        {head + "    length: 40\n    zone: [30, 0]\n    pieces: []\n",
         "blocks.yaml:6: block Track/a, zone: the lowest y must be below the highest"},
        {head + "    length: 40\n    zone: [0, 30]\n    generation: [0, 1]\n    pieces: []\n",
         "blocks.yaml:7: block Track/a, generation: expected [x, y, z]"},
        {head + good + "      - {shape: Cube, at: [0, 0, 0], material: rmp}\n",
         "blocks.yaml:8: block Track/a, pieces[0].material: no material named \"rmp\""},
        {head + good + "      - {shape: Sphere, at: [0, 0, 0], material: floor}\n",
         "blocks.yaml:8: block Track/a, pieces[0].shape: no shape named \"Sphere\" (expected one of Cube, "
         "Cylinder)"},
        {head + good + piece + "      - {shape: Cube, at: [0, 0], material: floor}\n",
         "blocks.yaml:9: block Track/a, pieces[1].at: expected [x, y, z]"},
        {head + good + "      - {shape: Cube, at: [0, high, 0], material: floor}\n",
         "blocks.yaml:8: block Track/a, pieces[0].at[1]: expected a number"},
        {head + good + "      - {shape: Cube, at: [0, 0, 0], size: [1, 0, 1], material: floor}\n",
         "blocks.yaml:8: block Track/a, pieces[0].size: every size must be above 0"},
        {head + good + "      - {shape: Cube, at: [0, 0, 0], material: floor, solid: maybe}\n",
         "blocks.yaml:8: block Track/a, pieces[0].solid: expected true or false"},
        {head + good +
             "      - shape: Cube\n        at: [0, 0, 0]\n        material: floor\n        children:\n"
             "          - {at: [0, 1, 0], material: floor}\n",
         "blocks.yaml:12: block Track/a, pieces[0].children[0]: missing key shape"},
        {std::string(kMaterials) + "blocks:\n  ../a:\n" + good,
         "blocks.yaml:4: blocks.../a: a block key is a "
         "resource path like Track/hills"},
        {"materials:\n  floor: [0.5, 0.5, 0.5]\nblocks: {}\n",
         "blocks.yaml:2: materials.floor: expected [r, g, b, a]"},
        {std::string(kMaterials) + "block: {}\n",
         "blocks.yaml:3: block: unknown key (expected one of materials, blocks)"},
        {std::string(kMaterials), "blocks.yaml:1: missing key blocks"},
        {std::string(kMaterials) + "blocks:\n  Track/a: {length: [1\n", "blocks.yaml:5: "},
    };
    for (const auto& c : cases) {
        // Prints the spoiled text with a failure, since the cases share the same lines of code.
        SCOPED_TRACE(c.text);
        try {
            BlockDescription::Parse(c.text, "blocks.yaml");
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // cases still run.
            ADD_FAILURE() << "parsed";
        } catch (const DescriptionError& error) {
            // rfind with position 0 can match only at the start, so a result of 0 means that the
            // error begins with the message.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u) << error.what();
        }
    }
}

TEST(BlockDescription, AMissingFileIsNamed) {
    // The inner catch checks the text and the outer macro checks the type.
    EXPECT_THROW(
        {
            try {
                BlockDescription::Load("/nonexistent/blocks.yaml");
            } catch (const DescriptionError& error) {
                // The whole message is compared here. It has no line number, as no line was read.
                EXPECT_STREQ(error.what(), "/nonexistent/blocks.yaml: cannot be read");
                // Without this rethrow the macro would see no exception and fail.
                throw;
            }
        },
        DescriptionError);
}

}  // namespace
