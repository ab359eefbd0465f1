/*
 * Opens an SDL window with an OpenGL 3.3 core context, translates SDL events and puts frames on
 * screen. The constructor acquires the video system, window and context in that order, and the
 * destructor releases them in reverse. PollEvents sends pointer and key input straight to Input,
 * while quit, focus, pause and size events go to the caller's vector. Held mouse and finger state
 * lives between polls, so that each press can be matched with its release.
 */
#include "engine/platform/sdl_platform.h"

#include <SDL.h>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/input.h"
#include "engine/core/keep_loaded.h"

namespace engine {

// Judges by environment variables alone and opens no connection. The offscreen driver counts as no
// display even when DISPLAY is set.
bool SdlPlatform::DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::string(driver) == "offscreen") return false;
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

SdlPlatform::SdlPlatform(const WindowDef& def) {
    // Touches come as fingers of their own; a copy as mouse events would count them twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // Hidden until its first frame is drawn: a window mapped before it has one shows blank through
    // the load phases.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN |
                   (def.resizable ? SDL_WINDOW_RESIZABLE : 0);
    window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.size.x,
                               def.size.y, flags);
    if (!window_) {
        // The text is copied first because the cleanup calls may change SDL's error. Cleanup is
        // done by hand since a constructor that throws never gets its destructor run.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open a window: " + reason);
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot create an OpenGL 3.3 core context: " + reason);
    }
    // Applies to the current context, so it has to follow SDL_GL_CreateContext, which makes the
    // new one current.
    SDL_GL_SetSwapInterval(def.vsync ? 1 : 0);
    KeepLoadedLibrariesUntilExit();
}

SdlPlatform::~SdlPlatform() {
    // The context goes before its window, and both before the video system they depend on.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {
// The system back key acts as Escape. Keys without an entry still reach Input, as Key::Other.
Key MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Escape;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Enter;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_F1:
            return Key::F1;
        case SDLK_F12:
            return Key::F12;
        default:
            return Key::Other;
    }
}
}  // namespace

void SdlPlatform::PollEvents(std::vector<PlatformEvent>& out) {
    // Window coordinates to drawable pixels, with the origin moved to the bottom left.
    int ww = 1, wh = 1, dw = 1, dh = 1;
    // Read at every poll, so a resize or a move to a screen of another pixel density changes the
    // scale.
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // SDL counts y down from the top. With an 800x600 window and a 1600x1200 drawable, the point
    // (100, 50) scales to (200, 100) and becomes (200, 1100). A window size of zero is treated as
    // 1 to avoid dividing by it.
    auto toScreen = [&](int x, int y) {
        float sx = static_cast<float>(dw) / static_cast<float>(ww > 0 ? ww : 1);
        float sy = static_cast<float>(dh) / static_cast<float>(wh > 0 ? wh : 1);
        return glm::vec2(static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.push_back({PlatformEvent::Type::Quit});
                break;
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events made from touches are skipped here as well as by the hint, so a
                // finger cannot also press as the mouse.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseHeld_ = true;
                    Input::PushPointer(PointerEvent::Type::Down, toScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseHeld_ = false;
                    Input::PushPointer(PointerEvent::Type::Up, toScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Moves are passed on whether or not the button is held.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    Input::PushPointer(PointerEvent::Type::Move, toScreen(e.motion.x, e.motion.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const bool down = e.type == SDL_FINGERDOWN, up = e.type == SDL_FINGERUP;
                // Call this once per event: a down claims a slot and an up frees it.
                const int finger = FingerOf(e.tfinger.fingerId, down, up);
                if (finger == 0) break;  // more fingers than we number
                // Finger positions are fractions of the window.
                const glm::vec2 at(e.tfinger.x * static_cast<float>(dw),
                                   static_cast<float>(dh) - e.tfinger.y * static_cast<float>(dh));
                Input::PushPointer(down ? PointerEvent::Type::Down
                                   : up ? PointerEvent::Type::Up
                                        : PointerEvent::Type::Move,
                                   at, finger);
                break;
            }
            case SDL_KEYDOWN:
                // Auto-repeat is filtered out, so holding a key pushes it once.
                if (!e.key.repeat) Input::PushKey(MapKey(e.key.keysym.sym));
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        out.push_back({PlatformEvent::Type::FocusGained});
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        out.push_back({PlatformEvent::Type::FocusLost});
                        // A release outside the window never arrives; end the touch here.
                        if (mouseHeld_) {
                            mouseHeld_ = false;
                            // The focus event carries no coordinates, so the last known pointer
                            // position is used.
                            Input::PushPointer(PointerEvent::Type::Up, Input::pointerPosition());
                        }
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        out.push_back({PlatformEvent::Type::Paused});
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        out.push_back({PlatformEvent::Type::Resumed});
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        // Asks for the drawable size instead of using the event's numbers, which
                        // are in window coordinates.
                        out.push_back({PlatformEvent::Type::Resized, screenSize()});
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

// Gives SDL's finger ids small numbers from 1 up, and 0 when there is none. If fingers A and B
// land they get 1 and 2; when A lifts, its number is free and the next finger gets 1, while B
// stays 2.
int SdlPlatform::FingerOf(std::int64_t touchFinger, bool down, bool up) {
    for (std::size_t slot = 0; slot < fingers_.size(); ++slot) {
        if (fingers_[slot] != touchFinger) continue;
        // The slot is emptied but its number is still returned, so the release carries the same
        // number as the press.
        if (up) fingers_[slot].reset();
        return static_cast<int>(slot) + 1;
    }
    // Only a press may claim a slot. A finger that landed while all were taken stays ignored until
    // it lifts, even if a slot frees up meanwhile.
    if (!down) return 0;
    for (std::size_t slot = 0; slot < fingers_.size(); ++slot) {
        if (fingers_[slot]) continue;
        fingers_[slot] = touchFinger;
        return static_cast<int>(slot) + 1;
    }
    return 0;
}

void SdlPlatform::Present() {
    // Held before the swap, so frames reach the screen a whole period apart.
    pacer_.EndFrame(FrameRate::target());
    // The first frame is already drawn at this point, so the window appears just before the swap
    // that fills it.
    if (!shown_) {
        SDL_ShowWindow(window_);
        shown_ = true;
    }
    SDL_GL_SwapWindow(window_);
}

double SdlPlatform::Seconds() const {
    // The counter starts at an arbitrary point, so only differences between two calls mean
    // anything. Both values are converted before dividing, as an integer division would lose the
    // fractions.
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// In pixels, not window units: on a high-density screen this is larger than the size the window
// was created with.
glm::ivec2 SdlPlatform::screenSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

}  // namespace engine
