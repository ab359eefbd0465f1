/*
 * Tests what a racer carries: the rider with its three mesh states, the skins, the glider, canopy
 * and jetpack, and the flash shown at the ceiling. Each test makes a Player or a Bot through the
 * fixture, moves the game between the Menu and Game phases, triggers one change and advances time
 * to see where the parts end up. Several run the same steps for both kinds of racer, since a bot
 * in a glider is shown as a still mesh while the player's rider keeps moving. The pointer flag,
 * the item selection and the pools are shared static state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/fx/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/managers/pools_manager.h"
#include "framework/pools/pool.h"
#include "framework/resources/resource_caches.h"
#include "game/progression/items/items_manager.h"
#include "game/racers/character/bot.h"
#include "game/racers/character/character_fixture.h"
#include "game/racers/character/movement_state.h"
#include "game/racers/character/parts/bounds_hit_effect.h"
#include "game/racers/character/parts/driver.h"
#include "game/racers/character/parts/glider.h"
#include "game/racers/character/parts/jet_pack.h"
#include "game/racers/character/parts/parachute.h"
#include "game/racers/character/parts/parts_pool.h"
#include "game/racers/character/parts/ragdoll_bone.h"
#include "game/racers/character/parts/skin_changer.h"
#include "game/racers/character/player.h"
#include "game/racers/control.h"

namespace {

using namespace Tavrin::Application::Entities;
using Tavrin::Application::Managers::ItemsManager;
using MeshState = Driver::MeshState;

class RacerPartsTest : public tavrin::test::CharacterTest {
  protected:
    // The second argument asks the fixture for a dressed racer. Tests that don't look at the
    // rider's meshes call Make without it.
    template <class T>
    T& MakeDressed(const char* name = "racer") {
        return Make<T>(name, true);
    }
    static engine::SceneObject& Child(Character& racer, std::string_view name) {
        engine::SceneObject* found = racer.driver->object().FindChild(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Which of the rider's meshes shows, and whether its rig animates.
    static void ExpectShown(Character& racer, MeshState state) {
        Driver& driver = *racer.driver;
        EXPECT_EQ(driver.currentMeshState, state);
        // Animated and Ragdoll both show the dynamic mesh and differ only in the animator. It has
        // to be off in Ragdoll, or it would write its own pose over the bones that physics moves.
        const bool posed = state == MeshState::Static;
        EXPECT_EQ(Child(racer, Driver::kStaticMeshChild).activeSelf(), posed);
        EXPECT_EQ(Child(racer, Driver::kDynamicMeshChild).activeSelf(), !posed);
        ASSERT_NE(driver.animator, nullptr);
        EXPECT_EQ(driver.animator->enabled(), state == MeshState::Animated);
    }
    // Tests compare the result by pointer, so they count on the store giving back the same mesh
    // object for the same name.
    static std::shared_ptr<engine::render::Mesh> Mesh(const std::string& name) {
        return engine::assets::AssetStore::Main().Load<engine::render::Mesh>("Models/riders%" + name);
    }
};

TEST_F(RacerPartsTest, ABotsRiderSitsPosedInItsGliderAndMovesOnFootWhileThePlayersAlwaysMoves) {
    struct Case {
        const char* name;
        bool player;
        VehicleType vehicle;
        MeshState shown;
    };
    const Case cases[] = {
        {"player in a glider", true, VehicleType::Glider, MeshState::Animated},
        {"bot in a glider", false, VehicleType::Glider, MeshState::Static},
        {"player on foot", true, VehicleType::None, MeshState::Animated},
        {"bot on foot", false, VehicleType::None, MeshState::Animated},
        {"bot under a canopy", false, VehicleType::Parachute, MeshState::Animated},
    };
    EnterPhase("Menu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both branches are cast to the base class so that the conditional has a single reference
        // type.
        Character& racer = c.player ? static_cast<Character&>(MakeDressed<Player>())
                                    : static_cast<Character&>(MakeDressed<Bot>("bot"));
        // A racer starts out in a glider, so the glider cases need no step here. The canopy case
        // needs two: leave the glider, then pick up the parachute.
        if (c.vehicle != VehicleType::Glider) racer.ExitFromVehicle();
        if (c.vehicle == VehicleType::Parachute) racer.PickParachute();
        ExpectShown(racer, c.shown);
    }
}

TEST_F(RacerPartsTest, ARiderClimbingIntoAGliderMidRaceSettlesAfterASecond) {
    Bot& bot = MakeDressed<Bot>("bot");
    Player& player = MakeDressed<Player>();
    EnterPhase("Menu");
    for (Character* racer : {static_cast<Character*>(&bot), static_cast<Character*>(&player)})
        racer->ExitFromVehicle();
    // Mounting has to happen in the Game phase to count as mid-race. A bot made with its glider in
    // the Menu is posed at once, as the test above expects.
    EnterPhase("Game");
    bot.SitOnGlider();
    player.SitOnGlider();
    // The checks at 0.9 and 1.1 seconds lie on either side of the one-second settling time. Before
    // it the bot still moves; after it only the bot turns static.
    Advance(0.9f);
    ExpectShown(bot, MeshState::Animated);
    ExpectShown(player, MeshState::Animated);
    Advance(0.2f);
    ExpectShown(bot, MeshState::Static);
    ExpectShown(player, MeshState::Animated);
}

TEST_F(RacerPartsTest, ALossOnFootTurnsEitherRiderIntoARagdollALandingOnlyThePlayers) {
    EnterPhase("Menu");
    Bot& bot = MakeDressed<Bot>("bot");
    Player& player = MakeDressed<Player>();
    for (Character* racer : {static_cast<Character*>(&bot), static_cast<Character*>(&player)}) {
        racer->driver->ChangeState(Driver::State::Landed);
        // Both riders still sit in their gliders here. Landing makes the player's go limp, while
        // the bot's stays posed.
        ExpectShown(*racer, racer == &player ? MeshState::Ragdoll : MeshState::Static);
        racer->ExitFromVehicle();
        racer->Lose();
        ExpectShown(*racer, MeshState::Ragdoll);
    }
}

TEST_F(RacerPartsTest, TheRidersBonesKeepTheRigsPoseThroughEveryMeshStateUntilTheRagdollTakesThem) {
    Player& player = MakeDressed<Player>();
    // A ragdoll bone in the rig, as the racers' templates carry: a kinematic body, its collider off.
    engine::SceneObject* hips =
        engine::SceneObject::Create("Hips", &Child(player, Driver::kDynamicMeshChild));
    hips->transform().SetLocalPosition({0.f, 0.9f, 0.1f});
    hips->AddComponent<engine::physics::RigidBody>().SetKinematic(true);
    hips->AddComponent<engine::physics::SphereCollider>().SetEnabled(false);
    hips->AddComponent<Tavrin::Application::Entities::RagdollBone>();
    Driver& driver = *player.driver;
    // Must come after the hips have been given their RagdollBone: the driver collects its bones
    // here, and the count below confirms that it found this one.
    driver.InitPhysics();
    EnterPhase("Menu");
    ASSERT_EQ(driver.ragdoll.bones().size(), 1u);
    // Animated comes twice on purpose. The first pass checks an ordinary change from Static, the
    // second the way back out of Ragdoll, after the bone has been moved.
    for (MeshState state :
         {MeshState::Static, MeshState::Animated, MeshState::Ragdoll, MeshState::Animated}) {
        driver.SetMeshState(state);
        if (state == MeshState::Ragdoll) {
            // Physics can move the bone only once its body stops being kinematic.
            EXPECT_FALSE(hips->GetComponent<engine::physics::RigidBody>()->isKinematic());
            hips->transform().SetLocalPosition({1.f, 0.f, 0.f});  // where the fall took it
            continue;
        }
        // On the last pass the bone comes from (1, 0, 0), where the ragdoll step put it, so this
        // also shows that leaving Ragdoll restores the rig's pose.
        EXPECT_EQ(hips->transform().localPosition(), glm::vec3(0.f, 0.9f, 0.1f))
            << "the bone stands where the rig put it, not at its parent's origin";
    }
}

TEST_F(RacerPartsTest, TheFinishedRiderAnimatesSinksIntoPlaceAndLeavesTheFlagAtTheNextState) {
    EnterPhase("Menu");
    Player& player = MakeDressed<Player>();
    Driver& driver = *player.driver;
    driver.ChangeState(Driver::State::Finished);
    EXPECT_TRUE(driver.animator->GetBool(Driver::isFinishedAnimatorFlag));
    // Slightly more than a second, by which time the rider should have reached its finishing
    // height.
    Advance(1.05f);
    EXPECT_NEAR(driver.GetLocalPosition().y, Driver::kFinishedPosition.y, 1e-4f);
    driver.ChangeState(Driver::State::Run);
    EXPECT_FALSE(driver.animator->GetBool(Driver::isFinishedAnimatorFlag));
}

TEST_F(RacerPartsTest, TheSelectedSkinOfEachGroupDressesThePlayerAndBotsWearTheFirstRiderAndJetpack) {
    for (const char* group : {"Drivers", "Gliders", "Jetpacks", "Parachutes"}) {
        // Item 1 is not the first of its group, so a racer wearing the selection can be told from
        // one wearing the first item. It is unlocked before it is selected, and both happen before
        // a racer is made and dressed.
        ItemsManager::GetGroup(group).UnlockItem(1);
        ItemsManager::GetGroup(group).SelectItem(1);
    }
    EnterPhase("Menu");
    struct Case {
        const char* name;
        bool player;
        const char* rider;
        const char* glider;
        const char* jetpack;
    };
    // The canopy is the selected one for every racer.
    const Case cases[] = {{"player", true, "Other", "glider.bot", "jetpack.other"},
                          {"bot", false, "Plain", "glider.default", "jetpack.default"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character& racer = c.player ? static_cast<Character&>(MakeDressed<Player>())
                                    : static_cast<Character&>(MakeDressed<Bot>("bot"));
        const auto* posed = Child(racer, Driver::kStaticMeshChild).GetComponent<engine::render::MeshFilter>();
        // The bot is posed in its glider at this point, so its moving mesh is switched off.
        // Passing true lets the search find the renderer all the same.
        const auto* moving = Child(racer, Driver::kDynamicMeshChild)
                                 .GetComponentInChildren<engine::render::SkinnedMeshRenderer>(true);
        EXPECT_EQ(posed->sharedMesh(), Mesh(c.rider));
        EXPECT_EQ(moving->sharedMesh(), Mesh(std::string(c.rider) + ".Moving"));
        ASSERT_NE(racer.vehicle, nullptr);
        EXPECT_EQ(racer.vehicle->GetName(), c.glider);
        ASSERT_NE(racer.jetPack, nullptr);
        EXPECT_EQ(racer.jetPack->GetName(), c.jetpack);
        racer.ExitFromVehicle();
        racer.PickParachute();
        ASSERT_NE(racer.vehicle, nullptr);
        EXPECT_EQ(racer.vehicle->GetName(), "parachute.other");
    }
}

// ---- Vehicles -----------------------------------------------------------------------------------

TEST_F(RacerPartsTest, ACanopyPickedUpWithThePointerHeldStaysOpenThroughTheFirstRelease) {
    // In the held pass the first release only uses up the lock: the canopy stays in Fly and
    // lockOpened turns false. In the other pass the first release already closes it. The second
    // press and release must end in Idle either way.
    for (const bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "not held");
        Player& player = Make<Player>();
        EnterPhase("Menu");
        player.ExitFromVehicle();
        EnterPhase("Game");
        // Set before the pickup, because that is the moment the canopy decides whether to lock
        // itself open.
        Control::isPointerDown = held;
        player.PickParachute();
        auto& canopy = dynamic_cast<Parachute&>(*player.vehicle);
        EXPECT_EQ(canopy.lockOpened, held);
        EXPECT_EQ(canopy.state, Parachute::State::Fly);
        player.StopControlling();
        EXPECT_EQ(canopy.state, held ? Parachute::State::Fly : Parachute::State::Idle);
        EXPECT_FALSE(canopy.lockOpened);
        player.StartControlling();
        player.StopControlling();
        EXPECT_EQ(canopy.state, Parachute::State::Idle) << "the lock holds for one release only";
        // The flag is static and would otherwise carry over into the next pass and into later
        // tests.
        Control::isPointerDown = false;
        EnterPhase("Menu");
    }
}

TEST_F(RacerPartsTest, AHiddenCanopyGoesItselfAndLeavesWhateverItsRacerRidesByThen) {
    struct Case {
        const char* name;
        bool finish;        // the racer finishes under it, else leaves it for a glider
        bool stillItsRide;  // the canopy is still the racer's vehicle when it goes
    };
    const Case cases[] = {{"left for a glider", false, false}, {"finished under", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player& player = Make<Player>();
        EnterPhase("Menu");
        player.ExitFromVehicle();
        player.PickParachute();
        // A Ref and not a raw pointer: it turns null when the canopy goes back to the pool, which
        // is how the test sees it leave.
        Tavrin::Entities::Ref<Vehicle> canopy = player.vehicle;
        // Read while the canopy is in use, so its return shows as exactly one more part waiting.
        const int waiting = PartsPool::waitingCount();
        if (c.finish) {
            player.Finish();
        } else {
            player.ExitFromVehicle();
            Advance(0.1f);
            player.SitOnGlider();
        }
        // Left for a glider, the canopy is looked at 0.3 seconds after the exit and again at 0.55.
        // Finished under, it is looked at 0.2 and 0.45 seconds after the finish. It must still be
        // shrinking at the first look and be gone by the second.
        Advance(0.2f);
        ASSERT_NE(canopy.Get(), nullptr) << "still shrinking";
        EXPECT_LT(canopy->GetScaleX(), 1.f);
        // Taken before the canopy goes. In the glider case this is the new glider, which the
        // canopy's return must not clear from the racer; in the other case it is the canopy
        // itself.
        Tavrin::Entities::Ref<Vehicle> ride = player.vehicle;
        Advance(0.25f);
        EXPECT_EQ(canopy.Get(), nullptr) << "the canopy went back to the parts pool";
        EXPECT_EQ(PartsPool::waitingCount(), waiting + 1);
        if (c.stillItsRide) {
            EXPECT_EQ(player.vehicle, nullptr);
        } else {
            ASSERT_NE(ride.Get(), nullptr);
            EXPECT_EQ(player.vehicle.Get(), ride.Get()) << "the glider mounted meanwhile stays";
            EXPECT_NE(dynamic_cast<Glider*>(ride.Get()), nullptr);
        }
        EnterPhase("Menu");
    }
}

TEST_F(RacerPartsTest, AnAbandonedGliderFallsFreeWithTheRacersVelocityAndFiveMoreDownwards) {
    Player& player = Make<Player>();
    EnterPhase("Menu");
    auto& glider = dynamic_cast<Glider&>(*player.vehicle);
    ASSERT_NE(glider.rigidbody, nullptr);
    EXPECT_TRUE(glider.rigidbody->isKinematic()) << "ridden, the racer carries it";
    EXPECT_FALSE(glider.rigidbody->enabled()) << "and its body is out of the physics world";
    EnterPhase("Game");
    player.movement().currentSpeed = 20.f;
    player.movement().currentVelocityY = 3.f;
    // Captured before the exit, because the glider should inherit the velocity the racer had at
    // the moment of leaving it.
    const glm::vec3 velocity = player.GetCurrentVelocity();
    player.ExitFromVehicle();
    EXPECT_EQ(glider.GetParent(), nullptr);
    EXPECT_TRUE(glider.rigidbody->enabled());
    EXPECT_FALSE(glider.rigidbody->isKinematic());
    EXPECT_TRUE(glider.collider->enabled());
    // The drop is subtracted from the vertical part only. A racer rising at 3 with a drop of 5
    // lets go of a glider that sinks at 2, its forward speed unchanged.
    const glm::vec3 expected = velocity + glm::vec3(0.f, -Glider::kAbandonDrop, 0.f);
    EXPECT_NEAR(glider.rigidbody->velocity().y, expected.y, 1e-4f);
    EXPECT_NEAR(glider.rigidbody->velocity().z, expected.z, 1e-4f);
    EnterPhase("Menu");
}

TEST_F(RacerPartsTest, ASecondBoostReplaysTheGlidersBoostAndControlOpensAndClosesIt) {
    Player& player = Make<Player>();
    EnterPhase("Menu");
    auto& glider = dynamic_cast<Glider&>(*player.vehicle);
    EnterPhase("Game");
    player.StartControlling();
    EXPECT_EQ(glider.state, Glider::State::Fly);
    player.StopControlling();
    EXPECT_EQ(glider.state, Glider::State::Fall);
    // Called twice in a row: a boost that arrives during a boost must be accepted and leave the
    // glider in Boost. Landing then takes it to Run.
    glider.OnBoosted();
    glider.OnBoosted();
    EXPECT_EQ(glider.state, Glider::State::Boost);
    glider.OnGrounded();
    EXPECT_EQ(glider.state, Glider::State::Run);
    EnterPhase("Menu");
}

TEST_F(RacerPartsTest, TheJetpackFliesFromTheFlightToTheLanding) {
    Player& player = Make<Player>();
    JetPack& jetpack = *player.jetPack;
    EXPECT_EQ(jetpack.state, JetPack::State::Idle);
    for (const JetPack::State state : {JetPack::State::Fly, JetPack::State::Landed}) {
        jetpack.ChangeState(state);
        EXPECT_EQ(jetpack.state, state);
    }
    player.OnReset();
    // Read through the player again and not through the earlier reference, since the reset takes a
    // jetpack anew.
    EXPECT_EQ(player.jetPack->state, JetPack::State::Idle) << "a reset takes a fresh jetpack, idle";
}

// ---- Effects ------------------------------------------------------------------------------------

TEST_F(RacerPartsTest, TheCeilingFlashGrowsAboveThePlayerFadesAndGoesBackToItsPool) {
    // The pool has to know how to build the effect before it is initialized and asked for one. The
    // factory makes an inactive root with a sprite below it and returns the effect as its Node
    // base.
    Tavrin::Managers::PoolsManager::RegisterTemplate(
        {"Tavrin.Application.Entities.BoundsHitEffect", [] {
             engine::SceneObject* root = engine::SceneObject::Create("flash");
             root->SetActive(false);
             engine::SceneObject::Create("sprite", root)->AddComponent<engine::render::MeshRenderer>();
             return static_cast<Tavrin::Entities::Node*>(&root->AddComponent<BoundsHitEffect>());
         }});
    Tavrin::Managers::PoolsManager::EnsureInitialized();
    Player& player = Make<Player>();
    player.SetPosition({1.f, 5.f, 30.f});
    player.OnBlockBoundsHit();
    Tavrin::Pool& pool = Tavrin::Managers::PoolsManager::GetPool<BoundsHitEffect>();
    ASSERT_EQ(pool.GetActiveElements().size(), 1u);
    auto& flash = static_cast<BoundsHitEffect&>(*pool.GetActiveElements().front());
    EXPECT_EQ(flash.GetPosition(), glm::vec3(1.f, 5.f, 30.f) + BoundsHitEffect::kOffset);
    EXPECT_FLOAT_EQ(flash.GetScaleX(), 0.f);
    ASSERT_NE(flash.sprite, nullptr);
    // A quarter of a second in, the flash is partly grown. At 0.55 seconds in all it has reached
    // full size and been given back.
    Advance(0.25f);
    EXPECT_GT(flash.GetScaleX(), 0.f);
    EXPECT_LT(flash.GetScaleX(), BoundsHitEffect::kGrowth);
    Advance(0.3f);
    EXPECT_FLOAT_EQ(flash.GetScaleX(), BoundsHitEffect::kGrowth);
    // Given back, not destroyed, so the reference taken above can still be read for its scale and
    // state.
    EXPECT_FALSE(flash.isCreated());
    EXPECT_TRUE(pool.GetActiveElements().empty());
}

TEST_F(RacerPartsTest, ASkinChangerWearsTheNumberedMeshOfItsPrefix) {
    engine::SceneObject* object = engine::SceneObject::Create("changer");
    object->AddComponent<engine::render::MeshFilter>();
    auto& changer = object->AddComponent<SkinChanger>();
    changer.prefix = "Look";
    // Starts with 2 and goes on to 1, so the second call has to replace a mesh that is already
    // worn.
    for (int index : {2, 1}) {
        changer.SetSkin(index);
        EXPECT_EQ(object->GetComponent<engine::render::MeshFilter>()->sharedMesh(),
                  Tavrin::Managers::MeshesManager::GetMeshesByName("Look" + std::to_string(index)));
    }
    // Two null meshes would also compare equal in the loop, so this makes sure that Look1 really
    // exists.
    EXPECT_NE(Tavrin::Managers::MeshesManager::GetMeshesByName("Look1"), nullptr);
    EXPECT_THROW(changer.SetSkin(3), std::exception) << "no mesh Look3";
    engine::SceneObject::DestroyImmediate(object);
}

}  // namespace
