/*
 * Checks how the start-up scene comes together in stages. EnsureInitialized builds the cameras,
 * the canvas with its presentations and the misc prefabs; DirectorStarted then gives the canvas
 * its UI camera, and ApplicationLoaded adds the auto prefabs. Presentations are on the canvas from
 * the beginning but are created only when the state machine reaches a state that shows them. The
 * tests reach all of this through the static camera, canvas and prefab managers.
 */
#include "framework/managers/scenes_manager.h"

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "framework/core/events.h"
#include "framework/entities/camera.h"
#include "framework/entities/canvas.h"
#include "framework/entities/text.h"
#include "framework/managers/camera_manager.h"
#include "framework/managers/canvas_manager.h"
#include "framework/ui_scene.h"

namespace {

using Tavrin::Managers::CameraManager;
using Tavrin::Managers::CanvasManager;
using Tavrin::Managers::PrefabsManager;
using Tavrin::Managers::ScenesManager;

// Lists the direct children in sibling order, so a comparison of names also checks the drawing
// order.
std::vector<std::string> ChildNames(const engine::SceneObject& object) {
    std::vector<std::string> names;
    for (const engine::SceneObject* child : object.children()) names.push_back(child->name());
    return names;
}

// Searches the registry of prefab instances, not the world, so an object made in another way is
// not found.
bool Exists(std::string_view name) {
    for (const Tavrin::Entities::Node* node : PrefabsManager::instances())
        if (node->object().name() == name) return true;
    return false;
}

class ScenesManagerTest : public tavrin::test::UiSceneTest {
  protected:
};

TEST_F(ScenesManagerTest, BuildsCamerasCanvasMiscAndThePresentationsInDrawingOrder) {
    ScenesManager::EnsureInitialized();

    // ASSERT rather than EXPECT, because the lines below dereference these pointers and the test
    // has to stop if one is null.
    ASSERT_NE(CameraManager::camera(), nullptr);
    ASSERT_NE(CameraManager::ui(), nullptr);
    engine::render::Camera* main = CameraManager::camera()->GetCamera();
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->stackCount(), 1);
    EXPECT_EQ(main->GetStacked(0), CameraManager::ui()->GetCamera()) << "the interface draws over the world";
    EXPECT_EQ(engine::render::Camera::main(), main);

    ASSERT_NE(CanvasManager::canvas(), nullptr);
    EXPECT_TRUE(Exists("misc.marker"));
    EXPECT_FALSE(Exists("auto.marker")) << "Auto waits for the application";
    // By orderInParent (popup 1, panel 2, screen 2); the panel and the screen have equal values
    // and keep the templates' order.
    EXPECT_EQ(ChildNames(CanvasManager::canvas()->object()),
              (std::vector<std::string>{"test.popup", "test.panel", "test.screen"}));

    // A second call has to change nothing; building again would add to the three children of the
    // canvas.
    ScenesManager::EnsureInitialized();
    EXPECT_EQ(CanvasManager::canvas()->object().children().size(), 3u) << "once";
}

TEST_F(ScenesManagerTest, PresentationsStartHiddenAndFollowTheirStates) {
    ScenesManager::EnsureInitialized();
    world.RunStarts();
    auto& canvas = CanvasManager::canvas()->object();
    // The positions follow from orderInParent: popup 0, panel 1, screen 2. GetComponent is
    // dereferenced at once, so a changed order in the templates has to be carried over to these
    // indexes.
    auto& screen = *canvas.children()[2]->GetComponent<tavrin::test::TestScreen>();
    auto& popup = *canvas.children()[0]->GetComponent<tavrin::test::TestPopup>();
    auto& panel = *canvas.children()[1]->GetComponent<tavrin::test::TestPanel>();
    EXPECT_FALSE(screen.isCreated());
    EXPECT_FALSE(popup.isCreated());
    EXPECT_FALSE(panel.isCreated());

    // The call names a screen and a popup but no panel; the panel is created because it follows
    // the state itself.
    machine.ChangeScreen("TestScreen", "TestPopup");
    EXPECT_TRUE(screen.isCreated());
    EXPECT_TRUE(popup.isCreated());
    EXPECT_TRUE(panel.isCreated());
    // The template's label fills its placeholders.
    auto* label = screen.object().GetComponentInChildren<Tavrin::Entities::Text>();
    ASSERT_NE(label, nullptr);
    label->SetData({4});
    EXPECT_EQ(label->GetValue(), "LEVEL 4");

    machine.ChangeScreen("Other");
    // Hiding takes time, so the clock is moved on before the three are expected to be gone.
    Advance(0.6f);
    EXPECT_FALSE(screen.isCreated());
    EXPECT_FALSE(popup.isCreated());
    EXPECT_FALSE(panel.isCreated());
}

TEST_F(ScenesManagerTest, AutoComesWithTheApplicationAndTheCanvasGetsTheUICameraWithTheDirector) {
    ScenesManager::EnsureInitialized();
    // Fetched once and read again after the event, so the test sees the same canvas component
    // first without a camera and then with one.
    auto* canvas = CanvasManager::canvas()->GetComponent<engine::ui::Canvas>();
    EXPECT_EQ(canvas->worldCamera(), nullptr);
    Tavrin::Events::DirectorStarted.Call();
    EXPECT_EQ(canvas->worldCamera(), CameraManager::ui()->GetCamera());

    Tavrin::Events::ApplicationLoaded.Call();
    EXPECT_TRUE(Exists("auto.marker"));
}

TEST_F(ScenesManagerTest, MissingCameraTemplateStopsStartUp) {
    // This store takes the place of the one prepared by the base class, and start-up has to fail
    // with an exception when the camera template cannot be found in it.
    engine::assets::AssetStore empty{std::string(TAVRIN_TEST_FIXTURES) + "/prefabs"};
    Tavrin::Templates::Template::RegisterLoader(empty);
    engine::assets::AssetStore::SetMain(&empty);
    EXPECT_THROW(ScenesManager::EnsureInitialized(), std::exception);
    // The local store is destroyed at the end of this body, before TearDown runs, so the main
    // store has to point at the longer-lived one again by then.
    engine::assets::AssetStore::SetMain(&store);
}

}  // namespace
