/*
 * Gives the render tests a headless GL context, a running render system and an empty world, and
 * takes them down in reverse order. The helpers add cameras and shapes to the current world,
 * render one frame and read it back as a bitmap. Colours are compared as values from 0 to 1 with a
 * small tolerance. Row 0 is the bottom of the picture.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"

namespace engine::render::testing {

// A headless GL context, a fresh world and a small off-screen screen. Skips when the machine
// offers no GL at all.
class RenderFixture : public ::testing::Test {
  protected:
    // Width and height of the screen in pixels, which makes (32, 32) the centre. Tests use pixel
    // positions worked out for 64, so changing this breaks them.
    static constexpr int kSize = 64;

    // The context must exist before the render system starts. Render settings are static and would
    // keep the fog or ambient light of an earlier test, hence the reset. A skip leaves before the
    // render system and world are made, but teardown still runs and must cope with that.
    void SetUp() override {
        std::string error;
        context_ = HeadlessGlContext::Create(&error);
        if (!context_) GTEST_SKIP() << "no headless GL: " << error;
        ASSERT_TRUE(RenderSystem::Initialize({kSize, kSize}, true));
        RenderSettings::Reset();
        world_ = std::make_unique<World>();
    }
    // Reverse of the set-up: the objects go first, then the render system, while the GL context
    // both were used with still exists.
    void TearDown() override {
        world_.reset();
        RenderSystem::Shutdown();
        context_.reset();
    }

    // The reference stays usable until the object is destroyed or the world is reset. With no
    // rotation set, the camera looks along +z.
    Camera& MakeCamera(glm::vec3 position = {0, 0, 0}, glm::vec4 background = {0, 0, 0, 1}) {
        SceneObject* o = SceneObject::Create("camera");
        o->transform().SetPosition(position);
        auto& camera = o->AddComponent<Camera>();
        camera.backgroundColor = background;
        return camera;
    }
    SceneObject& MakeShape(PrimitiveType type, glm::vec3 position, std::shared_ptr<Material> material) {
        SceneObject* o = SceneObject::Create("shape");
        o->transform().SetPosition(position);
        o->AddComponent<MeshFilter>(GetPrimitiveMesh(type));
        o->AddComponent<MeshRenderer>(std::move(material));
        return *o;
    }
    // Makes a new material on each call. Tests that need two shapes to share one must hold on to
    // the result and pass it twice.
    static std::shared_ptr<Material> Flat(glm::vec4 colour, ShaderKind kind = ShaderKind::Unlit) {
        auto m = Material::Create(kind);
        m->SetColor(colour);
        return m;
    }
    // Renders the world as it is now. A failed read is recorded and the empty bitmap is still
    // returned, so the checks after it may fail as well.
    Bitmap Frame() {
        RenderSystem::RenderFrame();
        Bitmap out;
        EXPECT_TRUE(RenderSystem::ReadScreen(out));
        return out;
    }
    static glm::vec4 At(const Bitmap& b, int x, int y) { return glm::vec4(b.GetPixel(x, y)) / 255.f; }
    static glm::vec4 Centre(const Bitmap& b) { return At(b, b.width() / 2, b.height() / 2); }

    std::unique_ptr<HeadlessGlContext> context_;
    std::unique_ptr<World> world_;
};

// Per-channel closeness of colours in 0..1.
inline ::testing::AssertionResult Near(glm::vec4 actual, glm::vec4 expected, float tolerance = 0.02f) {
    // Only red, green and blue are compared, so a wrong alpha goes unnoticed here. The default
    // tolerance of 0.02 is about 5 steps of 255, enough for a half stored as 127 or 128.
    for (int i = 0; i < 3; ++i)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ") want (" << expected.r
                   << ", " << expected.g << ", " << expected.b << ")";
    return ::testing::AssertionSuccess();
}

}  // namespace engine::render::testing
