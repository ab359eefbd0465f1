/*
 * Builds the camera from the game's own template and pose file, then checks what the camera code
 * relies on: the chain of nodes, and where each pose puts the racer, the track and the landing
 * drums on a portrait screen. SetUp makes the asset store current, registers loaders and types and
 * creates the camera; the tests then apply a pose and project world points through Viewport. No
 * frames are run, so only the content and SetCameraParameters decide the results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/assets/asset_store.h"
#include "framework/core/data_asset.h"
#include "game/racers/camera/camera_fixture.h"
#include "game/world/settings/registration.h"
#include "support/reset_game.h"

namespace {

using tavrin::test::CameraMain;

// The shipped camera template and camera poses over the game's asset folder.
class CameraContent : public ::testing::Test {
  protected:
    // The store must be the main one, and the loaders and types registered, before the template is
    // built and the poses are loaded by name. If the camera is missing, the assertion skips the
    // test body, but TearDown still runs.
    void SetUp() override {
        engine::assets::AssetStore::SetMain(&store);
        Tavrin::DataAssets::RegisterLoader(store);
        Tavrin::Application::Settings::RegisterDataAssets();
        tavrin::test::RegisterCameraTemplateTypes();
        root = tavrin::test::ShippedCameraTemplate()->Build();
        camera = root->GetComponent<CameraMain>();
        ASSERT_NE(camera, nullptr);
        camera->Create(true);
    }
    void TearDown() override {
        // The object goes first, while the store is still current; the main store pointer is
        // cleared last because the store is a member and dies with the fixture.
        engine::SceneObject::DestroyImmediate(root);
        tavrin::test::ResetGame();
        engine::assets::AssetStore::SetMain(nullptr);
    }

    // Where a world point lands on a portrait screen through the inner camera: x, y in 0..1 from
    // the lower left, z the distance in front.
    glm::vec3 Viewport(const glm::vec3& world, float fov) const {
        // In the inner camera's own space the root's position and the pose are already accounted
        // for. At 60 degrees and 10 in front, halfHeight is 5.77 and halfWidth 3.25, so a local y
        // of -2.89 lands at 0.25. A point behind the camera would mirror x and y, which is why z
        // is returned too.
        const glm::vec3 local = camera->cameraBackground()->transform().InverseTransformPoint(world);
        const float halfHeight = std::tan(glm::radians(fov) * 0.5f) * local.z;
        const float halfWidth = halfHeight * kAspect;
        return {0.5f + 0.5f * local.x / halfWidth, 0.5f + 0.5f * local.y / halfHeight, local.z};
    }

    static constexpr float kAspect = 540.f / 960.f;
    engine::World world;
    engine::assets::AssetStore store{std::string(TAVRIN_TEST_FIXTURES) + "/../../assets"};
    engine::SceneObject* root = nullptr;
    CameraMain* camera = nullptr;
};

TEST_F(CameraContent, TheTemplateCarriesTheNodesTheCameraMoves) {
    EXPECT_TRUE(Tavrin::Templates::ComponentTypes::IsA("Tavrin.Application.Entities.CameraMain",
                                                       typeid(Tavrin::Entities::Camera)))
        << "the scenes manager makes the main camera as a framework camera";
    ASSERT_NE(camera->camera(), nullptr);
    ASSERT_NE(camera->cameraBackgroundParent(), nullptr);
    ASSERT_NE(camera->cameraBackground(), nullptr);
    engine::render::Camera* lens = camera->GetCamera();
    ASSERT_NE(lens, nullptr);
    EXPECT_EQ(&lens->object(), &camera->cameraBackground()->object());
    EXPECT_TRUE(lens->object().CompareTag("MainCamera")) << "the renderer's main camera";
    EXPECT_EQ(lens->renderType, engine::render::CameraRenderType::Base);
    // The tilt turns the pose, and the shake moves both.
    EXPECT_EQ(camera->cameraBackground()->object().parent(), &camera->cameraBackgroundParent()->object());
    EXPECT_EQ(camera->cameraBackgroundParent()->object().parent(), &camera->camera()->object());
    EXPECT_EQ(camera->camera()->object().parent(), &camera->object());
}

TEST_F(CameraContent, TheShippedPosesShowTheRacerLowOnTheScreenAndTheTrackAhead) {
    // The cast gives null for a failed load and for an asset of another type. The pointer has to
    // outlive the loops, since a Case only refers to its pose.
    auto poses = std::dynamic_pointer_cast<Tavrin::Application::Settings::Camera>(
        Tavrin::DataAssets::Load("CustomSettings/settings.camera.1"));
    ASSERT_NE(poses, nullptr);
    struct Case {
        const char* name;
        const CameraMain::CameraParameters& pose;
        float fov;
    };
    // At rest the root stands on the racer, here at (0, 10, 200).
    const glm::vec3 racer{0.f, 10.f, 200.f};
    camera->SetPosition(racer);
    for (const Case& c :
         {Case{"menu", poses->menu, 45.f}, Case{"glider", poses->gameGlider, 60.f},
          Case{"parachute", poses->gameParachute, 60.f}, Case{"on foot", poses->gameDriver, 60.f},
          Case{"jetpack flight", poses->jetpackFly, 60.f}}) {
        SCOPED_TRACE(c.name);
        camera->SetCameraParameters(c.pose);
        EXPECT_LT(c.pose.position.z, 0.f) << "behind";
        EXPECT_GT(c.pose.position.y, 0.f) << "above";
        EXPECT_GT(c.pose.transitionTime, 0.f);
        const glm::vec3 onScreen = Viewport(racer, c.fov);
        EXPECT_GT(onScreen.z, 0.f);
        EXPECT_NEAR(onScreen.x, 0.5f, 0.05f) << "centred";
        EXPECT_GT(onScreen.y, 0.12f);
        EXPECT_LT(onScreen.y, 1.f / 3.f) << "in the lower third";
        // A point at the racer's height, 60 further on: a pose with too little view from above
        // fails the 0.15 gap, and one looking too far down fails the 0.9 limit.
        const glm::vec3 ahead = Viewport(racer + glm::vec3(0.f, 0.f, 60.f), c.fov);
        EXPECT_GT(ahead.y, onScreen.y + 0.15f) << "looking down the track";
        EXPECT_LT(ahead.y, 0.9f);
    }
    // The landing from behind and above: the move there from the flight's pose never crosses the
    // racer, and the racer and its drum's number (4 above the drum) are in view.
    {
        SCOPED_TRACE("finish");
        const CameraMain::CameraParameters& pose = poses->finish;
        EXPECT_LT(pose.position.z, 0.f) << "behind";
        // Any value between two negative offsets is negative too, so with both ends behind the
        // racer a blend between them stays there.
        EXPECT_LT(poses->jetpackFly.position.z, 0.f);
        camera->SetCameraParameters(pose);
        for (const glm::vec3& point : {racer, racer + glm::vec3(0.f, 5.f, 0.f)}) {
            const glm::vec3 onScreen = Viewport(point, 60.f);
            EXPECT_GT(onScreen.z, 0.f);
            EXPECT_GT(onScreen.x, 0.1f);
            EXPECT_LT(onScreen.x, 0.9f);
            EXPECT_GT(onScreen.y, 0.1f);
            EXPECT_LT(onScreen.y, 0.9f);
        }
    }
    // The landing drums lie ahead of and below the flight.
    for (const Case& c : {Case{"jetpack prepare", poses->jetpackPrepare, 60.f},
                          Case{"jetpack flight", poses->jetpackFly, 60.f}}) {
        SCOPED_TRACE(c.name);
        camera->SetCameraParameters(c.pose);
        for (const glm::vec3& drum : {glm::vec3(0.f, -8.f, 30.f), glm::vec3(0.f, -15.f, 60.f)}) {
            const glm::vec3 onScreen = Viewport(racer + drum, c.fov);
            EXPECT_GT(onScreen.z, 0.f);
            EXPECT_GT(onScreen.y, 0.05f);
            EXPECT_LT(onScreen.y, 0.95f);
            EXPECT_GT(onScreen.x, 0.05f);
            EXPECT_LT(onScreen.x, 0.95f);
        }
    }
}

}  // namespace
