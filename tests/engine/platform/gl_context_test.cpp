/*
 * Checks that both ways of getting a GL context, with no window and through an SDL window, leave
 * one current that really renders, by clearing to a known colour and reading a pixel back.
 */
#include "engine/platform/gl_context.h"

#include <cstdlib>

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include "engine/platform/sdl_platform.h"

namespace engine {
namespace {

TEST(HeadlessGlContext, GivesACoreContextThatClearsAndReadsBack) {
    std::string error;
    auto context = HeadlessGlContext::Create(&error);
    ASSERT_NE(context, nullptr) << error;
    EXPECT_TRUE(GlContextCurrent());
    // epoxy packs the version as major times 10 plus minor, so 33 means GL 3.3.
    EXPECT_GE(epoxy_gl_version(), 33);

    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 4, 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // Clearing or reading an incomplete framebuffer is a GL error that would leave pixel at its
    // zeros, so stop here.
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glClearColor(1.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    // Deleting needs the context still current, so this comes before the reset.
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &fbo);

    context.reset();
    EXPECT_FALSE(GlContextCurrent());
}

TEST(SdlPlatformContext, WindowContextIsCurrentAndItsBackBufferReadsBack) {
    // Without a display, SDL's off-screen driver gives a window with a real GL context.
    if (!SdlPlatform::DisplayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlPlatform platform(WindowDef{"test", {32, 48}, false, false});
    EXPECT_TRUE(GlContextCurrent());
    EXPECT_EQ(platform.screenSize(), glm::ivec2(32, 48));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.f, 1.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    unsigned char pixel[4] = {};
    // GL_BACK is valid only with framebuffer 0 bound, and a swap would leave its contents
    // undefined.
    glReadBuffer(GL_BACK);
    // The middle of the 32 by 48 window.
    glReadPixels(16, 24, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(pixel[1], 255);
}

}  // namespace
}  // namespace engine
