/*
 * Checks that holders of objects they do not own read a destroyed target as none. The cases share
 * one fixture world: each sets up a target, hands it to a holder, destroys it and then asks the
 * holder again. The generation anchor, camera manager and canvas manager are reached through
 * static calls, so what one case leaves in them would reach the next unless it is cleared in
 * between. The contact memory is a local object and needs no such clearing.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "framework/entities/camera.h"
#include "framework/entities/canvas.h"
#include "framework/managers/camera_manager.h"
#include "framework/managers/canvas_manager.h"
#include "game/world/entities/contacts/contact_memory.h"
#include "game/world/generation/generation_anchor.h"
#include "support/reset_game.h"

namespace {

using Tavrin::Application::Entities::ContactMemory;
using Tavrin::Application::Generation::GenerationAnchor;
using Tavrin::Managers::CameraManager;
using Tavrin::Managers::CanvasManager;

// Holders that keep an object they do not own, and what each reads once the object is destroyed
// behind its back (a test's world ending, a driver object going without a word). Before they held
// ids these reads went to freed memory.
class GoneTargets : public ::testing::Test {
  protected:
    // Runs after each case as well as once more at the end of the test, so both calls must
    // tolerate having nothing left to clear.
    void TearDown() override {
        GenerationAnchor::Follow(nullptr);
        tavrin::test::ResetGame();
    }

    // The returned component belongs to the new scene object, so the reference dangles as soon as
    // that object is destroyed.
    static Tavrin::Entities::Camera& MakeCamera(const char* name, float z) {
        engine::SceneObject* object = engine::SceneObject::Create(name);
        object->transform().SetPosition({0.f, 0.f, z});
        object->AddComponent<engine::render::Camera>();
        return object->AddComponent<Tavrin::Entities::Camera>();
    }

    engine::World world;
};

TEST_F(GoneTargets, EachHolderReadsItsDestroyedTargetAsNone) {
    struct Case {
        const char* holder;
        std::function<void(engine::World&)> run;
    };
    const Case cases[] = {
        {"the generation anchor falls back to the main camera",
         [](engine::World&) {
             Tavrin::Entities::Camera& main = MakeCamera("main", 40.f);
             CameraManager::SetCameras(&main, nullptr);
             engine::SceneObject* driver = engine::SceneObject::Create("driver");
             // 250 differs from the main camera's 40, so each read of z shows which of the two the
             // anchor used.
             driver->transform().SetPosition({0.f, 0.f, 250.f});
             GenerationAnchor::Follow(&driver->transform());
             ASSERT_FLOAT_EQ(GenerationAnchor::z(), 250.f);
             engine::SceneObject::DestroyImmediate(driver);
             EXPECT_FLOAT_EQ(GenerationAnchor::z(), 40.f);
         }},
        {"the camera manager forgets destroyed cameras, and the anchor reads 0",
         [](engine::World&) {
             Tavrin::Entities::Camera& main = MakeCamera("main", 40.f);
             Tavrin::Entities::Camera& ui = MakeCamera("ui", 0.f);
             CameraManager::SetCameras(&main, &ui);
             engine::SceneObject::DestroyImmediate(&main.object());
             // From here `main` dangles, so the check goes through the manager; `ui` is still
             // alive and must be kept.
             EXPECT_EQ(CameraManager::camera(), nullptr);
             EXPECT_EQ(CameraManager::ui(), &ui);
             EXPECT_FLOAT_EQ(GenerationAnchor::z(), 0.f);
         }},
        {"the canvas manager skips a destroyed canvas when the director starts",
         [](engine::World& world) {
             Tavrin::Entities::Camera& ui = MakeCamera("ui", 0.f);
             CameraManager::SetCameras(nullptr, &ui);
             engine::SceneObject* canvas = engine::SceneObject::Create("canvas");
             canvas->AddComponent<engine::ui::Canvas>();
             CanvasManager::SetCanvas(&canvas->AddComponent<Tavrin::Entities::Canvas>());
             // The other cases destroy at once; this one takes the deferred route, which the flush
             // completes before the manager is asked.
             engine::SceneObject::Destroy(canvas);
             world.FlushDestroyed();
             EXPECT_EQ(CanvasManager::canvas(), nullptr);
             // Nothing is checked afterwards: the case passes if the call returns without touching
             // the destroyed canvas.
             CanvasManager::OnDirectorStarted();
         }},
        {"a racer's contact memory takes a new collider after the last one is destroyed",
         [](engine::World&) {
             engine::SceneObject* first = engine::SceneObject::Create("first");
             ContactMemory memory;
             memory.Remember(&first->AddComponent<engine::physics::SphereCollider>());
             engine::SceneObject::DestroyImmediate(first);
             EXPECT_EQ(memory.last(), nullptr);
             // The allocator often hands the freed memory straight back: a new collider, same address.
             engine::SceneObject* next = engine::SceneObject::Create("next");
             // A memory comparing bare addresses could take this collider for the one it
             // remembered before.
             EXPECT_TRUE(memory.Handles(&next->AddComponent<engine::physics::SphereCollider>(), false));
         }},
    };
    for (const Case& c : cases) {
        // Names the case in failure messages, since the expectations sit inside shared lambdas.
        SCOPED_TRACE(c.holder);
        c.run(world);
        // A failed ASSERT leaves only its lambda, so this still runs and the next case starts with
        // cleared managers.
        TearDown();
    }
}

}  // namespace
