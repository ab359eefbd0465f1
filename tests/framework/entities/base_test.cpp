/*
 * Checks an entity component that offers one set of calls for position, rotation, scale, colour,
 * fade, progress and flip over whatever sits on the same object. Each test makes an entity, adds
 * the renderer or interface component it is about, if any, and compares what the entity answers
 * with what the components hold. Those are added after the entity, so it has to find them later
 * than its own creation. Where several are present, which one is read and which is written is part
 * of what the tests fix.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/entities/base.h"

namespace {

using engine::SceneObject;
using Tavrin::Entities::Base;

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "axis " << i;
}

// Same angle, whatever multiple of 360 the engine reads back.
void ExpectAngle(float actual, float expected) {
    // The remainder brings the difference into -180 to 180: 350 against -10 differ by 360, which
    // becomes 0.
    EXPECT_NEAR(std::remainder(actual - expected, 360.f), 0.f, 1e-2f) << actual << " vs " << expected;
}

class BaseTest : public ::testing::Test {
  protected:
    Base& Entity() {
        // `object` follows the newest entity, so after two calls it no longer leads to the first
        // one.
        object = SceneObject::Create("entity");
        return object->AddComponent<Base>();
    }
    engine::World world;
    SceneObject* object = nullptr;
};

TEST_F(BaseTest, WithoutColourComponentsColourIsOpaqueBlackAndFadeZero) {
    Base& e = Entity();
    // Nothing on the object can hold the red or the 0.3, so both setters must pass without effect
    // and the getters fall back to fixed answers.
    e.SetColor(glm::vec4(1.f, 0.f, 0.f, 0.5f));
    e.SetFade(0.3f);
    EXPECT_EQ(e.GetColor(), glm::vec4(0.f, 0.f, 0.f, 1.f));
    EXPECT_EQ(e.GetFade(), 0.f);
    EXPECT_EQ(e.GetProgress(), 0.f);
}

TEST_F(BaseTest, SetColorReachesEveryComponentWhileGetColorReadsTheTextFirst) {
    Base& e = Entity();
    auto& sprite = object->AddComponent<engine::render::SpriteRenderer>();
    auto& text = object->AddComponent<engine::ui::Text>();
    const glm::vec4 red(1.f, 0.f, 0.f, 1.f);
    e.SetColor(red);
    EXPECT_EQ(sprite.color, red);
    EXPECT_EQ(text.color, red);
    // Changed past the entity so that the two differ: a getter that asked the sprite first would
    // answer green.
    sprite.color = glm::vec4(0.f, 1.f, 0.f, 1.f);
    EXPECT_EQ(e.GetColor(), red);
}

// Reading and writing the fade look in different orders.
TEST_F(BaseTest, FadeReadsTheImageButWritesTheCanvasGroup) {
    Base& e = Entity();
    auto& image = object->AddComponent<engine::ui::Image>();
    auto& group = object->AddComponent<engine::ui::CanvasGroup>();
    // The alphas differ, which shows who was written: 0.25 goes to the group, the image keeps 0.8,
    // and GetFade answers 0.8. What was set is therefore not what is read back here.
    image.color.a = 0.8f;
    e.SetFade(0.25f);
    EXPECT_EQ(group.alpha, 0.25f);
    EXPECT_EQ(image.color.a, 0.8f);
    EXPECT_EQ(e.GetFade(), 0.8f);
}

TEST_F(BaseTest, FadeOfAMeshRendererSetsEveryOwnMaterialAndKeepsItsColour) {
    Base& e = Entity();
    auto shared = engine::render::Material::Create(engine::render::ShaderKind::Transparent, "shared");
    auto& renderer = object->AddComponent<engine::render::MeshRenderer>();
    const glm::vec4 colours[] = {{1.f, 0.f, 0.f, 1.f}, {0.f, 1.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f}};
    std::vector<std::shared_ptr<engine::render::Material>> materials;
    for (const glm::vec4& c : colours) {
        // Each clone gets another colour, so a slot that took over its neighbour's material would
        // show.
        materials.push_back(shared->Clone());
        materials.back()->SetColor(c);
    }
    renderer.SetSharedMaterials(materials);
    e.SetFade(0.5f);
    for (int slot = 0; slot < 3; ++slot) {
        const glm::vec4 own = renderer.GetMaterial(slot)->color();
        EXPECT_EQ(glm::vec3(own), glm::vec3(colours[slot])) << "slot " << slot;
        EXPECT_EQ(own.a, 0.5f) << "slot " << slot;
        // The fade works on the renderer's own material, so other objects that use the shared one
        // do not fade along.
        EXPECT_EQ(materials[static_cast<std::size_t>(slot)]->color().a, 1.f) << "the shared material stays";
    }
    EXPECT_EQ(e.GetFade(), 0.5f);
}

// A colour is opaque on a mesh: only SetFade makes it see-through.
TEST_F(BaseTest, ColourOfAMeshRendererIsOpaqueWhateverItsAlpha) {
    Base& e = Entity();
    auto shared = engine::render::Material::Create(engine::render::ShaderKind::Transparent, "shared");
    auto& renderer = object->AddComponent<engine::render::MeshRenderer>();
    renderer.SetSharedMaterials({shared});
    // Faded first, so the material stands at 0.5 when the colour arrives. Alpha ends at 1, neither
    // the old 0.5 nor the 0.1 passed in.
    e.SetFade(0.5f);
    e.SetColor(glm::vec4(0.2f, 0.4f, 0.6f, 0.1f));
    EXPECT_EQ(renderer.GetMaterial(0)->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.f));
    EXPECT_EQ(shared->color(), glm::vec4(1.f)) << "the shared material stays";
}

TEST_F(BaseTest, ProgressIsClampedToTheUnitRange) {
    Base& e = Entity();
    // The image is what holds the progress; without such a component GetProgress stays at 0, as
    // the first test shows.
    object->AddComponent<engine::ui::Image>();
    const struct { float value, expected; } cases[] = {{1.7f, 1.f}, {-2.f, 0.f}, {0.25f, 0.25f}};
    for (const auto& c : cases) {
        e.SetProgress(c.value);
        EXPECT_EQ(e.GetProgress(), c.expected) << c.value;
    }
}

TEST_F(BaseTest, SingleValueRotationSettersDifferBetweenWorldAndLocal) {
    Base& e = Entity();
    e.SetRotation(30.f);
    ExpectVec(e.GetRotation(), {30.f, 30.f, 30.f});
    // A single value turns all three world axes but just z locally. The 30s from above are cleared
    // first, or x and y would still carry them.
    e.SetLocalRotation(0.f, 0.f, 0.f);
    e.SetLocalRotation(30.f);
    ExpectVec(e.GetLocalRotation(), {0.f, 0.f, 30.f});
}

// Setting one local angle keeps the other two as the Euler angles read them, whichever entity,
// axis and starting turn came before: each answer is the one worked out through the angles.
TEST_F(BaseTest, OneLocalAngleSetKeepsTheOtherTwoWhateverWasSetBefore) {
    Base& a = Entity();
    Base& b = Entity();
    struct Case {
        Base* entity;
        glm::vec3 start;  // Euler degrees
        int axis;
        float value;
    };
    // The rows switch between entities and axes and come back to a zero start after other turns,
    // so angles remembered from an earlier row would give a wrong answer.
    const Case cases[] = {{&a, {0, 0, 0}, 1, 0.f},     {&b, {0, 0, 0}, 1, 0.f},
                          {&a, {10, 20, 30}, 1, 0.f},  {&a, {10, 20, 30}, 1, 90.f},
                          {&b, {10, 20, 30}, 0, 60.f}, {&b, {10, 20, 30}, 2, 90.f},
                          {&a, {0, 0, 0}, 1, 0.f},     {&a, {0, 0, 0}, 2, 45.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " to " << c.value << " from " << c.start.x
                                        << "," << c.start.y << "," << c.start.z);
        c.entity->SetLocalRotation(c.start);
        // Read back instead of taken from c.start, because one turn can be written as different
        // Euler angles and the setter keeps those the getter gives.
        const glm::vec3 before = c.entity->GetLocalRotation();
        if (c.axis == 0) c.entity->SetLocalRotationX(c.value);
        if (c.axis == 1) c.entity->SetLocalRotationY(c.value);
        if (c.axis == 2) c.entity->SetLocalRotationZ(c.value);
        glm::vec3 expected = before;
        expected[c.axis] = c.value;
        const glm::vec3 after = c.entity->GetLocalRotation();
        for (int i = 0; i < 3; ++i) ExpectAngle(after[i], expected[i]);
    }
}

TEST_F(BaseTest, OnAUIObjectPositionAndLocalPositionAreTheAnchoredPosition) {
    Base& e = Entity();
    auto& rect = object->AddComponent<engine::ui::RectTransform>();
    e.SetPosition(glm::vec3(10.f, 20.f, 0.f));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(10.f, 20.f));
    e.SetLocalPosition(glm::vec3(-5.f, 7.f, 0.f));
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(-5.f, 7.f));
    EXPECT_EQ(e.GetPosition(), e.GetLocalPosition());
    // Moves x alone: y is still the 7 written by SetLocalPosition, since both positions are the
    // one anchored position.
    e.SetPositionX(3.f);
    EXPECT_EQ(rect.anchoredPosition, glm::vec2(3.f, 7.f));
}

TEST_F(BaseTest, WorldAnglesLerpTheShortWayLocalAnglesAsNumbers) {
    Base& e = Entity();
    e.SetLocalRotation(0.f, 0.f, 350.f);
    // 350 lies 20 degrees from 10 by the short way, and half of that ends at 0; as plain numbers
    // the middle would be 180.
    e.LerpRotationZ(10.f, 0.5f);
    ExpectAngle(e.GetRotationZ(), 0.f);
    e.SetLocalRotation(0.f, 0.f, 350.f);
    // Read back as -10 or 350 depending on the conversion; from 350 the plain midpoint is 180.
    e.LerpLocalRotation(glm::vec3(0.f, 0.f, 10.f), glm::vec3(0.f, 0.f, 0.5f));
    const float z = e.GetLocalRotationZ();
    // The second half covers a reading of -10, from which the plain midpoint to 10 is 0.
    EXPECT_TRUE(std::abs(std::remainder(z - 180.f, 360.f)) < 1e-2f || std::abs(z) < 1e-2f) << z;
}

TEST_F(BaseTest, LerpFactorsAreClampedAndPerAxis) {
    Base& e = Entity();
    e.SetPosition(0.f, 0.f, 0.f);
    // The factor 2 is held to 1, so the position stops at the target 10 and does not run on to 20.
    e.LerpPosition(glm::vec3(10.f, 10.f, 10.f), 2.f);
    ExpectVec(e.GetPosition(), {10.f, 10.f, 10.f});
    e.SetScale(1.f);
    // x goes halfway from 1 to 3 and gives 2. The -1 for y is held to 0, so y stays 1, and z is
    // not touched.
    e.LerpScale(3.f, 5.f, glm::vec2(0.5f, -1.f));
    ExpectVec(e.GetScale(), {2.f, 1.f, 1.f});
    // The entity has no parent, so local y starts at the 10 set above: 10 + 0.25 * (20 - 10) =
    // 12.5.
    e.LerpLocalPositionY(20.f, 0.25f);
    ExpectVec(e.GetLocalPosition(), {10.f, 12.5f, 10.f});
}

TEST_F(BaseTest, FlipFollowsTheSpriteRenderer) {
    Base& e = Entity();
    // Without a sprite renderer nothing holds a flip, so even two true values read back as not
    // flipped.
    e.SetFlip(true, true);
    EXPECT_FALSE(e.IsAnyAxesFlipped());
    object->AddComponent<engine::render::SpriteRenderer>();
    e.SetFlip(true, false);
    EXPECT_TRUE(e.IsAnyAxesFlipped());
    EXPECT_FALSE(e.IsAllAxesFlipped());
    // x is still flipped from the call before, so y completes the pair; setting one axis leaves
    // the other alone.
    e.SetFlipY(true);
    EXPECT_TRUE(e.IsAllAxesFlipped());
}

}  // namespace
