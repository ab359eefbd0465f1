#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/scene_object.h"
#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"

namespace tavrin::test {

// A rectangle of screen pixels, origin bottom left.
struct Box {
    int x0, y0, x1, y1;
    int area() const { return (x1 - x0) * (y1 - y0); }
};

// How many pixels of the box are within 0.1 per channel of the colour.
inline int CountNear(const engine::render::Bitmap& b, Box box, glm::vec3 colour) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const glm::vec3 p = glm::vec3(b.GetPixel(x, y)) / 255.f;
            if (glm::all(glm::lessThan(glm::abs(p - colour), glm::vec3(0.1f)))) ++n;
        }
    return n;
}

// The box of a canvas object on the screen.
inline Box ScreenBox(const engine::SceneObject& object) {
    glm::vec3 c[4];
    object.GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    return {static_cast<int>(c[0].x), static_cast<int>(c[0].y), static_cast<int>(c[2].x),
            static_cast<int>(c[2].y)};
}

// A UI scene drawn off-screen at the window's size; skips without any GL.
template <class Scene>
class Rendered : public Scene {
  protected:
    static void SetUpTestSuite() {
        context = engine::HeadlessGlContext::Create(&error);
        if (context) engine::render::RenderSystem::Initialize({540, 960}, true);
    }
    static void TearDownTestSuite() {
        engine::render::RenderSystem::Shutdown();
        context.reset();
    }
    void SetUp() override {
        if (!context) GTEST_SKIP() << "no headless GL: " << error;
        Scene::SetUp();
    }
    void TearDown() override {
        if (context) Scene::TearDown();
    }
    // One frame drawn and read back; written as a PNG to the path in `screenshotVariable` if set.
    static engine::render::Bitmap Shot(const char* screenshotVariable) {
        engine::render::RenderSystem::RenderFrame();
        engine::render::Bitmap pixels;
        EXPECT_TRUE(engine::render::RenderSystem::ReadScreen(pixels));
        if (const char* path = std::getenv(screenshotVariable)) {
            EXPECT_TRUE(pixels.WritePng(path));
        }
        return pixels;
    }

    static inline std::unique_ptr<engine::HeadlessGlContext> context;
    static inline std::string error;
};

}  // namespace tavrin::test
