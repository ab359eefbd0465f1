#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/gl_context.h"
#include "engine/render/bitmap.h"
#include "engine/render/render_system.h"
#include "game/ui/controllers/screen_pixels.h"

namespace tavrin::test {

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
