/*
 * Loads the shipped character templates and materials and checks them as data and as built
 * objects. Some tests read the template tree straight from the store, others build it and inspect
 * components, meshes and world positions. What Build() makes goes into a list that TearDown
 * destroys before the game itself is reset. The jetpack test goes furthest: it mounts one built
 * tree inside another, moves the rider through the seats a race uses and compares the pack's
 * bounds with the rider's bones.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "framework/templates/children.h"
#include "framework/templates/object_template.h"
#include "game/racers/character/bot.h"
#include "game/racers/character/character_states.h"
#include "game/racers/character/parts/driver.h"
#include "game/racers/character/parts/glider.h"
#include "game/racers/character/parts/jet_pack.h"
#include "game/racers/character/parts/parachute.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/field_fixture.h"
#include "support/reset_game.h"

namespace {

using Tavrin::Templates::ObjectTemplate;
using Tavrin::Templates::Template;
namespace E = Tavrin::Application::Entities;

class FieldContent : public tavrin::test::FieldContentFixture {
  protected:
    // Paths are given relative to the characters' folder, so the glider case passes
    // "Gliders/glider.default" and the racers plain "player" or "bot".
    std::shared_ptr<Template> Load(const std::string& path) {
        return scene.store.Load<Template>("Prefabs/Characters/" + path);
    }
    // Builds a template and keeps its tree for the test's lifetime.
    engine::SceneObject& Build(const std::string& path) {
        // The built tree is a raw pointer that nothing else here owns, hence the list. A root put
        // in the list must not also hang below another listed root, or TearDown would destroy it
        // twice.
        engine::SceneObject* root = Load(path)->Build();
        built_.push_back(root);
        return *root;
    }
    void TearDown() override {
        // The trees go first, while the game state they were built in still stands; ResetGame then
        // clears that state for the next test.
        for (engine::SceneObject* root : built_) engine::SceneObject::DestroyImmediate(root);
        tavrin::test::ResetGame();
    }

  private:
    std::vector<engine::SceneObject*> built_;
};

// Depth first: a child's own name is tried, then its whole subtree, then the next sibling. The
// name of the starting object is not compared. The result points into the template, so the caller
// has to hold the template for as long as it uses the pointer.
const ObjectTemplate* FindChild(const ObjectTemplate& object, const std::string& name) {
    for (const ObjectTemplate& child : object.children) {
        if (child.name == name) return &child;
        if (const ObjectTemplate* found = FindChild(child, name)) return found;
    }
    return nullptr;
}

// Looks at this object alone, not its children, and compares the full type name, so "RigidBody"
// without its namespace would not match.
bool HasComponent(const ObjectTemplate& object, const std::string& type) {
    for (const auto& c : object.components)
        if (c.type == type) return true;
    return false;
}

TEST_F(FieldContent, RacerTemplatesCarryTheNamedReferencesAndTheirBody) {
    for (const auto& [path, entity] : {std::tuple{"player", "Tavrin.Application.Entities.Player"},
                                       std::tuple{"bot", "Tavrin.Application.Entities.Bot"}}) {
        SCOPED_TRACE(path);
        // Held in a local because the driver pointer found below points into this template's tree.
        const std::shared_ptr<Template> prefab = Load(path);
        EXPECT_EQ(prefab->EntityClass(), entity);
        EXPECT_EQ(prefab->root().layer.index, 0) << "racers are on Default";
        EXPECT_TRUE(HasComponent(prefab->root(), "engine.physics.RigidBody"));
        EXPECT_TRUE(HasComponent(prefab->root(), "engine.physics.CapsuleCollider"));
        for (const char* child : {"driver", "vehicle.parent", "jetpack.parent", "parachute.parent"})
            EXPECT_NE(FindChild(prefab->root(), child), nullptr) << child;
        const ObjectTemplate* driver = FindChild(prefab->root(), "driver");
        // An assertion rather than an expectation, since the next line dereferences the pointer.
        ASSERT_NE(driver, nullptr);
        EXPECT_TRUE(HasComponent(*driver, "Tavrin.Application.Entities.Driver"));
    }
}

TEST_F(FieldContent, EveryTemplateBuildsWithItsMeshesAndMaterials) {
    struct Case {
        const char* path;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        bool (*isEntity)(engine::SceneObject&);
    };
    const Case cases[] = {
        {"player", [](engine::SceneObject& o) { return o.GetComponent<E::Player>() != nullptr; }},
        {"bot", [](engine::SceneObject& o) { return o.GetComponent<E::Bot>() != nullptr; }},
        {"Gliders/glider.default",
         [](engine::SceneObject& o) { return o.GetComponent<E::Glider>() != nullptr; }},
        {"Gliders/glider.bot", [](engine::SceneObject& o) { return o.GetComponent<E::Glider>() != nullptr; }},
        {"Parachutes/parachute.default",
         [](engine::SceneObject& o) { return o.GetComponent<E::Parachute>() != nullptr; }},
        {"Jetpacks/jetpack.default",
         [](engine::SceneObject& o) { return o.GetComponent<E::JetPack>() != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::SceneObject& root = Build(c.path);
        EXPECT_TRUE(c.isEntity(root));
        std::vector<engine::render::MeshRenderer*> renderers;
        root.GetComponentsInChildren(renderers, true);
        // Without this check a template with no renderer would pass, because the material loop
        // below would have nothing to look at.
        ASSERT_FALSE(renderers.empty()) << "a placeholder look";
        for (const auto* renderer : renderers) EXPECT_NE(renderer->sharedMaterial(), nullptr);
    }
}

TEST_F(FieldContent, RacerBodyStartsInTheGliderShapeMovedOnlyByItsVelocity) {
    engine::SceneObject& root = Build("player");
    const auto* body = root.GetComponent<engine::physics::RigidBody>();
    const auto* capsule = root.GetComponent<engine::physics::CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(capsule, nullptr);
    // With gravity off the physics step adds no fall of its own; a body that had it on would be
    // pulled down on top of the racer's own vertical velocity.
    EXPECT_FALSE(body->useGravity());
    EXPECT_FLOAT_EQ(capsule->radius(), 1.2f);
    EXPECT_FLOAT_EQ(capsule->height(), 3.5f);
}

TEST_F(FieldContent, GlidersSeatTheRider) {
    for (const char* path : {"Gliders/glider.default", "Gliders/glider.bot"}) {
        SCOPED_TRACE(path);
        const auto* glider = Build(path).GetComponent<E::Glider>();
        ASSERT_NE(glider, nullptr);
        // Passes as soon as one component differs from zero. A seat at the exact origin would
        // therefore fail, even if it were meant.
        EXPECT_NE(glider->driverPosition, glm::vec3(0.f)) << "the seat was read from the template";
    }
}

// The racer's box of a mesh below it (the racer stands at the origin unturned).
std::pair<glm::vec3, glm::vec3> BoundsInRacer(const engine::SceneObject& shape) {
    const auto& mesh = shape.GetComponent<engine::render::MeshFilter>()->sharedMesh();
    // Starts inside out, so the first corner replaces both ends whatever its coordinates.
    glm::vec3 low(1e9f), high(-1e9f);
    // The three bits of the counter choose minimum or maximum on x, y and z: corner 5 is binary
    // 101, which takes the largest x, the smallest y and the largest z. Eight corners are needed
    // because a turned shape can have its extremes at any of them.
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local((corner & 1) ? mesh->boundsMax().x : mesh->boundsMin().x,
                              (corner & 2) ? mesh->boundsMax().y : mesh->boundsMin().y,
                              (corner & 4) ? mesh->boundsMax().z : mesh->boundsMin().z);
        // Yields world coordinates, which equal the racer's own just as long as the racer stays at
        // the origin unturned. A test that moves the racer first would get shifted bounds.
        const glm::vec3 p = shape.transform().TransformPoint(local);
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return {low, high};
}

TEST_F(FieldContent, TheJetpackStaysOnTheRidersBackInEverySeat) {
    using Tavrin::Templates::FindDescendant;
    engine::SceneObject& racer = Build("player");
    // Mounted as a racer mounts it; the racer's tree takes it down with itself.
    engine::SceneObject* jetpack = Load("Jetpacks/jetpack.default")->Build();
    // Built through Load() and not the fixture's Build(), because the racer is already in the list
    // of roots and destroying it takes the mounted pack along.
    jetpack->SetParent(FindDescendant(racer, "jetpack.parent"), false);
    const glm::vec3 gliderSeat = Build("Gliders/glider.default").GetComponent<E::Glider>()->driverPosition;
    engine::SceneObject& driver = *FindDescendant(racer, "driver");
    // Searched below the jetpack and not the racer, so an object of the same name elsewhere in the
    // rider cannot be picked up.
    const engine::SceneObject& body = *FindDescendant(*jetpack, "body");
    const engine::SceneObject& head = *FindDescendant(racer, "Head");
    const engine::SceneObject& hips = *FindDescendant(racer, "Hips");
    const engine::SceneObject& spine = *FindDescendant(racer, "Spine");

    // Where the driver sits is the one thing that changes between cases. The positions come from
    // the template and the game's constants, so changing a seat there is tested here without an
    // edit.
    const std::pair<const char*, glm::vec3> seats[] = {
        {"on a glider", gliderSeat},
        {"on foot", E::Character::MechanicTransition::driverWithoutVehiclePos},
        {"in the finish flight", E::Driver::kFinishedPosition},
    };
    for (const auto& [seat, position] : seats) {
        SCOPED_TRACE(seat);
        driver.transform().SetLocalPosition(position);
        // Measured after the driver has moved, as are the bones below; bounds taken before the
        // loop would describe another seat.
        const auto [low, high] = BoundsInRacer(body);
        const glm::vec3 neck = head.transform().position();
        EXPECT_LT(high.y, neck.y) << "the pack ends below the rider's neck, clear of the head";
        // Compares the middle of the pack's height with the hips, so its lower edge may hang below
        // them.
        EXPECT_GT((low.y + high.y) / 2, hips.transform().position().y) << "at the rider's back, not its legs";
        // Forward is +z: the pack's foremost face has to lie behind the spine, and the next check
        // keeps its rearmost face within one unit of it.
        EXPECT_LT(high.z, spine.transform().position().z) << "behind the rider";
        EXPECT_GT(low.z, spine.transform().position().z - 1.f) << "on its back, not floating off it";
        // The sum of both ends is twice the centre, so the limit of 0.01 allows the pack to sit
        // 0.005 off the middle.
        EXPECT_LT(glm::abs(low.x + high.x), 0.01f) << "centred";
    }
}

TEST_F(FieldContent, RiderAndLaneMaterialsAreDistinct) {
    // Tuples because a set needs an ordering. Alpha is left out, so two materials that differ in
    // opacity alone count as the same colour.
    std::set<std::tuple<float, float, float>> colours;
    for (const char* name : {"Rider.Default", "Bot.1", "Bot.2", "Bot.3", "Bot.4", "Bot.5", "Bot.6"}) {
        SCOPED_TRACE(name);
        const auto material =
            scene.store.Load<engine::render::Material>(std::string("Materials/Characters/") + name);
        const glm::vec4 c = material->color();
        // emplace reports false when the colour is already in the set; the trace then names the
        // later material of the clashing pair.
        EXPECT_TRUE(colours.emplace(c.r, c.g, c.b).second) << "a colour of its own";
    }
}

}  // namespace
