/*
 * Checks loading data files into objects of the class named by their "type" key. A class is first
 * registered under a name; Load then finds the file by a path without extension, creates the
 * object, fills its fields from the class's table and calls OnEnable. Each test writes its own
 * files through AssetFolder, while the registry is shared between tests. Failures to load surface
 * as AssetError, refused registrations as Exception.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/assets/asset_error.h"
#include "framework/core/data_asset.h"
#include "framework/core/exception.h"
#include "framework/settings/asset_folder.h"

namespace {

using Tavrin::DataAsset;
using Tavrin::DataAssets;

class Scheme : public DataAsset {
  public:
    std::vector<float> fogColor;
    // Counts OnEnable calls, so a test can tell a cached asset from one that was loaded again.
    int enables = 0;
    void OnEnable() override { ++enables; }

    // Maps file keys to members. A key must be listed here for its value to reach the object, and
    // the static local builds the table once.
    static const engine::data::FieldTable<Scheme>& Fields() {
        static const engine::data::FieldTable<Scheme> table{{"fogColor", &Scheme::fogColor}};
        return table;
    }
};

class OtherScheme : public DataAsset {
  public:
    static const engine::data::FieldTable<OtherScheme>& Fields() {
        static const engine::data::FieldTable<OtherScheme> table{};
        return table;
    }
};

class DataAssetTest : public ::testing::Test {
  protected:
    // Runs before every test, so within one process the same pair is registered repeatedly; this
    // works because an identical registration is accepted.
    void SetUp() override { DataAssets::Register<Scheme>("Tavrin.Tests.Scheme"); }
};

TEST_F(DataAssetTest, AFileBecomesTheAssetOfItsNamedClassOnce) {
    TavrinTests::AssetFolder folder(TavrinTests::Files{
        {"Data/Schemes/scheme.forest.yaml", "type: Tavrin.Tests.Scheme\nfogColor: [1, 0.5]\n"}});
    const std::shared_ptr<DataAsset> asset = DataAssets::Load("Data/Schemes/scheme.forest");
    auto* scheme = dynamic_cast<Scheme*>(asset.get());
    ASSERT_NE(scheme, nullptr);
    EXPECT_EQ(scheme->name(), "scheme.forest");
    EXPECT_EQ(scheme->path(), "Data/Schemes/scheme.forest");
    EXPECT_EQ(scheme->typeName(), "Tavrin.Tests.Scheme");
    EXPECT_EQ(scheme->fogColor, (std::vector<float>{1.f, 0.5f}));
    EXPECT_EQ(scheme->enables, 1);
    // The second load returns the same pointer, and the count staying at 1 shows that OnEnable did
    // not run again.
    EXPECT_EQ(DataAssets::Load("Data/Schemes/scheme.forest"), asset) << "one path, one object";
    EXPECT_EQ(scheme->enables, 1);
}

TEST_F(DataAssetTest, AFolderGivesItsTypedFilesInPathOrderAndPassesOverPlainTexts) {
    TavrinTests::AssetFolder folder(TavrinTests::Files{{"Data/b.json", R"({"type": "Tavrin.Tests.Scheme"})"},
                                                       {"Data/a/z.yml", "type: Tavrin.Tests.Scheme"},
                                                       {"Data/plain.yaml", "days: [1, 2]"},
                                                       {"Data/notes.txt", "type: Tavrin.Tests.Unknown"}});
    std::vector<std::string> names;
    for (const auto& asset : DataAssets::LoadAll("Data")) names.push_back(asset->name());
    // "Data/a/z.yml" sorts before "Data/b.json", so z precedes b: the order follows the whole
    // path, not the asset name. plain.yaml is passed over for having no type, and notes.txt is
    // ignored even though its text has a type line.
    EXPECT_EQ(names, (std::vector<std::string>{"z", "b"}));
}

// One faulty file and a fragment that the error text must contain; the fragment need not be the
// whole message.
struct BadFileCase {
    const char* name;
    const char* file;
    const char* text;
    const char* reason;
};

TEST_F(DataAssetTest, ABadFileFailsNamingTheFileAndTheFault) {
    const BadFileCase cases[] = {
        {"no type", "Data/bad.yaml", "fogColor: [1]",
         "the file bad.yaml has no \"type\" key naming its class"},
        {"an unknown type", "Data/bad.json", R"({"type": "Tavrin.Tests.Missing"})",
         "the file bad.json names the unknown type \"Tavrin.Tests.Missing\""},
        {"a type that is no name", "Data/bad.yaml", "type: [1]", "type: expected the class name as a string"},
        {"a field of the wrong type", "Data/bad.yaml", "type: Tavrin.Tests.Scheme\nfogColor: red",
         "fogColor: expected a list"},
        {"not an object", "Data/bad.yaml", "- 1\n- 2", "the file bad.yaml has no \"type\" key"},
    };
    for (const BadFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one iteration, so each case loads "Data/bad" from its own file, whether that
        // is .yaml or .json.
        TavrinTests::AssetFolder folder(TavrinTests::Files{{c.file, c.text}});
        try {
            DataAssets::Load("Data/bad");
            ADD_FAILURE() << "the file must not load";
        } catch (const engine::assets::AssetError& e) {
            // The error carries the path as requested, without the extension, while several of the
            // messages name the actual file.
            EXPECT_EQ(e.path(), "Data/bad");
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
    // Within a folder, a typed file with an unknown class still fails.
    TavrinTests::AssetFolder folder(TavrinTests::Files{{"Data/bad.yaml", "type: Tavrin.Tests.Missing"}});
    // A missing type marks a plain text and is skipped, but a type that is present must be known,
    // or the whole folder load fails.
    EXPECT_THROW(DataAssets::LoadAll("Data"), engine::assets::AssetError);
}

TEST_F(DataAssetTest, ANameAndAClassAreRegisteredOnce) {
    EXPECT_NO_THROW(DataAssets::Register<Scheme>("Tavrin.Tests.Scheme"));
    // The name is already taken by Scheme, so a different class cannot claim it.
    EXPECT_THROW(DataAssets::Register<OtherScheme>("Tavrin.Tests.Scheme"), Tavrin::Exception);
    // The reverse conflict: the class already has a name. The lookups below show that the refused
    // name left no entry and the first name still stands.
    EXPECT_THROW(DataAssets::Register<Scheme>("Tavrin.Tests.SchemeAgain"), Tavrin::Exception);
    EXPECT_EQ(DataAssets::Find("Tavrin.Tests.SchemeAgain"), nullptr);
    ASSERT_NE(DataAssets::Find(typeid(Scheme)), nullptr);
    EXPECT_EQ(DataAssets::Find(typeid(Scheme))->typeName, "Tavrin.Tests.Scheme");
}

}  // namespace
