/*
 * Checks that world objects written in a description survive storage: their values, references,
 * classes and enabled or active state. The first test stores one block with many kinds of object,
 * loads it with fresh managers, lays it and runs a table of checks by object name. The second
 * feeds the tool pieces it must refuse and looks for the piece's name in the error. The third
 * edits a stored file so that a reference leads to the wrong kind of object, then lays the block
 * twice while a log sink collects warnings. Each test that lays a block follows the same order:
 * write the files, build the world over the folder, initialize the data, create, dispose.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "framework/core/data_asset.h"
#include "framework/entities/text.h"
#include "game/layers.h"
#include "game/world/entities/block.h"
#include "game/world/entities/boosts/boost_air.h"
#include "game/world/entities/boosts/boost_ground.h"
#include "game/world/entities/contacts/ip_play_animation.h"
#include "game/world/entities/contacts/ip_play_particle.h"
#include "game/world/entities/decor/material_property_block_helper.h"
#include "game/world/entities/decor/new_record_flag.h"
#include "game/world/entities/obstacles/drum.h"
#include "game/world/entities/obstacles/obstacle.h"
#include "game/world/entities/pickups/coin.h"
#include "game/world/entities/pickups/key.h"
#include "game/world/entities/pickups/vehicle_bubble.h"
#include "game/world/entities/triggers/change_mechanic_trigger.h"
#include "game/world/entities/triggers/change_position_x_trigger.h"
#include "game/world/entities/triggers/controll_disable_trigger.h"
#include "game/world/entities/triggers/trigger_slowmotion_enter.h"
#include "game/world/entities/triggers/trigger_slowmotion_exit.h"
#include "game/world/serialization/registration.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/poolable_block.h"
#include "serializer/serialized_block_data.h"
#include "serializer/serializer_fixture.h"
#include "tools/block_tool/block_content.h"
#include "tools/block_tool/content_sync.h"
#include "tools/block_tool/staging_folder.h"
#include "tools/block_tool/stored_blocks.h"

namespace {

namespace E = Tavrin::Application::Entities;
using block_tool::BlockContent;
using block_tool::BlockDescription;
using block_tool::StagingFolder;
using engine::SceneObject;
using Tavrin::Application::Settings::CharacterVehicleType;
using tavrin::test::Below;

// One object of every world record, each with values other than its defaults, and references to
// objects below them. The tool stores them; the block laid from its pools must carry them again.
constexpr const char* kDescription = R"(materials:
  floor: [0.6, 0.8, 0.9, 1]
blocks:
  Track/objects:
    length: 40
    zone: [0, 20]
    pieces:
      - {name: floor, shape: Cube, at: [0, -0.5, 20], size: [18, 1, 40], material: floor, solid: true}
      - {name: coin, object: Coin, shape: Cube, at: [0, 2, 5], material: floor, trigger: true, values: {isDeadly: true}}
      - name: holder
        shape: Cube
        at: [0, 0, 8]
        material: floor
        children:
          - {name: key, object: Key, at: [0, 4, 0], trigger: true}
      - {name: ring, object: BoostAir, at: [0, 4, 10], trigger: true, values: {isDeadly: true}}
      - {name: pad, object: BoostGround, at: [0, 1, 12], trigger: true}
      - name: drum
        object: [Drum, MaterialPropertyBlockHelper]
        shape: Cylinder
        at: [0, 0.25, 30]
        material: floor
        trigger: true
        values: {text: ./label, isDeadly: true, renderers: [./label, ./cap]}
        children:
          - {name: label, object: Text, at: [0, 3, 0]}
          - {name: cap, shape: Cube, at: [0, 1, 0], material: floor}
      - name: mechanic
        object: ChangeMechanicTrigger
        at: [0, 2, 15]
        trigger: true
        values: {entryPoint: ./entry, bubble: ./bubble, entryVehicle: 2}
        children:
          - {name: entry, shape: Cube, at: [0, 3, 2], material: floor}
          - {name: bubble, object: VehicleBubble, at: [0, 1, 0]}
      - {name: side, object: ChangePositionXTrigger, at: [0, 2, 18], trigger: true, values: {neededX: 3.5}}
      - {name: control, object: ControllDisableTrigger, at: [0, 2, 20], trigger: true, values: {enabled: false}}
      - {name: slow, object: TriggerSlowmotionEnter, at: [0, 2, 22], trigger: true, values: {time: 0.5, value: 0.25}}
      - {name: fast, object: TriggerSlowmotionExit, at: [0, 2, 24], trigger: true, values: {time: 0.75}}
      - name: wall
        object: Obstacle
        shape: Cube
        at: [6, 1, 26]
        material: floor
        solid: true
        values: {isDeadly: true}
        children:
          - {name: spin, object: IP_PlayAnimation, at: [0, 0, 0], values: {animationName: Spin, invokeType: 2}}
          - {name: burst, object: IP_PlayParticle, at: [0, 0, 0], values: {invokeType: 1}}
      - {name: sign, object: Text, at: [0, 5, 35], values: {parameter: "x{0}"}}
      - {name: node, object: Node, at: [0, 5, 36]}
      - {name: plain, object: Block, at: [0, 0, 37]}
      - {name: start, object: BlockStart, at: [0, 0, 38], values: {enabled: false}}
      - {name: finish, object: BlockFinish, at: [0, 0, 39]}
      - name: stage
        object: BlockStage
        at: [0, 0, 0]
        values: {newRecordFlag: ./flag}
        children:
          - name: flag
            object: NewRecordFlag
            at: [4, 0, 38]
            active: false
            values: {animation: ./cloth}
            children:
              - {name: cloth, shape: Cube, at: [0, 3, 0], material: floor}
)";

// A value lost on the way would come back as its default, so the description mostly gives values
// that differ from it. Fields the description leaves out are checked for staying empty.
TEST(WorldRecords, EveryWorldObjectComesBackFromTheStoredBlockAsAuthored) {
    Tavrin::Application::NameGameLayers();
    StagingFolder staging;
    // Generating needs the number of the Ground layer, so the layers have to be named before this
    // call.
    const auto files = tavrin::test::WriteStoredBlocks(kDescription, "objects.yaml", staging.path(),
                                                       engine::Layers::NameToLayer("Ground"));
    // Fatal, because without this file there is no block for the rest of the test to load.
    ASSERT_TRUE(files.count("Data/Blocks/Track/objects.json"));

    // Laid as the game lays it, from managers that never saw the tool's run.
    tavrin::test::StoredBlockWorld stored(staging.path(), "Data/Blocks/Track/objects");
    auto& data = stored.data;
    // The data is null when the key does not load as a block, and it is dereferenced from here on.
    ASSERT_NE(data, nullptr);
    data->Initialize();
    auto& block = Tavrin::Serialization::PoolableBlock::Create({0, 0, 100}, *data);
    SceneObject& root = block.root()->object();

    // Searches the whole tree below the root by name, depth first, and takes the first match.
    // Names in the description therefore have to be unique for a check to reach the object it
    // means. A miss is recorded as a failure and the root is returned in its place.
    auto find = [&root](const char* name) -> SceneObject& {
        SceneObject* found = Below(root, name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : root;
    };
    // Looked up after the world is built, because building it resets the game and names the layers
    // again.
    const int interactable = engine::Layers::NameToLayer("Interactable");
    struct Case {
        const char* object;
        // A std::function, so that checks which capture find and checks which capture nothing fit
        // in one table.
        std::function<void(SceneObject&)> check;
    };
    // The captures are references to locals of this test, which is enough because the table is run
    // before the test ends.
    const Case cases[] = {
        {"coin", [](SceneObject& o) { EXPECT_TRUE(o.GetComponent<E::Coin>()->isDeadly); }},
        {"key", [](SceneObject& o) { EXPECT_FALSE(o.GetComponent<E::Key>()->isDeadly); }},
        {"ring", [](SceneObject& o) { EXPECT_TRUE(o.GetComponent<E::BoostAir>()->isDeadly); }},
        {"pad", [](SceneObject& o) { EXPECT_FALSE(o.GetComponent<E::BoostGround>()->isDeadly); }},
        {"drum",
         [&](SceneObject& o) {
             auto* drum = o.GetComponent<E::Drum>();
             EXPECT_TRUE(drum->isDeadly);
             // The path ./label names a child of the drum. The field receives the Text component
             // on that child, not the child itself.
             EXPECT_EQ(drum->text, find("label").GetComponent<Tavrin::Entities::Text>());
             // The description gives no particles, so the field stays empty.
             EXPECT_EQ(drum->particles, nullptr);
             // Two stored renderers, the first an object without one: none in its place.
             auto* helper = o.GetComponent<E::MaterialPropertyBlockHelper>();
             // Order and length of the list are kept: the label has no renderer and leaves a null
             // in the first place, and the cap's renderer stays second. Dropping the null would
             // move the cap to index 0.
             EXPECT_EQ(helper->renderers,
                       (std::vector<engine::render::Renderer*>{
                           nullptr, find("cap").GetComponent<engine::render::Renderer>()}));
             // The description never names this link. The drum ends up with the helper that stands
             // on the same object.
             EXPECT_EQ(drum->mpBlockHelper, helper);
         }},
        {"mechanic",
         [&](SceneObject& o) {
             auto* trigger = o.GetComponent<E::ChangeMechanicTrigger>();
             // Written as the number 2 in the description; enum values are stored by number.
             EXPECT_EQ(trigger->entryVehicle, CharacterVehicleType::Parachute);
             // Here the reference is to the scene object itself, a plain cube without a class of
             // its own, while the bubble below resolves to a component.
             EXPECT_EQ(trigger->GetEntryPoint(), &find("entry"));
             EXPECT_EQ(trigger->bubble, find("bubble").GetComponent<E::VehicleBubble>());
         }},
        {"bubble",
         [](SceneObject& o) { EXPECT_EQ(o.GetComponent<E::VehicleBubble>()->pickUpParticle, nullptr); }},
        {"side",
         [](SceneObject& o) { EXPECT_FLOAT_EQ(o.GetComponent<E::ChangePositionXTrigger>()->neededX, 3.5f); }},
        // Common keys of a disabled component are applied, and it stays disabled.
        {"control",
         [](SceneObject& o) {
             auto* trigger = o.GetComponent<E::ControllDisableTrigger>();
             // GetComponent still finds a disabled component, so its state can be read.
             EXPECT_FALSE(trigger->enabled());
             EXPECT_EQ(o.tag(), "Untagged");
         }},
        {"slow",
         [](SceneObject& o) {
             // The numbers 0.5 and 0.25 differ from each other, so swapping time and value would
             // be noticed.
             auto* trigger = o.GetComponent<E::TriggerSlowmotionEnter>();
             EXPECT_FLOAT_EQ(trigger->time, 0.5f);
             EXPECT_FLOAT_EQ(trigger->value, 0.25f);
         }},
        {"fast",
         [](SceneObject& o) { EXPECT_FLOAT_EQ(o.GetComponent<E::TriggerSlowmotionExit>()->time, 0.75f); }},
        {"wall",
         [](SceneObject& o) {
             EXPECT_TRUE(o.GetComponent<E::Obstacle>()->isDeadly);
             // The two parts are the children spin and burst. The wall's values do not list them;
             // it comes to know them from the objects below it.
             EXPECT_EQ(o.GetComponent<E::Obstacle>()->interactableParts().size(), 2u);
         }},
        {"spin",
         [](SceneObject& o) {
             auto* part = o.GetComponent<E::IP_PlayAnimation>();
             EXPECT_EQ(part->animationName, "Spin");
             // The number 2 in the description. The burst uses 1, which is
             // InteractionWithCharacter, so the two parts tell the values apart.
             EXPECT_EQ(part->invokeType, E::InteractablePart::InvokeType::InteractionWithPlayer);
         }},
        {"burst",
         [](SceneObject& o) {
             EXPECT_EQ(o.GetComponent<E::IP_PlayParticle>()->invokeType,
                       E::InteractablePart::InvokeType::InteractionWithCharacter);
         }},
        {"sign",
         [](SceneObject& o) { EXPECT_EQ(o.GetComponent<Tavrin::Entities::Text>()->parameter, "x{0}"); }},
        {"node", [](SceneObject& o) { EXPECT_NE(o.GetComponent<Tavrin::Entities::Node>(), nullptr); }},
        // Each block root comes back as its own class, not a base or a kin of it.
        {"plain", [](SceneObject& o) { EXPECT_EQ(typeid(*o.GetComponent<E::Block>()), typeid(E::Block)); }},
        {"start",
         [](SceneObject& o) {
             // Fetched through the base class. Applied to the object behind the pointer, typeid
             // gives the class it really has, so a plain Block in place of a BlockStart would
             // fail.
             auto* start = o.GetComponent<E::Block>();
             EXPECT_EQ(typeid(*start), typeid(E::BlockStart));
             EXPECT_FALSE(start->enabled());
         }},
        {"finish",
         [](SceneObject& o) { EXPECT_EQ(typeid(*o.GetComponent<E::Block>()), typeid(E::BlockFinish)); }},
        // The flag waits inactive and uncreated until a record landing raises it; the cloth carries
        // no clip player, so its reference comes back as none.
        {"stage",
         [&](SceneObject& o) {
             // The reference holds although the flag is inactive, so resolving it does not depend
             // on the target being active.
             EXPECT_EQ(o.GetComponent<E::BlockStage>()->newRecordFlag,
                       find("flag").GetComponent<E::NewRecordFlag>());
         }},
        {"flag",
         [](SceneObject& o) {
             auto* flag = o.GetComponent<E::NewRecordFlag>();
             // The lookup by name walks all children, active or not, which is how the inactive
             // flag gets here.
             EXPECT_FALSE(o.activeSelf());
             EXPECT_FALSE(flag->isCreated());
             EXPECT_EQ(flag->animation, nullptr);
         }},
    };
    for (const Case& c : cases) {
        // Names the object in a failure, as the checks share the loop's lines.
        SCOPED_TRACE(c.object);
        SceneObject& o = find(c.object);
        // Holds for every object in the table, with or without a collider: the sign and the node
        // are on this layer as well as the triggers. Plain shapes such as the cap or the holder
        // are not in the table.
        EXPECT_EQ(o.layer(), interactable);
        c.check(o);
    }
    // A trigger piece keeps its trigger collider; the key stands on its holder.
    EXPECT_TRUE(find("coin").GetComponent<engine::physics::BoxCollider>()->isTrigger());
    // The key has an object and no shape, and still keeps its place below the holder, a plain
    // cube.
    EXPECT_EQ(find("key").parent(), &find("holder"));
    // Given back while the world that owns the pools' setup is still standing.
    block.Dispose();
}

// A piece naming a class without a record, or a reference to nothing, fails naming the piece.
TEST(WorldRecords, ABadObjectOrReferenceFailsNamingThePiece) {
    Tavrin::Application::NameGameLayers();
    const std::string head =
        "materials:\n  floor: [1, 1, 1, 1]\nblocks:\n  Track/a:\n    length: 10\n"
        "    zone: [0, 10]\n    pieces:\n";
    // World object classes and pooled entity classes are separate sets of names: Coin is a good
    // object in the test above and is refused here as an entity. The drum's case fails because
    // nothing below it has the name given in the path.
    const struct {
        std::string piece;
        const char* message;
    } cases[] = {
        {"      - {name: odd, object: Unknown, at: [0, 0, 0]}\n",
         "piece odd: no world object class is named Unknown"},
        {"      - {name: drum, object: Drum, at: [0, 0, 0], values: {text: ./label}}\n",
         "piece drum: nothing below it is named label"},
        {"      - {name: lamp, entity: Coin, at: [0, 0, 0]}\n",
         "piece lamp: no pooled entity class is named Coin"},
        {"      - {name: lamp, entity: Lantern, at: [0, 0, 0]}\n",
         "piece lamp: no pooled entity class is named Lantern"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        // A new folder for each case, so nothing from one failed run is there for the next.
        StagingFolder staging;
        try {
            // Parsing and generating share the try block, so the test does not care which of them
            // throws.
            BlockContent::Generate(BlockDescription::Parse(head + c.piece, "a.yaml"), staging.path(), 8);
            // Runs only if the piece was accepted, and lets the other cases go on.
            ADD_FAILURE() << "generated";
        } catch (const std::exception& error) {
            // Searches the whole message, so text may stand before or after the expected part.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

// Warnings of the log, for the test that reads them.
class WarningSink : public spdlog::sinks::base_sink<std::mutex> {
  public:
    // Keeps a reference to the caller's list, not a copy, so the list must live for as long as the
    // sink can still be called.
    explicit WarningSink(std::vector<std::string>& lines) : lines_(lines) {}

  protected:
    // Called by base_sink with its mutex held, so adding to the list needs no lock here. The
    // payload is only a view into the message, and its text is copied because the view does not
    // outlast the call.
    void sink_it_(const spdlog::details::log_msg& message) override {
        // Only this exact level is collected; errors are passed over too.
        if (message.level == spdlog::level::warn)
            lines_.emplace_back(message.payload.data(), message.payload.size());
    }
    // Nothing is buffered, so there is nothing to flush.
    void flush_() override {}

  private:
    std::vector<std::string>& lines_;
};

// A stored reference that leads to an object without the wanted component leaves the field empty:
// the drum is laid and darkens without its label, and the block, the record's key and the path are
// logged once for the block, not at every lay. The tool stores such a reference as none; here the
// stored block is edited to lead to the drum's cap, as a block edited by hand would.
TEST(WorldRecords, AReferenceToAnObjectWithoutItsComponentLeavesItEmptyAndIsLoggedOnce) {
    Tavrin::Application::NameGameLayers();
    StagingFolder staging;
    // The drum is the root's first child and the cap the drum's first child, which gives them the
    // paths [0] and [0, 0]. The path ./cap leads to an object without a Text, so the tool itself
    // stores no reference.
    tavrin::test::WriteStoredBlocks(R"(
materials:
  floor: [1, 1, 1, 1]
blocks:
  Track/inert:
    length: 10
    zone: [0, 10]
    pieces:
      - name: drum
        object: [Drum, MaterialPropertyBlockHelper]
        shape: Cylinder
        at: [0, 0.25, 5]
        material: floor
        trigger: true
        values: {text: ./cap}
        children:
          - {name: cap, shape: Cube, at: [0, 1, 0], material: floor}
)",
                                    "inert.yaml", staging.path(), engine::Layers::NameToLayer("Ground"));
    const auto file = staging.path() / "Data/Blocks/Track/inert.json";
    nlohmann::json edited;
    // The temporary stream is closed at the end of this statement, before the same file is opened
    // again for writing.
    std::ifstream(file) >> edited;
    // Elements and components are taken by reference, since the edit has to land in the document
    // and not in a copy.
    for (auto& element : edited["maskElementsData"])
        for (auto& component : element["componentsInfo"])
            if (component["componentName"] == "Drum") {
                // A copy of the drum's own path, to which the child index 0 is added: [0] becomes
                // [0, 0]. The drum's entry keeps its path.
                nlohmann::json cap = element["pathToRootTransform"];
                cap.push_back(0);
                component["values"]["text"]["path"] = cap;
            }
    // Also a temporary: the text is flushed and the file closed here, so the load below reads all
    // of it.
    std::ofstream(file) << edited.dump(2);
    // Has to come after the edit, because the constructor loads the block from the folder.
    tavrin::test::StoredBlockWorld stored(staging.path(), "Data/Blocks/Track/inert");
    auto& data = stored.data;
    ASSERT_NE(data, nullptr);

    std::vector<std::string> warnings;
    auto sink = std::make_shared<WarningSink>(warnings);
    auto& sinks = spdlog::default_logger()->sinks();
    // Added only now, so warnings logged while the world was built are not counted. The sinks
    // already there stay in use.
    sinks.push_back(sink);
    // Inside the captured stretch, so a warning given here counts as much as one given at a lay.
    data->Initialize();
    // Two lays are needed to tell one warning for the block from one for each lay, which would
    // make two.
    for (int lay = 0; lay < 2; ++lay) {
        SCOPED_TRACE(lay);
        auto& block = Tavrin::Serialization::PoolableBlock::Create({0, 0, 100.f * float(lay)}, *data);
        SceneObject* drumObject = Below(block.root()->object(), "drum");
        ASSERT_NE(drumObject, nullptr);
        auto* drum = drumObject->GetComponent<E::Drum>();
        // Empty on both lays: the reference is neither filled with something else nor filled in
        // later.
        EXPECT_EQ(drum->text, nullptr);
        // There is nothing to compare after these two calls. The check is that the drum gets
        // through them with text null.
        drum->EnableColorEffect();
        drum->DisableColorEffect();
        block.Dispose();
    }
    // Takes out this sink alone, found by its pointer, and leaves the others. The logger is shared
    // by the whole test binary, while the list the sink writes to ends with this test, so it must
    // not stay behind.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
    // Fatal, because the next check reads warnings[0].
    ASSERT_EQ(warnings.size(), 1u);
    // The block is named by the last part of its key, inert for Track/inert, and the path is the
    // one put in by the edit.
    EXPECT_EQ(warnings[0],
              "Block inert: Drum key text leads along [0, 0] to an object without a Text; it stays empty");
}

}  // namespace
