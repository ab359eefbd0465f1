/*
 * Checks how the asset store turns an extensionless path into a file, a loader and a cached
 * object, using a folder of fixture files. The fixture registers three loaders, and two of them
 * count their runs, so caching is proved by counts as well as by equal pointers. The piece loader
 * calls back into the store for its container, which covers nested loading and sharing. Error
 * tests compare message text, because the messages name the path as it was asked for. The edge
 * tests at the end build stores of their own, for a missing root and for a loader that asks for
 * itself.
 */
#include <algorithm>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_store.h"

namespace {

// Test names and failure messages show a case's label rather than its bytes.
template <class Case>
requires requires(const Case& c) {
    c.label;
}
// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter. The
// constraint keeps it to types with a label, so other types keep their usual printing.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.label;
}

using engine::assets::AssetError;
using engine::assets::AssetSource;
using engine::assets::AssetStore;

const std::string kFixtures = std::string(TAVRIN_TEST_FIXTURES) + "/assets";

// A stand-in for a module-owned type: parsed from JSON, counting how often its loader runs.
struct Prefab {
    std::string name;
    int order = 0;
};

// A container with named parts, and the part type a "pack%Name" path asks for.
struct PieceSet {
    std::vector<std::string> names;
};
struct Piece {
    std::string name;
};

// GoogleTest builds a new fixture for each test, so every test starts with an empty cache and both
// counters at 0.
class AssetStoreTest : public ::testing::Test {
  protected:
    AssetStoreTest() : store_(kFixtures + "/store") {
        store_.RegisterLoader<Prefab>("Prefab", {"json"}, [this](const AssetSource& source) {
            // Counted before parsing, so a load that fails on bad JSON counts too; the retry test
            // relies on it.
            ++prefabLoads_;
            nlohmann::json json = nlohmann::json::parse(source.ReadText());
            // A missing "name" throws, while a missing "order" becomes 0.
            return std::make_shared<Prefab>(
                Prefab{json.at("name").get<std::string>(), json.value("order", 0)});
        });
        store_.RegisterLoader<PieceSet>("PieceSet", {"txt"}, [this](const AssetSource& source) {
            ++setLoads_;
            auto set = std::make_shared<PieceSet>();
            std::istringstream lines(source.ReadText());
            // One name per line: the pack file "Ramp\nFlat\nJump\n" gives three names and no empty
            // one at the end.
            for (std::string line; std::getline(lines, line);) set->names.push_back(line);
            return set;
        });
        store_.RegisterLoader<Piece>("Piece", {"txt"}, [](const AssetSource& source) {
            // For "Models/pack%Ramp" the container is "Models/pack" and the sub-asset "Ramp".
            // Loading the set through the same store is what lets all its pieces share one cached
            // PieceSet.
            auto set = source.store().Load<PieceSet>(source.path().container);
            for (const std::string& name : set->names)
                if (name == source.subAsset()) return std::make_shared<Piece>(Piece{name});
            throw AssetError(source.path().ToString(), "no piece named \"" + source.subAsset() + "\"");
        });
    }

    AssetStore store_;
    int prefabLoads_ = 0;
    int setLoads_ = 0;
};

// In "camera.main" the part after the dot belongs to the name; the file's own extension comes
// after it and is left out of the path.
TEST_F(AssetStoreTest, LoadsByPathWithoutExtensionAndCaches) {
    EXPECT_FALSE(store_.IsLoaded<Prefab>("Prefabs/Cameras/camera.main"));
    auto main = store_.Load<Prefab>("Prefabs/Cameras/camera.main");
    EXPECT_TRUE(store_.IsLoaded<Prefab>("Prefabs/Cameras/camera.main"));
    EXPECT_FALSE(store_.IsLoaded<Prefab>("Prefabs/Cameras/camera.ui"));
    EXPECT_EQ(main->name, "camera.main");
    EXPECT_EQ(store_.Load<Prefab>("Prefabs/Cameras/camera.main"), main);
    EXPECT_EQ(store_.TryLoad<Prefab>("Prefabs/Cameras/camera.main"), main);
    EXPECT_NE(store_.Load<Prefab>("Prefabs/Cameras/camera.ui"), main);
    // Five loads of two paths, but one loader run for each path.
    EXPECT_EQ(prefabLoads_, 2);
}

TEST_F(AssetStoreTest, TextAndBytesWhateverTheExtension) {
    const std::string& text = store_.Text("Settings/settings");
    EXPECT_EQ(text, "audio:\n  sound:\n    isEnableByDefault: true\n");
    // Comparing addresses shows that the text is cached and that the reference taken first still
    // points at it.
    EXPECT_EQ(&store_.Text("Settings/settings"), &text);
    std::vector<std::uint8_t> bytes = store_.Bytes("Models/pack");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Ramp\nFlat\nJump\n");
    EXPECT_EQ(store_.FileOf("Settings/settings").filename(), "settings.yaml");
}

// Each way a path can be wrong, or a file can fail, names the path as asked and the reason.
struct ErrorCase {
    const char* label;
    const char* path;
    const char* message;
};

// Inherits the fixture with its loaders and adds the case table, so each bad path meets the same
// store as the ordinary tests.
class AssetErrorTest : public AssetStoreTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(AssetErrorTest, NamesPathAndReason) {
    try {
        store_.Load<Prefab>(GetParam().path);
        FAIL() << "no error for " << GetParam().path;
    } catch (const AssetError& error) {
        // Only the start of the message is compared, cut to the length of the expected text. A
        // malformed file's message goes on with the JSON library's own details, which the table
        // leaves out.
        EXPECT_EQ(std::string(error.what()).substr(0, std::string(GetParam().message).size()),
                  GetParam().message)
            << error.what();
        EXPECT_EQ(error.path(), GetParam().path);
    }
}

// The label becomes part of the test name, so it must be unique and use only letters, digits and
// underscores. "parent_inside" goes down one folder and up two, so a check for a leading ".."
// alone would miss it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetErrorTest,
    ::testing::Values(
        ErrorCase{"missing", "Prefabs/Cameras/camera.side",
                  "asset \"Prefabs/Cameras/camera.side\": no asset at this path"},
        ErrorCase{"malformed", "Broken/bad",
                  "asset \"Broken/bad\": malformed Prefab: [json.exception.parse_error"},
        ErrorCase{"duplicate", "Dup/twin",
                  "asset \"Dup/twin\": two files answer this path: Dup/twin.json and Dup/twin.yaml"},
        ErrorCase{"wrong_type", "Settings/settings",
                  "asset \"Settings/settings\": the file settings.yaml is not a Prefab (expected .json)"},
        ErrorCase{"parent", "../outside", "asset \"../outside\": '..' would leave the asset folder"},
        ErrorCase{"parent_inside", "Prefabs/../../outside",
                  "asset \"Prefabs/../../outside\": '..' would leave"},
        ErrorCase{"absolute", "/etc/passwd", "asset \"/etc/passwd\": absolute paths are not allowed"},
        ErrorCase{"backslash", "Prefabs\\Cameras\\camera.main",
                  "asset \"Prefabs\\Cameras\\camera.main\": backslashes"},
        ErrorCase{"dot", "./Prefabs/Misc/a", "asset \"./Prefabs/Misc/a\": '.' segments are not allowed"},
        ErrorCase{"empty_segment", "Prefabs//Misc/a", "asset \"Prefabs//Misc/a\": empty path segment"},
        ErrorCase{"empty", "", "asset \"\": empty asset path"},
        ErrorCase{"hidden", ".hidden/secret", "asset \".hidden/secret\": no asset at this path"},
        ErrorCase{"empty_sub_asset", "Models/pack%", "asset \"Models/pack%\": no sub-asset name after '%'"}),
    [](const ::testing::TestParamInfo<ErrorCase>& param) { return param.param.label; });

// Null means just one thing, that no file answers the path. A broken file, a forbidden path or two
// files for one path still throw, so a caller cannot mistake a fault for an absent asset.
TEST_F(AssetStoreTest, TryLoadIsNullOnlyWhenNothingIsThere) {
    EXPECT_EQ(store_.TryLoad<Prefab>("Prefabs/none"), nullptr);
    EXPECT_FALSE(store_.Exists("Prefabs/none"));
    EXPECT_THROW(store_.TryLoad<Prefab>("Broken/bad"), AssetError);
    EXPECT_THROW(store_.TryLoad<Prefab>("../outside"), AssetError);
    EXPECT_THROW(store_.Exists("Dup/twin"), AssetError);
}

TEST_F(AssetStoreTest, AFailedLoadIsRetriedNotCached) {
    EXPECT_THROW(store_.Load<Prefab>("Broken/bad"), AssetError);
    EXPECT_THROW(store_.Load<Prefab>("Broken/bad"), AssetError);
    // Both attempts reached the loader, so the first failure was not stored.
    EXPECT_EQ(prefabLoads_, 2);
}

TEST_F(AssetStoreTest, FolderListingIsSortedRecursiveAndTyped) {
    // The order is by byte value, with capitals before small letters: "Misc/Sub/c" comes before
    // "Misc/a" because "S" sorts before "a".
    std::vector<std::string> all = {"Prefabs/Cameras/camera.main",
                                    "Prefabs/Cameras/camera.ui",
                                    "Prefabs/Misc/Sub/c",
                                    "Prefabs/Misc/a",
                                    "Prefabs/Misc/b",
                                    "Prefabs/notes"};
    EXPECT_EQ(store_.List("Prefabs"), all);
    EXPECT_EQ(store_.List("Prefabs/"), all);
    EXPECT_TRUE(store_.List("Pref").empty());  // a folder, not a name prefix
    EXPECT_TRUE(store_.List("Nothing/here").empty());

    std::vector<std::string> names;
    // LoadAll keeps the order of List but skips files whose extension the loader does not take.
    for (const auto& prefab : store_.LoadAll<Prefab>("Prefabs")) names.push_back(prefab->name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"camera.main", "camera.ui", "c", "a", "b"}));  // notes.txt skipped
    // The same pointer from both calls shows that LoadAll and Load share one cache.
    EXPECT_EQ(store_.LoadAll<Prefab>("Prefabs/Misc/Sub").front(), store_.Load<Prefab>("Prefabs/Misc/Sub/c"));

    std::vector<std::string> root = store_.List("");
    // Dup/twin has two files behind it but is listed once. Listing does not throw on such a path,
    // although Exists and Load do.
    EXPECT_EQ(std::count(root.begin(), root.end(), "Dup/twin"), 1);
    EXPECT_EQ(std::count(root.begin(), root.end(), ".hidden/secret"), 0);
}

TEST_F(AssetStoreTest, SubAssetsByNameShareOneContainerLoad) {
    auto ramp = store_.Load<Piece>("Models/pack%Ramp");
    auto jump = store_.Load<Piece>("Models/pack%Jump");
    EXPECT_EQ(ramp->name, "Ramp");
    EXPECT_EQ(jump->name, "Jump");
    EXPECT_EQ(store_.Load<Piece>("Models/pack%Ramp"), ramp);
    // Three successful piece loads, one of them repeated, read the pack a single time.
    EXPECT_EQ(setLoads_, 1);
    try {
        // The pack exists but holds no such piece. The loader's own AssetError must come out
        // unchanged, with no second prefix around it.
        store_.Load<Piece>("Models/pack%Loop");
        FAIL();
    } catch (const AssetError& error) {
        EXPECT_STREQ(error.what(), "asset \"Models/pack%Loop\": no piece named \"Loop\"");
    }
}

TEST(AssetStoreEdgeTest, MissingRootSaysSo) {
    // Building a store on a missing folder does not throw; the error appears at the first load and
    // names the folder.
    AssetStore store(kFixtures + "/no-such-folder");
    store.RegisterLoader<Prefab>("Prefab", {"json"},
                                 [](const AssetSource&) { return std::make_shared<Prefab>(); });
    try {
        store.Load<Prefab>("Settings/settings");
        FAIL();
    } catch (const AssetError& error) {
        EXPECT_NE(std::string(error.what()).find("no-such-folder does not exist"), std::string::npos)
            << error.what();
    }
}

TEST(AssetStoreEdgeTest, AnAssetThatLoadsItselfFailsInsteadOfRecursing) {
    AssetStore store(kFixtures + "/store");
    // With no extensions listed the .json file still reaches this loader, which then asks the
    // store for the very path being loaded. Without a guard that would recurse until the stack ran
    // out.
    store.RegisterLoader<Prefab>("Prefab", {}, [](const AssetSource& source) {
        return source.store().Load<Prefab>(source.path().ToString());
    });
    EXPECT_THROW(store.Load<Prefab>("Prefabs/Misc/a"), AssetError);
    // The guard is released: a later load reports the same error rather than a stale one.
    try {
        store.Load<Prefab>("Prefabs/Misc/a");
        FAIL();
    } catch (const AssetError& error) {
        EXPECT_NE(std::string(error.what()).find("depends on itself"), std::string::npos) << error.what();
    }
}

}  // namespace
