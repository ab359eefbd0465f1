/*
 * Checks how a block's active zone is found and then measured. The fixture builds a small tree of
 * scene objects whose two zones carry a marker component. One test removes the markers one at a
 * time to see which zone the search returns next, and the other gives the zones colliders and
 * compares the measured bounds with hand-worked numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "framework/core/exception.h"
#include "game/world/generation/active_zone.h"
#include "serializer/markers/custom_block_active_zone.h"

namespace {

using Tavrin::Application::Generation::ActiveZone;
using Tavrin::Serialization::CustomBlockActiveZone;

// A block tree away from the origin: root → a (inactive) → zone.deep, then root → zone.late.
class ActiveZoneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root->transform().SetPosition({3, 4, 500});
        a->SetActive(false);
        deep->AddComponent<CustomBlockActiveZone>();
        late->AddComponent<CustomBlockActiveZone>();
    }

    // Members initialise in declaration order, so the world exists before the objects are created
    // and each parent before its child.
    engine::World world;
    engine::SceneObject* root = engine::SceneObject::Create("block");
    engine::SceneObject* a = engine::SceneObject::Create("a", root);
    engine::SceneObject* deep = engine::SceneObject::Create("zone.deep", a);
    engine::SceneObject* late = engine::SceneObject::Create("zone.late", root);
};

TEST_F(ActiveZoneTest, TheFirstMarkerDepthFirstCountsEvenUnderAnInactiveObject) {
    EXPECT_EQ(ActiveZone::Find(root->transform()), &deep->transform());
    // Only the marker component goes and the object stays, so the next search has to pass over
    // deep and reach late.
    deep->DestroyComponent(deep->GetComponent<CustomBlockActiveZone>());
    EXPECT_EQ(ActiveZone::Find(root->transform()), &late->transform());
    late->DestroyComponent(late->GetComponent<CustomBlockActiveZone>());
    EXPECT_EQ(ActiveZone::Find(root->transform()), nullptr);
}

TEST_F(ActiveZoneTest, TheZoneColliderIsMeasuredInTheBlockFrame) {
    try {
        ActiveZone::Measure(root->transform(), late->transform());
        ADD_FAILURE() << "no error";
    } catch (const Tavrin::Exception& e) {
        EXPECT_EQ(e.what(), std::string(ActiveZone::kNoColliderMessage));
    }

    // A box turned a quarter about y, and a sphere: both in the root's frame, the root's world
    // position left out.
    late->transform().SetLocalPosition({0, 15, 45});
    late->transform().SetLocalRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    auto& box = late->AddComponent<engine::physics::BoxCollider>();
    box.SetSize({90, 30, 24});
    box.SetTrigger(true);
    // The quarter turn swaps the box's x and z sizes: 24 now lies along x and 90 along z. Around
    // the centre (0, 15, 45) that gives x from -12 to 12, y from 0 to 30 and z from 0 to 90.
    auto bounds = ActiveZone::Measure(root->transform(), late->transform());
    EXPECT_NEAR(bounds.min().x, -12.f, 1e-3f);
    EXPECT_NEAR(bounds.max().y, 30.f, 1e-3f);
    EXPECT_NEAR(bounds.min().z, 0.f, 1e-3f);
    EXPECT_NEAR(bounds.max().z, 90.f, 1e-3f);

    auto& sphere = deep->AddComponent<engine::physics::SphereCollider>();
    sphere.SetRadius(2.f);
    sphere.SetCenter({0, 1, 0});
    // Neither deep nor its parent has been moved, so the sphere's own centre is the expected one;
    // the root's (3, 4, 500) would show up here if it were counted.
    bounds = ActiveZone::Measure(root->transform(), deep->transform());
    EXPECT_EQ(bounds.center, glm::vec3(0, 1, 0));
    EXPECT_EQ(bounds.extents, glm::vec3(2.f));
}

}  // namespace
