/*
 * Brings up an OpenGL 3.3 core context through EGL without a window, and tells whether a context
 * is current on the calling thread. Create opens a display, picks a config, makes the context and
 * binds it, in that order; a failure returns null with a reason. The object holds its EGL handles
 * as void pointers, and its destructor frees the surface and context but leaves the display
 * initialized.
 */
#include "engine/platform/gl_context.h"

#include <SDL.h>
#include <epoxy/egl.h>

#include "engine/core/keep_loaded.h"

namespace engine {
namespace {

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

// The extension is asked of EGL_NO_DISPLAY because platform support is a property of the client
// library, known before any display exists. A display is returned only once initialized.
EGLDisplay OpenDisplay() {
    // Surfaceless needs no X server nor a render node; the default display is the fallback.
    if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        EGLDisplay dpy =
            eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (dpy != EGL_NO_DISPLAY && eglInitialize(dpy, nullptr, nullptr)) return dpy;
    }
    EGLDisplay dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (dpy != EGL_NO_DISPLAY && eglInitialize(dpy, nullptr, nullptr)) return dpy;
    return EGL_NO_DISPLAY;
}

// eglGetError clears the code as it reads it, so this has to run once, before any further EGL
// call. The result reads like "no EGL config for OpenGL (EGL error 0x3005)".
std::string EglError(const char* what) {
    char code[16];
    SDL_snprintf(code, sizeof code, "0x%04x", static_cast<unsigned>(eglGetError()));
    return std::string(what) + " (EGL error " + code + ")";
}

}  // namespace

std::unique_ptr<HeadlessGlContext> HeadlessGlContext::Create(std::string* error) {
    auto fail = [&](std::string reason) -> std::unique_ptr<HeadlessGlContext> {
        if (error) *error = std::move(reason);
        return nullptr;
    };
    EGLDisplay dpy = OpenDisplay();
    if (dpy == EGL_NO_DISPLAY) return fail("no EGL display");
    // EGL creates OpenGL ES contexts unless told otherwise, so desktop GL must be bound before
    // eglCreateContext.
    if (!eglBindAPI(EGL_OPENGL_API)) {
        eglTerminate(dpy);
        return fail(EglError("desktop OpenGL is not offered by EGL"));
    }
    // clang-format off
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    // clang-format on
    EGLConfig config = nullptr;
    EGLint count = 0;
    const bool surfaceless = epoxy_has_egl_extension(dpy, "EGL_KHR_surfaceless_context");
    // eglChooseConfig succeeds even when nothing matches, hence the count test. The second try
    // gives up pbuffer support and colour sizes, which a surfaceless context can do without.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count == 0) {
        const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        if (!eglChooseConfig(dpy, anyAttribs, &config, 1, &count) || count == 0) {
            eglTerminate(dpy);
            return fail(EglError("no EGL config for OpenGL"));
        }
    }
    // clang-format off
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                     EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // clang-format on
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        // Read before eglTerminate, which would replace the error code.
        std::string reason = EglError("cannot create an OpenGL 3.3 core context");
        eglTerminate(dpy);
        return fail(reason);
    }
    // From here the object owns the handles, so a failed MakeCurrent frees them through the
    // destructor.
    std::unique_ptr<HeadlessGlContext> result(new HeadlessGlContext());
    result->display_ = dpy;
    result->context_ = ctx;
    // Without surfaceless support a context needs some surface to become current; one pixel is
    // enough, as drawing goes to render targets.
    if (!surfaceless) {
        const EGLint pbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        result->surface_ = eglCreatePbufferSurface(dpy, config, pbufferAttribs);
    }
    if (!result->MakeCurrent()) return fail(EglError("cannot make the headless context current"));
    KeepLoadedLibrariesUntilExit();
    return result;
}

HeadlessGlContext::~HeadlessGlContext() {
    auto dpy = static_cast<EGLDisplay>(display_);
    if (!dpy) return;
    // EGL puts off destroying a context that is still current, so it is released from this thread
    // first.
    if (eglGetCurrentContext() == static_cast<EGLContext>(context_))
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (surface_) eglDestroySurface(dpy, static_cast<EGLSurface>(surface_));
    if (context_) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    // The display is shared per process by EGL; terminating it here would pull it from under
    // a second context in the same test binary.
}

bool HeadlessGlContext::MakeCurrent() {
    auto surface = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), surface, surface,
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

bool GlContextCurrent() {
    // SDL may create its context through something other than EGL, so both are asked; SDL only if
    // its video system is running.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentContext() != nullptr) return true;
    // Asking EGL loads libEGL; cheap, and only done when the renderer starts.
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

}  // namespace engine
