/*
 * Takes a block of breakable and physics objects from its description through the stored files to
 * a laid block, twice over. The tool writes the files to a staging folder, fresh managers load the
 * block from there, and each lay checks the objects, breaks some of them, lets the tweens run out
 * and disposes of the block. The second lay draws on the same block data after the first was
 * broken, so state left over from the break would fail the same checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/layers.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/tween/tweens.h"
#include "framework/core/data_asset.h"
#include "game/layers.h"
#include "game/world/entities/breakables/aerostat_asian.h"
#include "game/world/entities/breakables/barrel.h"
#include "game/world/entities/breakables/barrel_part.h"
#include "game/world/entities/breakables/mine.h"
#include "game/world/entities/breakables/rope_window.h"
#include "game/world/entities/breakables/window.h"
#include "game/world/entities/obstacles/box.h"
#include "game/world/entities/obstacles/road_limiter.h"
#include "game/world/serialization/registration.h"
#include "serializer/managers/masked_pools_manager.h"
#include "serializer/poolable_block.h"
#include "serializer/serialized_block_data.h"
#include "serializer/serializer_fixture.h"
#include "tools/block_tool/staging_folder.h"
#include "tools/block_tool/stored_blocks.h"

namespace {

namespace E = Tavrin::Application::Entities;
using block_tool::StagingFolder;
using engine::SceneObject;
using tavrin::test::Below;

// One of each physics object, breakable and blowable as the shipped blocks hold them: bodies on the
// objects the physics moves, pieces stored inactive below their owners.
constexpr const char* kDescription = R"(materials:
  wood: [0.8, 0.6, 0.4, 1]
blocks:
  Track/breakables:
    length: 40
    zone: [0, 20]
    pieces:
      - {name: crate, object: Box, shape: Cube, at: [0, 1, 5], material: wood, trigger: true, body: 3, values: {isDeadly: true}}
      - {name: limiter, object: RoadLimiter, shape: Cube, at: [8, 1, 5], material: wood, trigger: true, body: 2}
      - name: window
        object: Window
        shape: Cube
        at: [0, 3, 10]
        size: [6, 6, 0.2]
        material: wood
        trigger: true
        children:
          - {name: shard, object: BrakeablePart, shape: Cube, at: [0.25, 0.25, 0], size: [0.5, 0.5, 1], material: wood, solid: true, body: 0.3, active: false}
      - {name: rope, object: RopeWindow, shape: Cube, at: [0, 3, 15], material: wood, trigger: true, values: {isDeadly: true}}
      - {name: mine, object: Mine, shape: Cylinder, at: [0, 0.3, 20], material: wood, trigger: true, values: {explosion: ./light}, children: [{name: light, shape: Cube, at: [0, 1, 0], material: wood}]}
      - name: balloon
        object: AerostatAsian
        shape: Cylinder
        at: [0, 9, 25]
        material: wood
        trigger: true
        values: {barrel: ./barrel, isDeadly: true}
        children:
          - name: barrel
            object: Barrel
            shape: Cylinder
            at: [0, -3, 0]
            material: wood
            trigger: true
            body: 1
            children:
              - {name: stave, object: BarrelPart, shape: Cube, at: [0.3, 0, 0], material: wood, solid: true, body: 0.2, active: false}
)";

// Stored by the tool and laid as the game lays it: the records carry their values, the objects
// start as kinematic triggers with their pieces waiting; a block broken and laid again from its
// pools is whole again.
TEST(BreakableRecords, BlocksStoreTheObjectsAndLayThemWholeAgainAfterABreak) {
    // Comes first because the Ground layer is looked up by name just below.
    Tavrin::Application::NameGameLayers();
    StagingFolder staging;
    const auto files = tavrin::test::WriteStoredBlocks(kDescription, "breakables.yaml", staging.path(),
                                                       engine::Layers::NameToLayer("Ground"));

    // Built after the files are written, since its constructor loads the block. The key has
    // neither the staging path nor the .json ending.
    tavrin::test::StoredBlockWorld stored(staging.path(), "Data/Blocks/Track/breakables");
    auto& data = stored.data;
    ASSERT_NE(data, nullptr);
    // Done once, before the first Create, and not repeated for the second lay.
    data->Initialize();

    for (int lay = 0; lay < 2; ++lay) {
        SCOPED_TRACE(lay == 0 ? "first lay" : "laid again after the break");
        auto& block = Tavrin::Serialization::PoolableBlock::Create({0, 0, 100}, *data);
        SceneObject& root = block.root()->object();
        // Returns the root when nothing is found, because a fatal assertion cannot be used in a
        // lambda that returns a value.
        auto find = [&root](const char* name) -> SceneObject& {
            SceneObject* found = Below(root, name);
            EXPECT_NE(found, nullptr) << name;
            return found ? *found : root;
        };
        auto* crate = find("crate").GetComponent<E::Box>();
        EXPECT_TRUE(crate->isDeadly);
        EXPECT_TRUE(crate->isTrigger());
        ASSERT_NE(crate->rigidbody, nullptr);
        EXPECT_TRUE(crate->rigidbody->isKinematic());
        // The number after body in the description is the mass.
        EXPECT_FLOAT_EQ(crate->rigidbody->mass(), 3.f);
        // The limiter is given no values, so this is the default.
        EXPECT_FALSE(find("limiter").GetComponent<E::RoadLimiter>()->isDeadly);
        EXPECT_TRUE(find("rope").GetComponent<E::RopeWindow>()->isDeadly);
        // The rope is a trigger without a body key, and a trigger alone brings no rigid body.
        EXPECT_EQ(find("rope").GetComponent<engine::physics::RigidBody>(), nullptr);
        // The light has no effect on it: the reference comes back as none.
        EXPECT_EQ(find("mine").GetComponent<E::Mine>()->explosion, nullptr);
        auto* balloon = find("balloon").GetComponent<E::AerostatAsian>();
        auto* barrel = find("barrel").GetComponent<E::Barrel>();
        EXPECT_TRUE(balloon->isDeadly);
        // The path ./barrel leads to a child object, but the field gets the Barrel component on
        // it.
        EXPECT_EQ(balloon->barrel, barrel);
        EXPECT_EQ(balloon->animations, nullptr);
        EXPECT_TRUE(barrel->isCreated());
        EXPECT_FALSE(barrel->isBlown());

        // Both pieces are looked up before the break. Afterwards the shard has no parent, so a
        // search below the root would no longer reach it.
        SceneObject& shard = find("shard");
        SceneObject& stave = find("stave");
        for (SceneObject* piece : {&shard, &stave}) {
            EXPECT_FALSE(piece->activeSelf());
            // The stave is found by this lookup too, although its own class is BarrelPart.
            EXPECT_FALSE(piece->GetComponent<E::BrakeablePart>()->isCreated());
        }
        EXPECT_EQ(shard.parent(), &find("window"));
        // The shard's own x size 0.5 times the window's 6 gives 3 in the world.
        EXPECT_NEAR(shard.transform().lossyScale().x, 3.f, 1e-4f);
        EXPECT_NE(stave.GetComponent<E::BarrelPart>(), nullptr);

        // Break what breaks; the pieces leave, shrink away, and the block goes back to its pools.
        find("window").GetComponent<E::Window>()->Brake();
        barrel->Brake();
        // The shard leaves the window at once, before any tween has been updated.
        EXPECT_EQ(shard.parent(), nullptr);
        // 600 steps of 0.01 make six seconds of tween time without any waiting.
        for (int i = 0; i < 600; ++i) engine::tween::Update(0.01f, 0.01f);
        // The shard must be back to not created here, the state in which the next lay expects its
        // pieces.
        EXPECT_FALSE(shard.GetComponent<E::BrakeablePart>()->isCreated());
        // Ends this lay before the next Create, so the second block can reuse the pooled elements.
        block.Dispose();
    }
}

}  // namespace
