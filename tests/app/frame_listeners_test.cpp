#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_hooks.h"
#include "app/session.h"
#include "app/startup.h"
#include "engine/core/load_phases.h"
#include "framework/core/events.h"
#include "framework/core/initialization_table.h"
#include "support/reset_game.h"

namespace {

namespace fs = std::filesystem;
using Tavrin::ListenerOrder;

// The managers an event's list holds, front to back, as their places read back.
std::vector<std::string> PlacedOwners(const Tavrin::Event<>& event) {
    std::vector<std::string> owners;
    for (const std::int32_t place : event.places())
        if (const std::string_view owner = ListenerOrder::OwnerAt(event, place); !owner.empty())
            owners.emplace_back(owner);
    return owners;
}

// The table's managers as the event lists them: the states manager has two lines, the phase
// machine's and the UI machine's.
std::vector<std::string> Expected(const Tavrin::IEvent& event) {
    std::vector<std::string> owners;
    for (const Tavrin::EventListeners& entry : app::FrameListeners()) {
        if (entry.event != &event) continue;
        for (const std::string& owner : entry.owners) {
            owners.push_back(owner);
            if (owner == "Tavrin.Application.Managers.StatesManager") owners.push_back(owner);
        }
    }
    return owners;
}

// The game started as the executable starts it, with the managers of the frame table first used
// either by the walk, in its order, or all at once before the walk, in the table's reverse order.
// Either way the first frame finds them in the table's order, and every manager the table names
// has its place taken: none is missing, and none handles a frame event outside the table (that
// would fail the start-up).
TEST(FrameListeners, TheManagersRunInTheTablesOrderWhicheverIsUsedFirst) {
    const fs::path root =
        fs::temp_directory_path() / ("tavrin-frame-listeners-" + std::to_string(::getpid()));
    for (const bool reversed : {false, true}) {
        fs::remove_all(root);
        std::vector<std::string> update, lateUpdate;
        auto firstFrame = Tavrin::Events::LateUpdate.Add([&] {
            if (!update.empty()) return;
            update = PlacedOwners(Tavrin::Events::Update);
            lateUpdate = PlacedOwners(Tavrin::Events::LateUpdate);
        });
        app::Options options;
        options.headless = true;
        options.frames = 300;
        options.dataDir = (root / "data").string();
        options.assetDir = TAVRIN_ASSET_DIR;
        const auto useFirst = [reversed](app::Session&) {
            if (!reversed) return;
            engine::LoadPhases::Register(engine::LoadPhase::AfterFirstScene, "test.managersFirst", [] {
                std::vector<std::string> managers;
                for (const Tavrin::EventListeners& entry : app::FrameListeners())
                    managers.insert(managers.end(), entry.owners.begin(), entry.owners.end());
                const auto types = Tavrin::Directors::InitializationTable::Collect();
                for (auto name = managers.rbegin(); name != managers.rend(); ++name) {
                    const auto type = std::find_if(types.begin(), types.end(),
                                                   [&](const auto& t) { return t.qualifiedName == *name; });
                    ASSERT_NE(type, types.end()) << *name;
                    ASSERT_NE(type->initialize, nullptr) << *name;
                    type->initialize();
                }
            });
        };
        EXPECT_EQ(app::Run(options, useFirst), 0);
        Tavrin::Events::LateUpdate -= firstFrame;
        tavrin::test::EndGameRun();
        const char* what = reversed ? "used first in reverse" : "used first by the walk";
        EXPECT_EQ(update, Expected(Tavrin::Events::Update)) << what;
        EXPECT_EQ(lateUpdate, Expected(Tavrin::Events::LateUpdate)) << what;
    }
    fs::remove_all(root);
}

}  // namespace
