/*
 * Checks that loading a level asset fails when its distance is zero, negative or absent, and that
 * the error names both the asset and the field. A temporary asset folder supplies three bad levels
 * and a good one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "framework/core/data_asset.h"
#include "framework/settings/asset_folder.h"
#include "game/world/settings/level.h"
#include "game/world/settings/registration.h"

namespace {

// A level nobody can finish (and whose bot schedule would divide by its length) never loads.
TEST(FieldLevel, ALevelWithoutALengthIsRejectedNamingIt) {
    Tavrin::Application::Settings::RegisterDataAssets();
    // The number is pasted in as text, so each case reaches the parser exactly as written.
    const auto level = [](const std::string& distance) {
        return R"({"type": "Tavrin.Application.Settings.Level", "distance": )" + distance + "}";
    };
    TavrinTests::AssetFolder folder(
        {{"Levels/level.zero.json", level("0")},
         {"Levels/level.negative.json", level("-50")},
         {"Levels/level.missing.json", R"({"type": "Tavrin.Application.Settings.Level"})"},
         {"Levels/level.good.json", level("600")}});
    Tavrin::DataAssets::RegisterLoader(engine::assets::AssetStore::Main());
    for (const char* name : {"level.zero", "level.negative", "level.missing"}) {
        SCOPED_TRACE(name);
        const std::string path = std::string("Levels/") + name;
        try {
            Tavrin::DataAssets::Load(path);
            // Records a failure without leaving the test, so the remaining names are still tried.
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("distance"), std::string::npos) << e.what();
        }
    }
    // The control case: it shows that the rejections above come from the distance and not from the
    // folder or loader setup.
    const auto good = std::dynamic_pointer_cast<Tavrin::Application::Settings::Level>(
        Tavrin::DataAssets::Load("Levels/level.good"));
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->GetDistance(), 600.f);
}

}  // namespace
