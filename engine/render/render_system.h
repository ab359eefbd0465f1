#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {
class MainLoop;
}

namespace engine::render {

class Bitmap;
class Camera;
class Light;
class Renderer;
class UiDrawList;

// Something drawn flat over a camera's 3D pass (a UI canvas). camera nullptr: over the whole
// screen after every camera.
class RenderOverlay {
  public:
    virtual ~RenderOverlay() = default;
    virtual Camera* overlayCamera() const = 0;
    // Layer the overlay sits on; a camera draws it only when its culling mask holds the layer.
    virtual int overlayLayer() const = 0;
    // Lower orders draw first.
    virtual int overlayOrder() const = 0;
    // Draws into the bound target of targetSize pixels.
    virtual void DrawOverlay(glm::ivec2 targetSize) = 0;
    int overlaySlot = -1;
};

struct RenderStats {
    int drawCalls = 0;  // GL draw calls of the last frame
    int triangles = 0;
    int cameras = 0;  // camera passes of the last frame
};

// The forward renderer over OpenGL 3.3. Draw order in a camera pass: opaque draws front to back,
// then transparent draws back to front, then overlays (canvases) in order. Without a GL context
// it logs once and draws nothing; the game runs on.
class RenderSystem {
  public:
    // Starts on the GL context current on this thread. offscreenScreen: the "screen" is a texture
    // of screenSize (headless). False, and nothing is drawn, when no context is current.
    static bool Initialize(glm::ivec2 screenSize, bool offscreenScreen);
    // Frees GL objects while the context is still current.
    static void Shutdown();
    static bool available();

    // Adds the Render stage hook "render", following the platform's screen size.
    static void Install(MainLoop& loop);

    // Screen size in pixels; cameras without a target use it.
    static glm::ivec2 screenSize();
    static void SetScreenSize(glm::ivec2 size);

    // Every base camera in ascending depth with its stack, then screen overlays.
    static void RenderFrame();
    // One camera and its stack, now.
    static void RenderCamera(Camera& camera);
    // The screen as last drawn; false without GL. A window's back buffer is only defined before
    // Present: use CaptureNextFrame there.
    static bool ReadScreen(Bitmap& out);
    // Reads the screen into out at the end of the next RenderFrame (before Present); out must live
    // until then. Left untouched without GL.
    static void CaptureNextFrame(Bitmap* out);
    static const RenderStats& stats();

    // Draws flat geometry in target pixels. Overlay use.
    static void DrawUi(UiDrawList& list, glm::ivec2 targetSize);

    // The first enabled camera tagged "MainCamera".
    static Camera* MainCamera();

    // Component registration (their OnEnable/OnDisable call these).
    static void Register(Camera* camera);
    static void Unregister(Camera* camera);
    static void Register(Renderer* renderer);
    static void Unregister(Renderer* renderer);
    static void Register(Light* light);
    static void Unregister(Light* light);
    static void Register(RenderOverlay* overlay);
    static void Unregister(RenderOverlay* overlay);
};

}  // namespace engine::render
