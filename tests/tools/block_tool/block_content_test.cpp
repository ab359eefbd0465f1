/*
 * Checks the files the block tool makes from a text description, and how such files are brought up
 * to date on disk. The first two tests parse a description, generate a map from relative path to
 * file text with a staging folder at hand, and read the JSON back to compare paths, components and
 * pool sizes. The last test feeds in small made-up texts instead: it compares a map with a folder,
 * applies the report, and compares again.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/block_tool/block_content.h"
#include "tools/block_tool/content_sync.h"
#include "tools/block_tool/staging_folder.h"

namespace {

using block_tool::BlockContent;
using block_tool::BlockDescription;
using block_tool::ContentFiles;
using block_tool::ContentSync;
using block_tool::StagingFolder;
namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string. Binary mode keeps line ends as they are
// on disk.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Only Track/two has a generation key, so one root carries the marker and the other stays bare.
// Each block holds two solid pieces, the number that the pool check multiplies.
constexpr const char* kDescription = R"(materials:
  floor: [0.62, 0.78, 0.95, 1]
  edge: [1, 0.5, 0, 1]
blocks:
  Track/two:
    length: 30
    zone: [-5, 25]
    generation: [0, 2, 5]
    pieces:
      - {name: floor, shape: Cube, at: [0, -0.5, 15], size: [12, 1, 30], material: floor, solid: true}
      - name: post
        shape: Cylinder
        at: [5, 1, 10]
        turn: [0, 90, 0]
        material: edge
        children:
          - {name: cap, shape: Cube, at: [0, 0.5, 0], material: edge, solid: true}
  Jetpack/Canyon/end:
    length: 20
    zone: [0, 40]
    pieces:
      - {name: pad, shape: Cube, at: [0, -0.5, 10], size: [24, 1, 20], material: floor, solid: true}
      - {name: pad.2, shape: Cube, at: [0, -0.5, 10], size: [24, 1, 20], material: floor, solid: true}
)";

TEST(BlockContent, MakesEveryFileWithZonesAndPoolsFromTheLiveTrees) {
    StagingFolder staging;
    const ContentFiles files =
        BlockContent::Generate(BlockDescription::Parse(kDescription, "test.yaml"), staging.path(), 8);
    std::vector<std::string> names;
    for (const auto& [file, text] : files) names.push_back(file);
    // The names must come in path order, so Jetpack stands before Track although the description
    // lists Track first.
    EXPECT_EQ(names,
              (std::vector<std::string>{"Data/Blocks/Jetpack/Canyon/end.json", "Data/Blocks/Track/two.json",
                                        "Materials/Blocks/edge.mat", "Materials/Blocks/floor.mat",
                                        "Models/Blocks/shapes.mesh", "Settings/config.serialization.json"}));
    EXPECT_EQ(nlohmann::json::parse(files.at("Materials/Blocks/floor.mat"))["properties"]["_BaseColor"],
              nlohmann::json::parse("[0.62, 0.78, 0.95, 1]"));

    const nlohmann::json block = nlohmann::json::parse(files.at("Data/Blocks/Track/two.json"));
    EXPECT_EQ(block["type"], "Tavrin.Serialization.SerializedBlockData");
    // The zone [-5, 25] gives the height 25 - (-5) = 30; the length gives the other 30.
    EXPECT_EQ(block["size"], nlohmann::json::parse("[24, 30, 30, 0]"));
    const auto& elements = block["maskElementsData"];
    // Root, floor, post, the post's cap, then the zone as the root's last child.
    std::vector<std::string> paths;
    // dump() puts no spaces in arrays, so the cap, child 0 of the root's child 1, reads as [1,0].
    for (const auto& e : elements) paths.push_back(e["pathToRootTransform"].dump());
    EXPECT_EQ(paths, (std::vector<std::string>{"[-1]", "[0]", "[1]", "[1,0]", "[2]"}));
    const auto& root = elements[0]["componentsInfo"];
    // Fatal, because the next lines index root[1], and reading past the end of a const json array
    // is undefined.
    ASSERT_EQ(root.size(), 2u) << "the generation marker on the root";
    EXPECT_EQ(root[1]["fullComponentName"], "Tavrin.Serialization.CustomBlockGeneration");
    EXPECT_EQ(root[1]["values"]["position"], nlohmann::json::parse("[0, 2, 5]"));
    const auto& zone = elements[4]["componentsInfo"];
    ASSERT_EQ(zone.size(), 3u);
    EXPECT_EQ(zone[0]["values"]["name"], "active.zone");
    // The box is centred on the zone: y is (-5 + 25) / 2 = 10, and z is half the length, 30 / 2 =
    // 15.
    EXPECT_EQ(zone[0]["values"]["localPosition"], nlohmann::json::parse("[0, 10, 15]"));
    EXPECT_EQ(zone[1]["componentName"], "BoxCollider");
    EXPECT_EQ(zone[1]["values"]["isTrigger"], true);
    EXPECT_EQ(zone[1]["values"]["size"], nlohmann::json::parse("[24, 30, 30]"));
    EXPECT_EQ(zone[2]["fullComponentName"], "Tavrin.Serialization.CustomBlockActiveZone");
    const auto& post = elements[2]["componentsInfo"];
    EXPECT_EQ(post[1]["values"]["sharedMeshPath"], "Models/Blocks/shapes%Cylinder");
    EXPECT_EQ(post[2]["values"]["sharedMaterialPath"], "Materials/Blocks/edge");
    EXPECT_EQ(post[0]["values"]["layer"], 8);

    // Pools: each mask's largest count in one block, for twelve live blocks. The finish block has
    // two solid pads; the track block one solid floor and one solid cap.
    const nlohmann::json config = nlohmann::json::parse(files.at("Settings/config.serialization.json"));
    // The markers and then the entities come last, so masks stored before them keep their meaning.
    ASSERT_EQ(config["serializationTypes"].size(), 59u);
    EXPECT_EQ(config["serializationTypes"][21], "Tavrin.Serialization.CustomBlockActiveZone");
    EXPECT_EQ(config["serializationTypes"][22], "Tavrin.Serialization.CustomBlockGeneration");
    EXPECT_EQ(config["serializationTypes"][23], "Tavrin.Entities.Node");
    // The two blocks hold four solid pieces between them, yet their pool starts with 2 * 12 = 24
    // and not 4 * 12 = 48, because the largest single block decides. Keying by mask leaves the
    // order of the pools unchecked.
    std::map<std::string, int> pools;
    for (const auto& pool : config["componentMasksData"]) pools[pool["mask"]] = pool["startElementsCount"];
    // Bare roots; the marked root (transform, generation); the post; the marked zone (transform,
    // box, zone); solid pieces.
    EXPECT_EQ(pools, (std::map<std::string, int>{{"\u0101", 12},
                                                 {"\u0101\u0100\u0140", 12},
                                                 {"\u0107", 12},
                                                 {"\u0109\u0100\u0120", 12},
                                                 {"\u010F", 24}}));
}

// An entity piece is stored as a pooled entity of its class by its placement alone: the block lays
// the pool's element as its template makes it, so no values and no bare object of its own.
TEST(BlockContent, AnEntityPieceIsStoredAsAPooledEntityByItsPlacement) {
    constexpr const char* kWithEntity = R"(materials:
  floor: [0.62, 0.78, 0.95, 1]
blocks:
  Track/lit:
    length: 30
    zone: [0, 20]
    pieces:
      - {name: floor, shape: Cube, at: [0, -0.5, 15], size: [12, 1, 30], material: floor, solid: true}
      - {name: light, entity: AsianLight, at: [2, 1, 3], size: [2, 2, 2], turn: [0, 90, 0], active: false}
)";
    StagingFolder staging;
    const ContentFiles files =
        BlockContent::Generate(BlockDescription::Parse(kWithEntity, "test.yaml"), staging.path(), 8);
    const nlohmann::json block = nlohmann::json::parse(files.at("Data/Blocks/Track/lit.json"));
    std::vector<std::string> bare;
    // Path [1] is absent because the light goes to the poolable list, but it still takes up a
    // child index, which leaves the zone at [2].
    for (const auto& e : block["maskElementsData"]) bare.push_back(e["pathToRootTransform"].dump());
    EXPECT_EQ(bare, (std::vector<std::string>{"[-1]", "[0]", "[2]"})) << "root, floor, zone";
    ASSERT_EQ(block["poolableElementsData"].size(), 1u);
    const nlohmann::json& light = block["poolableElementsData"][0];
    EXPECT_EQ(light["pathToRootTransform"], nlohmann::json::parse("[1]"));
    EXPECT_EQ(light["typeName"], "Tavrin.Application.Entities.AsianLight");
    EXPECT_EQ(light["isValuesSaved"], false);
    EXPECT_TRUE(light["mainElementsValues"].empty());
    const nlohmann::json& placed = light["transformData"];
    EXPECT_EQ(placed["name"], "light");
    EXPECT_EQ(placed["localPosition"], nlohmann::json::parse("[2, 1, 3]"));
    EXPECT_EQ(placed["localScale"], nlohmann::json::parse("[2, 2, 2]"));
    // A turn of 90 degrees about y has the quaternion part y = sin(45 degrees) = sqrt(0.5), about
    // 0.7071, and index 1 holds it.
    EXPECT_NEAR(placed["localRotation"][1].get<double>(), std::sqrt(0.5), 1e-6);
    EXPECT_EQ(placed["isEnabled"], false);
    EXPECT_EQ(placed["layer"], 0) << "Default, where effects draw";
}

// Five paths cover the outcomes: equal, different, on disk only, in the map only, and outside the
// compared folders.
TEST(ContentSync, ReportsAndMendsOnlyWhatDiffersInTheToolsFolders) {
    StagingFolder assets;
    ContentSync::WriteFile(assets.path() / "Data/Blocks/same.json", "same\n");
    ContentSync::WriteFile(assets.path() / "Data/Blocks/other.json", "old\n");
    ContentSync::WriteFile(assets.path() / "Data/Blocks/Old/gone.json", "gone\n");
    ContentSync::WriteFile(assets.path() / "Data/Levels/level.json", "not ours\n");
    const ContentFiles files = {{"Data/Blocks/same.json", "same\n"},
                                {"Data/Blocks/other.json", "new\n"},
                                {"Data/Blocks/New/made.json", "made\n"}};

    const ContentSync::Report report =
        ContentSync::Compare(files, assets.path(), {"Data/Blocks", "Models/Blocks"});
    // A file not yet on disk counts as changed, like one with other text. Upper case sorts before
    // lower case, so New comes before other.
    EXPECT_EQ(report.changed,
              (std::vector<std::string>{"Data/Blocks/New/made.json", "Data/Blocks/other.json"}));
    EXPECT_EQ(report.stale, (std::vector<std::string>{"Data/Blocks/Old/gone.json"}));
    EXPECT_EQ(report.unchanged, 1);
    EXPECT_FALSE(report.upToDate());

    // Apply works from the report: it writes what changed, including a file in a folder not made
    // above, and deletes what is stale.
    ContentSync::Apply(files, report, assets.path());
    EXPECT_EQ(Read(assets.path() / "Data/Blocks/other.json"), "new\n");
    EXPECT_EQ(Read(assets.path() / "Data/Blocks/New/made.json"), "made\n");
    // Asked of the file system, since Read gives the same empty string for a missing file as for
    // an empty one.
    EXPECT_FALSE(fs::exists(assets.path() / "Data/Blocks/Old/gone.json"));
    EXPECT_EQ(Read(assets.path() / "Data/Levels/level.json"), "not ours\n") << "outside the tool's folders";
    // Compared anew from disk, so a file that Apply left out would show up here.
    EXPECT_TRUE(ContentSync::Compare(files, assets.path(), {"Data/Blocks"}).upToDate());
}

}  // namespace
