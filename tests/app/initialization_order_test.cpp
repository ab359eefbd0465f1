#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/initialization_order.h"
#include "framework/core/events.h"
#include "framework/core/initialization_table.h"
#include "framework/startup.h"
#include "game/startup.h"
#include "serializer/startup.h"
#include "support/fresh_process.h"

namespace {

using Tavrin::Directors::InitializationTable;

// What the layers register with the app's order handed down first, as the app does it: one
// "registered NAME" line per class, or "failed REASON" when a registration is refused. Run in a
// fresh process, because the layers register once per process and the other tests here start the
// whole game.
std::string RegistrationsInFreshProcess() {
    const std::string reportPath =
        (std::filesystem::temp_directory_path() / ("tavrin-registrations-" + std::to_string(::getpid())))
            .string();
    const auto child =
        tavrin::test::RunInFreshProcess("InitializationOrderChild.RegistersEveryLayer", reportPath);
    std::remove(reportPath.c_str());
    if (!child.exited || child.exitCode != 0) return child.report + "failed child exit\n";
    return child.report;
}

// Events whose handler order follows the managers' first use.
std::vector<std::pair<std::string_view, const Tavrin::IEvent*>> FrameAndResetEvents() {
    return {{"Update", &Tavrin::Events::Update},
            {"LateUpdate", &Tavrin::Events::LateUpdate},
            {"PreReset", &Tavrin::Events::PreReset},
            {"Reset", &Tavrin::Events::Reset},
            {"PostReset", &Tavrin::Events::PostReset}};
}

}  // namespace

// The child half of the test below; skipped unless a parent started it.
TEST(InitializationOrderChild, RegistersEveryLayer) {
    const char* reportPath = tavrin::test::FreshProcessReportPath();
    if (!reportPath) GTEST_SKIP() << "runs only when a parent test starts it";
    std::string report;
    try {
        InitializationTable::Clear();
        InitializationTable::SetOrder(app::InitializationOrder());
        Tavrin::RegisterFrameworkStartup();
        Tavrin::Serialization::RegisterSerializerStartup();
        Tavrin::Application::RegisterGameStartup();
        for (const auto& type : InitializationTable::Collect())
            report += "registered " + type.qualifiedName + "\n";
        for (const auto& [name, event] : FrameAndResetEvents())
            report +=
                "subscribers " + std::string(name) + " " + std::to_string(event->subscriberCount()) + "\n";
    } catch (const std::exception& e) {
        report += std::string("failed ") + e.what() + "\n";
    }
    std::ofstream(reportPath) << report;
}

namespace {

// The walk visits every class of the order, and nothing else, in the order's sequence: the 121
// entries --verbose prints, the input manager and the renderer manager with its nested classes
// in their places among the game's managers.
TEST(InitializationOrder, TheLayersRegisterEveryClassOfTheOrderAndTheWalkKeepsItsSequence) {
    std::vector<std::string> registered;
    std::istringstream lines(RegistrationsInFreshProcess());
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("subscribers ")) {
            EXPECT_TRUE(line.ends_with(" 0"))
                << line << ": registering a class subscribes nothing; the walk or "
                << "the class's first use does";
            continue;
        }
        ASSERT_TRUE(line.starts_with("registered ")) << line;
        registered.push_back(line.substr(11));
    }
    const auto order = app::InitializationOrder();
    EXPECT_EQ(order.size(), 121u);
    EXPECT_EQ(registered, std::vector<std::string>(order.begin(), order.end()));

    const auto at = [&](std::string_view name) {
        return std::find(order.begin(), order.end(), name) - order.begin();
    };
    const std::string_view renderer = "Tavrin.Application.Managers.RendererManager";
    EXPECT_EQ(at("Tavrin.Application.Managers.InputManager"),
              at("Tavrin.Application.Managers.GenerationManager") + 1);
    EXPECT_EQ(at(renderer), at("Tavrin.Application.Managers.RecordsManager") + 1);
    EXPECT_EQ(at("Tavrin.Application.Managers.SceneManager"), at(renderer) + 9)
        << "the renderer manager's eight nested classes follow it";
}

}  // namespace
