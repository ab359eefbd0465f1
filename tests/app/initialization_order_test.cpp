#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "app/initialization_order.h"
#include "framework/core/initialization_table.h"
#include "framework/startup.h"
#include "game/startup.h"
#include "serializer/startup.h"
#include "support/fresh_process.h"

namespace {

using Tavrin::Directors::InitializationTable;

// Classes in the start-up order that no layer builds yet. Once a layer registers one, this test
// asks for it to come off the list.
const std::set<std::string_view> kNotBuiltYet = {
    "Tavrin.Application.Managers.InputManager",
    "Tavrin.Application.Managers.RendererManager",
    "Tavrin.Application.Managers.RendererManager.BaseRenderer",
    "Tavrin.Application.Managers.RendererManager.BaseRenderer.SettingsDelegate",
    "Tavrin.Application.Managers.RendererManager.RendererChest",
    "Tavrin.Application.Managers.RendererManager.RendererDriver",
    "Tavrin.Application.Managers.RendererManager.RendererGlider",
    "Tavrin.Application.Managers.RendererManager.RendererJetpack",
    "Tavrin.Application.Managers.RendererManager.RendererParachute",
    "Tavrin.Application.Managers.RendererManager.Renderer",
};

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

}  // namespace

// The child half of the test below; skipped unless a parent started it.
TEST(InitializationOrderChild, RegistersEveryLayer) {
    const char* reportPath = tavrin::test::FreshProcessReportPath();
    if (!reportPath) GTEST_SKIP() << "runs only when a parent test starts it";
    std::string report;
    try {
        InitializationTable::ClearForTests();
        InitializationTable::SetOrder(app::InitializationOrder());
        Tavrin::RegisterFrameworkStartup();
        Tavrin::Serialization::RegisterSerializerStartup();
        Tavrin::Application::RegisterGameStartup();
        for (const auto& type : InitializationTable::Collect())
            report += "registered " + type.qualifiedName + "\n";
    } catch (const std::exception& e) {
        report += std::string("failed ") + e.what() + "\n";
    }
    std::ofstream(reportPath) << report;
}

namespace {

TEST(InitializationOrder, EveryClassInTheOrderIsRegisteredOrListedAsNotBuiltYet) {
    std::set<std::string, std::less<>> registered;
    std::istringstream lines(RegistrationsInFreshProcess());
    for (std::string line; std::getline(lines, line);) {
        ASSERT_TRUE(line.starts_with("registered ")) << line;
        registered.insert(line.substr(11));
    }
    const auto order = app::InitializationOrder();
    for (std::string_view name : order) {
        const bool isRegistered = registered.contains(name);
        const bool listed = kNotBuiltYet.contains(name);
        if (isRegistered && listed) ADD_FAILURE() << name << " is built now: take it off kNotBuiltYet";
        if (!isRegistered && !listed)
            ADD_FAILURE() << name << " is in the start-up order but no layer registers it";
    }
    for (std::string_view name : kNotBuiltYet)
        EXPECT_TRUE(std::find(order.begin(), order.end(), name) != order.end())
            << name << " is listed as not built yet but is not in the start-up order";
}

}  // namespace
