#include <gtest/gtest.h>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "app/startup.h"
#include "engine/assets/asset_store.h"
#include "framework/templates/object_template.h"
#include "support/case_folder.h"
#include "support/reset_game.h"

namespace {

// Every shipped template gives each entity in it the children its class declares, so no renamed or
// dropped child leaves a panel with a button that does nothing. The message names the template, the
// object and the path.
TEST(DeclaredChildren, EveryShippedTemplateHasTheChildrenItsClassesDeclare) {
    const auto data = tavrin::test::CaseFolder("tavrin-app-declared-children");
    std::filesystem::remove_all(data);
    app::Options options;
    options.headless = true;
    options.frames = 600;
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    // Registers every class the templates may name; a template this test is about to name may stop
    // the start-up itself, which other tests report.
    try {
        (void)app::Run(options);
    } catch (const std::exception&) {
    }

    engine::assets::AssetStore store(TAVRIN_ASSET_DIR);
    Tavrin::Templates::Template::RegisterLoader(store);
    const auto prefabs = store.LoadAll<Tavrin::Templates::Template>("Prefabs");
    EXPECT_GT(prefabs.size(), 100u);
    std::vector<std::string> missing;
    for (const auto& prefab : prefabs)
        for (std::string& line : prefab->MissingChildren()) missing.push_back(std::move(line));
    std::string report;
    for (const std::string& line : missing) report += line + "\n";
    EXPECT_TRUE(missing.empty()) << report;
    tavrin::test::EndGameRun();
    std::filesystem::remove_all(data);
}

}  // namespace
