/*
 * Keeps one SDL window and its GL context in variables that the functions below share. OpenWindow
 * fills them for a visible window and EnsureContext for a hidden one on the offscreen driver, both
 * through CreateContext. CloseWindow empties them again, and Fail uses it to clean up before it
 * throws. A visible window has to come first, since OpenWindow refuses once a context exists, even
 * an offscreen one.
 */
#include "platform/render/gpu/Context.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <string_view>

namespace Quorvel::Gpu {
namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
// Tells a window on screen from EnsureContext's hidden one, which fills the same two variables but
// counts as no window in WindowSize and SwapWindow.
bool windowIsShown = false;

[[noreturn]] void Fail(const std::string& what) {
    // Built before CloseWindow, whose SDL calls could replace the error text.
    const std::string message = what + " (" + SDL_GetError() + ").";
    CloseWindow();
    throw Unavailable(message);
}

void CreateContext(const std::string& title, glm::ivec2 size, Uint32 flags) {
    // SDL settles the pixel format while it creates the window, so the attributes have to be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (const auto channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE}) SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                              SDL_WINDOW_OPENGL | flags);
    if (window) context = SDL_GL_CreateContext(window);
    // A missing window leaves the context null too, so this one test covers both failures.
    if (!context) Fail("OpenGL ES 3.0 is not available");
}

/// With no display, SDL falls back to drivers that show nothing; those count only when asked for by name.
bool DriverShowsNothing() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy") && !SDL_GetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace

SDL_Window* OpenWindow(const std::string& title, glm::ivec2 size) {
    if (context) throw std::logic_error("The window must be opened before anything is drawn.");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("There is no display to open a window on");
    if (DriverShowsNothing()) throw Unavailable("There is no display to open a window on.");
    CreateContext(title, size, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GL_SetSwapInterval(1);
    windowIsShown = true;
    return window;
}

void CloseWindow() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    context = nullptr;
    window = nullptr;
    windowIsShown = false;
}

glm::ivec2 WindowSize() {
    glm::ivec2 size{0};
    if (windowIsShown) SDL_GL_GetDrawableSize(window, &size.x, &size.y);
    return size;
}

void SwapWindow() {
    if (windowIsShown) SDL_GL_SwapWindow(window);
}

void EnsureContext() {
    if (context) return;
    // SDL chooses its driver during initialisation, so the hint comes first; the override priority
    // beats a driver named in the environment.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("Offscreen drawing is not available");
    CreateContext("", {16, 16}, SDL_WINDOW_HIDDEN);
}

bool HasContext() {
    return context != nullptr;
}

std::string RendererName() {
    if (!context) return {};
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? std::string(name) : std::string();
}

bool IsSoftwareDriver() {
    EnsureContext();
    const std::string_view name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name.find("llvmpipe") != name.npos || name.find("softpipe") != name.npos;
}

}  // namespace Quorvel::Gpu
