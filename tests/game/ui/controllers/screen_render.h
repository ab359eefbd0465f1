#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/gl_context.h"
#include "engine/render/render_system.h"

namespace tavrin::test {

// A scene fixture drawn off-screen at the window's size (540×960), one headless GL context for
// the suite. Skips without any GL.
template <class Scene>
class ScreenRender : public Scene {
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
    static inline std::unique_ptr<engine::HeadlessGlContext> context;
    static inline std::string error;
};

}  // namespace tavrin::test
