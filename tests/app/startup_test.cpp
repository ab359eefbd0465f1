#include <gtest/gtest.h>

#include <filesystem>

#include "app/startup.h"
#include "framework/core/director.h"
#include "framework/core/events.h"

namespace {

// The whole game as the executable starts it, headless, on the shipped content: every layer's
// registrations, the load phases, the start-up walk and the first reset.
TEST(Startup, HeadlessRunStartsAndResetsOnTheShippedContent) {
    const auto data = std::filesystem::temp_directory_path() / "tavrin-app-startup";
    std::filesystem::remove_all(data);
    int resets = 0;
    auto counter = Tavrin::Events::PostReset.Add([&resets] { ++resets; });
    app::Options options;
    options.headless = true;
    options.frames = 600;
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    EXPECT_EQ(app::Run(options), 0);
    EXPECT_EQ(resets, 1);
    Tavrin::Events::PostReset -= counter;
    std::filesystem::remove_all(data);
}

}  // namespace
