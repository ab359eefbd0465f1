#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/bitmap.h"
#include "framework/resources/resource_text.h"
#include "game/ui/controllers/rendered_scene.h"
#include "game/ui/upgrades/upgrades_fixture.h"

namespace {

using Tavrin::Application::Managers::CurrencyManager;
using Tavrin::Managers::StorageManager;
using tavrin::test::Box;
using tavrin::test::CountNear;

// The menu's upgrade cards and develop panels drawn off-screen at the window's size. Skips
// without any GL. With TAVRIN_UI_UPGRADES_SCREENSHOT / TAVRIN_UI_DEVELOP_SCREENSHOT set, each
// case writes its picture there.
class UpgradesRenderTest : public tavrin::test::Rendered<tavrin::test::MenuTemplatesScene> {
  protected:
    static engine::render::Bitmap Draw(const char* screenshotVariable) { return Shot(screenshotVariable); }
    Box ScreenBox(std::string_view path) const { return tavrin::test::ScreenBox(*Find(path)); }
};

// The boost card still offers its free level, the coins card its paid one: green and orange.
TEST_F(UpgradesRenderTest, TheCardsShowTheirOneButtonInTheKitsColours) {
    settings().isUpgradesEnabled = true;
    settings().isFreeUpgradesEnabled = true;
    settings().upgradesAvailableAfterLevel = 3;
    StorageManager::SetBool("upgrade-free-state-Tavrin.Application.Managers.ScoreUpgrade", false);
    CurrencyManager::Add(250);
    level = 4;
    Build({"menu.currency", "menu.level", "upgrades"});
    EnterMenu();
    Step(1.f);
    const engine::render::Bitmap pixels = Draw("TAVRIN_UI_UPGRADES_SCREENSHOT");
    const glm::vec3 green(0.30f, 0.82f, 0.42f), orange(1.f, 0.6f, 0.1f);
    const Box free = ScreenBox("upgrades/bottom/background/boost/buttonFree");
    const Box paid = ScreenBox("upgrades/bottom/background/score/buttonNormal");
    EXPECT_GT(CountNear(pixels, free, green), free.area() / 4);
    EXPECT_EQ(CountNear(pixels, free, orange), 0) << "only the free button on the boost card";
    EXPECT_GT(CountNear(pixels, paid, orange), 0);
    EXPECT_EQ(CountNear(pixels, paid, green), 0) << "only the paid button on the coins card";
}

// Develop mode on: the level steps beside the level number, the build and the remote panels.
TEST_F(UpgradesRenderTest, InDevelopModeTheTestersPanelsShowOnTheMenu) {
    Tavrin::Develop::SetUnlocked(true);
    Tavrin::Develop::SetState(Tavrin::Develop::State::Enabled);
    Tavrin::ResourceText::SetReader([](std::string_view path) -> std::optional<std::string> {
        if (path != "Settings/build") return std::nullopt;
        return std::string("id: 1\nnumber: 27\nversion: 0.1.0\ncommit: c0ffee\nbranch: wip/upgrades\n");
    });
    level = 3;
    Build({"menu.currency", "menu.level", "develop.level", "develop.settings", "develop.remote"});
    EnterMenu();
    Step(1.f);
    const engine::render::Bitmap pixels = Draw("TAVRIN_UI_DEVELOP_SCREENSHOT");
    const glm::vec3 white(1.f);
    for (const char* step : {"develop.level/previous/background/buttonPrevious/label",
                             "develop.level/next/background/buttonNext/label"})
        EXPECT_GT(CountNear(pixels, ScreenBox(step), white), 50) << step;
    EXPECT_GT(CountNear(pixels, ScreenBox("develop.remote/buttonInfo/label"), white), 20);
    EXPECT_EQ(TextOf("develop.settings/build"), "build 27");
    EXPECT_EQ(TextOf("develop.settings/branch"), "wip/upgrades");
    Tavrin::ResourceText::SetReader(nullptr);
}

}  // namespace
