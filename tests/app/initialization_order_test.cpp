#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "app/initialization_order.h"
#include "framework/core/initialization_table.h"
#include "framework/startup.h"
#include "game/startup.h"
#include "serializer/startup.h"

namespace {

using Tavrin::Directors::InitializationTable;

// Classes in the start-up order that no layer builds yet. Once a layer registers one, this test
// asks for it to come off the list.
const std::set<std::string_view> kNotBuiltYet = {
    "Tavrin.Application.Managers.InputManager",
    "Tavrin.Application.Managers.MusicManager",
    "Tavrin.Application.Managers.RendererManager",
    "Tavrin.Application.Managers.RendererManager.BaseRenderer",
    "Tavrin.Application.Managers.RendererManager.BaseRenderer.SettingsDelegate",
    "Tavrin.Application.Managers.RendererManager.RendererChest",
    "Tavrin.Application.Managers.RendererManager.RendererDriver",
    "Tavrin.Application.Managers.RendererManager.RendererGlider",
    "Tavrin.Application.Managers.RendererManager.RendererJetpack",
    "Tavrin.Application.Managers.RendererManager.RendererParachute",
    "Tavrin.Application.Managers.RendererManager.Renderer",
    "Tavrin.Application.Managers.SoundManager",
};

// What the layers register with the app's order handed down first, as the app does it: one
// "registered NAME" line per class, or "failed REASON" when a registration is refused. Run in a
// child process, because the layers register once per process and the other tests here start the
// whole game.
std::string RegistrationsInChild() {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "failed pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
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
        const bool written =
            ::write(pipeEnds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        std::_Exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "failed child exit\n";
    return report;
}

TEST(InitializationOrder, EveryClassInTheOrderIsRegisteredOrListedAsNotBuiltYet) {
    std::set<std::string, std::less<>> registered;
    std::istringstream lines(RegistrationsInChild());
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
