#include <gtest/gtest.h>

#include <fmt/format.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "framework/core/exception.h"
#include "framework/entities/text.h"
#include "framework/managers/pools_manager.h"
#include "game/layers.h"
#include "game/world/entities/contacts/contact.h"
#include "game/world/entities/obstacles/drum.h"
#include "game/world/generation/active_zone.h"
#include "game/world/generation/blocks_controller.h"
#include "game/world/generation/generation_fixture.h"
#include "game/world/generation/jetpack_blocks_controller.h"
#include "game/world/settings/registration.h"
#include "serializer/markers/custom_block_active_zone.h"
#include "serializer/poolable_block.h"

namespace {

using Tavrin::Application::Generation::ActiveZone;
using Tavrin::Application::Generation::BlocksController;
using Tavrin::Application::Generation::BlocksGenerator;
using Tavrin::Application::Generation::JetpackBlocksController;
using Tavrin::Application::Managers::DataManager;
using Tavrin::Serialization::PoolableBlock;

class Generation : public tavrin::test::GenerationTest {
  protected:
    // Level: hills 90, bridge 90, ramps 80, canyon 100, rings 80; finish: Meadow a, b.
    void SetUpLevel(std::vector<tavrin::test::Block> level) {
        DataManager::SetBlocksData(std::move(level),
                                   LoadAll({"Jetpack/Meadow/finish.a", "Jetpack/Meadow/finish.b"}));
    }
    void SetUpDefaultLevel() {
        SetUpLevel(LoadAll({"Track/hills", "Track/bridge", "Track/ramps", "Track/canyon", "Track/rings"}));
    }
    std::vector<float> LaidZ() const {
        std::vector<float> z;
        for (const auto& e : main.GetBlocksGenerator().elements())
            z.push_back(e.block->transform().position().z);
        return z;
    }
    // A copy of a shipped block whose zone element (the tool writes it last) is changed by `edit`.
    static tavrin::test::Block WithZoneEdited(
        const std::string& name, const std::function<void(Tavrin::Serialization::MaskElementData&)>& edit) {
        auto block = std::make_shared<Tavrin::Serialization::SerializedBlockData>(*Load(name));
        edit(block->maskElementsData.back());
        block->Initialize();
        return block;
    }
    void TearDown() override {
        jetpack.Reset();
        main.Reset();
        GenerationTest::TearDown();
    }

    BlocksController main;
    JetpackBlocksController jetpack{main};
};

TEST_F(Generation, LaysLevelBlocksEndToEndUpTo400AheadAndTheMarkerShiftsTheNext) {
    SetUpDefaultLevel();
    main.Generate();
    // 0, 90, 180, 260, 360: the cursor reaches 440 and stops; every level block is laid.
    EXPECT_EQ(LaidZ(), (std::vector<float>{0, 90, 180, 260, 360}));
    EXPECT_EQ(main.GetCurrentGenerationPosition().z, 440.f);
    EXPECT_TRUE(main.IsGenerationFinished());

    // With the anchor ahead nothing more is laid from a finished level.
    MoveAnchor(300);
    main.Generate();
    EXPECT_EQ(main.GetBlocksGenerator().elements().size(), 5u);

    // The gap block's generation marker (0, -2, 12) moves everything after it: the next block
    // starts at the gap's position + marker + the gap's length.
    main.Reset();
    MoveAnchor(0);
    SetUpLevel(LoadAll({"Track/hills", "Track/gap", "Track/ramps", "Track/canyon", "Track/rings"}));
    main.Generate();
    EXPECT_EQ(LaidZ(), (std::vector<float>{0, 90, 162, 242, 342}));
    EXPECT_EQ(main.GetBlocksGenerator().elements()[1].block->transform().position().y, 0.f)
        << "the marked block itself stays at the cursor";
    EXPECT_EQ(main.GetBlocksGenerator().elements()[2].block->transform().position(), glm::vec3(0, -2, 162));
    EXPECT_EQ(main.GetBlocksGenerator().GetClosestBlockActiveMin(200.f), -2.f) << "ramps' floor 0 at y -2";
    EXPECT_EQ(main.GetBlocksGenerator().GetClosestBlockActiveMax(200.f), 33.f);
}

TEST_F(Generation, ClearsABlockOnlyOnceItsFarEndIsMoreThan100Behind) {
    SetUpDefaultLevel();
    main.Generate();
    const PoolableBlock* hills = main.GetBlocksGenerator().elements().front().block.Get();
    MoveAnchor(190.f);  // hills end at 90: exactly 100 behind
    main.Clear();
    EXPECT_EQ(main.GetBlocksGenerator().elements().front().block, hills);
    MoveAnchor(190.01f);
    main.Clear();
    EXPECT_EQ(LaidZ(), (std::vector<float>{90, 180, 260, 360}));
    EXPECT_FALSE(hills->root()) << "taken apart";
    MoveAnchor(10000.f);
    main.Clear();
    EXPECT_TRUE(main.GetBlocksGenerator().elements().empty());
}

// Before blocks were held by their hand-out, the generator measured and disposed whatever block its
// pool had meanwhile handed to someone else.
TEST_F(Generation, ABlockItsPoolHandedToAnotherHolderIsNeitherMeasuredNorDisposedFromHere) {
    SetUpDefaultLevel();
    main.Generate();
    PoolableBlock* hills = main.GetBlocksGenerator().elements().front().block.Get();
    const tavrin::test::Block data = Load("Track/hills");
    hills->Dispose();  // taken back behind the generator's back
    PoolableBlock& other = PoolableBlock::Create({0.f, 0.f, 5000.f}, *data);
    ASSERT_EQ(&other, hills) << "last in, first out: the same block, handed out again";
    EXPECT_EQ(main.GetBlocksGenerator().elements().front().block, nullptr);

    MoveAnchor(10000.f);
    main.Clear();
    EXPECT_TRUE(other.isCreated()) << "still the other holder's";
    EXPECT_TRUE(main.GetBlocksGenerator().elements().empty());
    other.Dispose();
}

TEST_F(Generation, FinishBlocksFollowTheLevelEndCycling) {
    SetUpLevel(LoadAll({"Start/start.run"}));  // 50 long
    jetpack.Generate();
    EXPECT_TRUE(jetpack.generators().front() != nullptr);
    EXPECT_EQ(jetpack.currentBlockIndex(), 0) << "nothing before the level's last block is laid";
    main.Generate();
    jetpack.Generate();
    const auto& finish =
        static_cast<const Tavrin::Application::Generation::Generator&>(*jetpack.generators().front());
    ASSERT_GE(finish.elements().size(), 3u);
    EXPECT_EQ(finish.elements()[0].block->transform().position().z, 50.f) << "starts at the level's end";
    const std::vector<std::string> expected{"Data/Blocks/Jetpack/Meadow/finish.a",
                                            "Data/Blocks/Jetpack/Meadow/finish.b",
                                            "Data/Blocks/Jetpack/Meadow/finish.a"};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(finish.elements()[i].data->path(), expected[i]);
    for (std::size_t i = 1; i < finish.elements().size(); ++i)
        EXPECT_EQ(
            finish.elements()[i].block->transform().position().z,
            finish.elements()[i - 1].block->transform().position().z + finish.elements()[i - 1].data->size.z);

    // After a reset the finish blocks start from the new level's end again.
    main.Reset();
    jetpack.Reset();
    SetUpLevel(LoadAll({"Track/hills"}));
    main.Generate();
    jetpack.Generate();
    EXPECT_EQ(finish.elements()[0].block->transform().position().z, 90.f);
}

// Wherever a flight down the middle of the finish comes down, the landing's cast nearly always finds
// a drum, and it is the drum the racer stands on, its multiplier shown on its label.
TEST_F(Generation, TheFinishBlocksLayADrumUnderAlmostEveryLandingDownTheMiddle) {
    using Tavrin::Application::Entities::Contact;
    using Tavrin::Application::Entities::Drum;
    Tavrin::Application::NameGameLayers();     // the stored blocks name their layers
    SetUpLevel(LoadAll({"Start/start.run"}));  // 50 long: the finish starts at 50
    main.Generate();
    jetpack.Generate();
    engine::physics::SyncTransforms();
    int landings = 0, onDrum = 0;
    for (float z = 60.f; z < 400.f; z += 0.5f) {
        ++landings;
        engine::physics::RaycastHit hit;
        const Drum* drum = Contact::CastLandingDrum({0.f, 0.52f, z}, hit);
        if (drum == nullptr) continue;
        ++onDrum;
        // The cast looks 2 ahead of the racer, where its rider comes to rest.
        const glm::vec3 centre = drum->GetPosition();
        EXPECT_LT(glm::length(glm::vec2(centre.x, centre.z - (z + 2.f))), 6.f + 1e-3f)
            << "at " << z << ": on its top";
        ASSERT_NE(drum->text, nullptr);
        EXPECT_EQ(drum->text->GetValue(), fmt::format("{:.1f}", drum->multiplier));
    }
    EXPECT_GT(onDrum, landings * 4 / 5) << onDrum << " of " << landings;
}

TEST_F(Generation, ClosestBlockFloorAndCeiling) {
    SetUpDefaultLevel();
    EXPECT_FALSE(main.GetBlocksGenerator().GetClosestBlockActiveMin(0.f)) << "no live block";
    main.Generate();
    struct Case {
        float z, min, max;
    };
    // Ends: hills 90 [0,30], bridge 180 [-5,30], ramps 260 [0,35], canyon 360, rings 440 [0,30].
    const Case cases[] = {{-50, 0, 30},    {10, 0, 30},  {90, 0, 30},
                          {90.5f, -5, 30}, {200, 0, 35}, {1000, 0, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        EXPECT_EQ(main.GetBlocksGenerator().GetClosestBlockActiveMin(c.z), c.min);
        EXPECT_EQ(main.GetBlocksGenerator().GetClosestBlockActiveMax(c.z), c.max);
    }
    EXPECT_EQ(main.GetBlocksGenerator().GetClosestBlock(1000.f),
              main.GetBlocksGenerator().elements().back().block)
        << "every block behind: the last visited";
    EXPECT_EQ(main.GetBlocksGenerator().GetClosestBlockBounds(10.f)->max().z, 90.f) << "block frame";
}

// The answer is remembered between questions: laying and clearing must be seen by the next one.
TEST_F(Generation, TheClosestBlockFollowsLayingAndClearing) {
    SetUpLevel(LoadAll({"Track/hills", "Track/bridge", "Track/ramps", "Track/canyon", "Track/rings",
                        "Track/hills", "Track/bridge"}));
    main.Generate();  // ends 90, 180, 260, 360, 440
    const BlocksGenerator& blocks = main.GetBlocksGenerator();
    EXPECT_EQ(blocks.GetClosestBlockActiveMin(95.f), -5.f) << "bridge";
    MoveAnchor(190.01f);  // hills go, bridge and ramps move up the list
    main.Clear();
    EXPECT_EQ(blocks.GetClosestBlockActiveMin(95.f), -5.f) << "still bridge";
    EXPECT_EQ(blocks.GetClosestBlock(1000.f), blocks.elements().back().block) << "rings, the last";
    main.Generate();  // hills and bridge again, ending 530 and 620
    EXPECT_EQ(blocks.GetClosestBlock(1000.f), blocks.elements().back().block) << "the new last";
}

TEST_F(Generation, DrumMultipliersCountUpFromOneAfterEachReset) {
    BlocksGenerator& generator = main.GetBlocksGenerator();
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> shown;
        for (int drum = 0; drum < 5; ++drum) {
            generator.UpdateMultiplier();
            shown.push_back(fmt::format("{:.1f}", generator.GetCurrentMultiplier()));
        }
        EXPECT_EQ(shown, (std::vector<std::string>{"1.0", "1.1", "1.2", "1.3", "1.4"}));
        main.Reset();
    }
}

TEST_F(Generation, OneCallLaysAtMost101Blocks) {
    // Lengths that need 101 passes to cover 400 units end normally; 1 unit blocks fail on the 102nd
    // pass, keep what was laid, and the next call goes on from there.
    auto shortBlock = [](float length) {
        auto block = std::make_shared<Tavrin::Serialization::SerializedBlockData>(*Load("Track/hills"));
        block->size.z = length;
        block->Initialize();
        return block;
    };
    SetUpLevel(std::vector<tavrin::test::Block>(110, shortBlock(3.97f)));
    EXPECT_NO_THROW(main.Generate());
    EXPECT_EQ(main.currentBlockIndex(), 101);

    main.Reset();
    SetUpLevel(std::vector<tavrin::test::Block>(400, shortBlock(1.f)));
    try {
        main.Generate();
        ADD_FAILURE() << "no error";
    } catch (const Tavrin::Exception& e) {
        EXPECT_STREQ(e.what(), "Exceeded allowed generation attempts count.");
    }
    EXPECT_EQ(main.currentBlockIndex(), 102);
    EXPECT_EQ(main.GetCurrentGenerationPosition().z, 102.f);
    EXPECT_THROW(main.Generate(), Tavrin::Exception);
    EXPECT_EQ(main.currentBlockIndex(), 204);
}

TEST_F(Generation, TheZoneIsFoundByItsMarkerNotItsName) {
    auto renamed = WithZoneEdited("Track/hills", [](auto& zone) {
        for (auto& component : zone.componentsInfo) {
            auto values = nlohmann::json::parse(component.ValuesText());
            if (values.contains("name")) values["name"] = "somewhere.else";
            component.SetValuesText(values.dump());
        }
    });
    ASSERT_TRUE(ActiveZone::IsStoredIn(*renamed));
    SetUpLevel({renamed});
    main.Generate();
    ASSERT_EQ(main.GetBlocksGenerator().elements().size(), 1u);
    EXPECT_EQ(main.GetBlocksGenerator()
                  .elements()[0]
                  .block->root()
                  ->object()
                  .FindChild("somewhere.else")
                  ->GetComponent<Tavrin::Serialization::CustomBlockActiveZone>()
                  ->object()
                  .name(),
              "somewhere.else");
    EXPECT_EQ(main.GetBlocksGenerator().GetClosestBlockActiveMax(10.f), 30.f);
    EXPECT_EQ(main.GetBlocksGenerator().GetClosestBlockBounds(10.f)->max().z, 90.f);
}

TEST_F(Generation, ABlockWithoutActiveZoneFailsAtPreparationAndIsNotLeftLaid) {
    auto noZone = std::make_shared<Tavrin::Serialization::SerializedBlockData>(*Load("Track/hills"));
    noZone->maskElementsData.pop_back();  // the tool writes the zone last
    noZone->Initialize();
    // A zone object still there but stored without its collider is no zone either.
    auto noCollider = WithZoneEdited("Track/hills", [](auto& zone) {
        std::erase_if(zone.componentsInfo, [](const auto& c) { return c.componentName == "BoxCollider"; });
    });
    for (const auto& block : {noZone, noCollider}) {
        ASSERT_FALSE(ActiveZone::IsStoredIn(*block));
        DataManager::SetBlocksData({block}, LoadAll({"Jetpack/Meadow/finish.a"}));
        try {
            DataManager::InitData();
            ADD_FAILURE() << "no error";
        } catch (const Tavrin::Exception& e) {
            EXPECT_NE(std::string(e.what()).find("Data/Blocks/Track/hills"), std::string::npos) << e.what();
        }
    }

    // Laid anyway, it is reported once, naming the block, goes straight back to the pool and is
    // skipped: the next block is laid after it, and later frames do not try it again.
    DataManager::SetBlocksData({noZone, Load("Track/ramps")}, LoadAll({"Jetpack/Meadow/finish.a"}));
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
    spdlog::default_logger()->sinks().push_back(sink);
    EXPECT_NO_THROW(main.Generate());
    EXPECT_NO_THROW(main.Generate());
    spdlog::default_logger()->sinks().pop_back();
    int reports = 0;
    for (const std::string& line : sink->last_formatted()) {
        if (line.find(ActiveZone::kMissingMessage) == std::string::npos) continue;
        ++reports;
        EXPECT_NE(line.find("Data/Blocks/Track/hills"), std::string::npos) << line;
    }
    EXPECT_EQ(reports, 1);
    ASSERT_FALSE(main.GetBlocksGenerator().elements().empty());
    EXPECT_EQ(main.GetBlocksGenerator().elements()[0].data->path(), "Data/Blocks/Track/ramps");
    EXPECT_EQ(main.GetBlocksGenerator().elements()[0].block->transform().position().z, 90.f)
        << "laid where it would follow the skipped block";
    EXPECT_EQ(Tavrin::Managers::PoolsManager::GetPool<PoolableBlock>().GetActiveElements().size(),
              main.GetBlocksGenerator().elements().size())
        << "no block of the failed one is left active";
}

// A block size that no race could lay past (or that stacks blocks at one z) fails at preparation,
// naming the block, level and finish blocks alike.
TEST_F(Generation, ABlockOfNoSaneSizeFailsAtPreparation) {
    for (const glm::vec4& size : {glm::vec4(24.f, 35.f, -1e38f, 0.f), glm::vec4(24.f, 35.f, 0.f, 0.f),
                                  glm::vec4(24.f, 35.f, 1e38f, 0.f), glm::vec4(1e38f, 35.f, 90.f, 0.f),
                                  glm::vec4(24.f, 35.f, std::nanf(""), 0.f)}) {
        SCOPED_TRACE(size.z);
        auto block = std::make_shared<Tavrin::Serialization::SerializedBlockData>(*Load("Track/hills"));
        block->size = size;
        for (bool asFinish : {false, true}) {
            if (asFinish)
                DataManager::SetBlocksData({Load("Track/ramps")}, {block});
            else
                DataManager::SetBlocksData({block}, LoadAll({"Jetpack/Meadow/finish.a"}));
            try {
                DataManager::InitData();
                ADD_FAILURE() << "no error";
            } catch (const Tavrin::Exception& e) {
                EXPECT_NE(std::string(e.what()).find("Data/Blocks/Track/hills: size"), std::string::npos)
                    << e.what();
            }
        }
    }
}

TEST_F(Generation, FinishBlocksLoadFromTheLocationFolderAndCycle) {
    DataManager::LoadData({"Data/Blocks/Track/hills"}, "Data/Blocks/Jetpack/Canyon");
    ASSERT_EQ(DataManager::finishBlocksData().size(), 2u);
    DataManager::InitData();
    const auto* a = DataManager::finishBlocksData()[0].get();
    const auto* b = DataManager::finishBlocksData()[1].get();
    EXPECT_EQ(a->path(), "Data/Blocks/Jetpack/Canyon/finish.a");
    for (const auto& [index, block] :
         std::vector<std::pair<int, const void*>>{{0, a}, {1, b}, {2, a}, {5, b}, {-1, b}})
        EXPECT_EQ(&DataManager::GetJetpackBlock(index), block) << index;

    try {
        DataManager::LoadData({}, "Data/Blocks/Jetpack/Nowhere");
        ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("Data/Blocks/Jetpack/Nowhere"), std::string::npos) << e.what();
    }
    EXPECT_THROW(DataManager::GetJetpackBlock(0), Tavrin::Exception) << "never a division by zero";
}

// Every shipped level's blocks and every location's finish blocks prepare for the race.
TEST_F(Generation, EveryShippedLevelAndLocationPrepares) {
    Tavrin::Application::Settings::RegisterDataAssets();
    int levels = 0, locations = 0;
    for (const std::string& path : scene.store.List("Locations")) {
        SCOPED_TRACE(path);
        const auto file = nlohmann::json::parse(scene.store.Text(path));
        if (file.value("type", "") == "Tavrin.Application.Settings.Level") {
            ++levels;
            const auto blocks = file["data"].get<std::vector<std::string>>();
            EXPECT_FALSE(blocks.empty());
            EXPECT_NO_THROW(DataManager::LoadData(blocks, "Data/Blocks/Jetpack/Meadow"));
            EXPECT_NO_THROW(DataManager::InitData());
        } else if (file.contains("jetpackBlocksFolder")) {
            ++locations;
            EXPECT_NO_THROW(DataManager::LoadData({}, std::string(DataManager::finishBlocksDataPath) +
                                                          file["jetpackBlocksFolder"].get<std::string>()));
        }
    }
    EXPECT_GE(levels, 15);
    EXPECT_GE(locations, 3);
}

}  // namespace
