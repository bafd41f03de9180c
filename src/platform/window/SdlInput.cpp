/*
 * Translates SDL events into calls on Input. Keys go through a table of scan code runs, and
 * pointer positions are scaled from window units to display units with y pointing up. Nothing is
 * kept between events, so each is judged by itself.
 */
#include "platform/window/SdlInput.h"

#include <SDL2/SDL.h>

#include <optional>

#include "platform/input/Input.h"
#include "platform/scene/Display.h"

namespace Quorvel {
namespace {

/// A run of scan codes whose keys lie in the same order.
struct KeyRun {
    SDL_Scancode First;
    InputKey Key;
    int Count = 1;
};

// SDL orders the digits 1 to 9 and then 0, so 0 needs a row of its own. A run with a count relies
// on InputKey listing its keys in the same order without gaps. Left and right modifiers share one
// key.
constexpr KeyRun KeyRuns[] = {
    {SDL_SCANCODE_A, InputKey::A, 26},
    {SDL_SCANCODE_0, InputKey::Digit0},
    {SDL_SCANCODE_1, InputKey::Digit1, 9},
    {SDL_SCANCODE_F1, InputKey::F1, 12},
    {SDL_SCANCODE_SPACE, InputKey::Space},
    {SDL_SCANCODE_RETURN, InputKey::Enter},
    {SDL_SCANCODE_KP_ENTER, InputKey::Enter},
    {SDL_SCANCODE_ESCAPE, InputKey::Escape},
    {SDL_SCANCODE_BACKSPACE, InputKey::Backspace},
    {SDL_SCANCODE_DELETE, InputKey::Delete},
    {SDL_SCANCODE_TAB, InputKey::Tab},
    {SDL_SCANCODE_GRAVE, InputKey::Backquote},
    {SDL_SCANCODE_HOME, InputKey::Home},
    {SDL_SCANCODE_END, InputKey::End},
    {SDL_SCANCODE_LEFT, InputKey::Left},
    {SDL_SCANCODE_RIGHT, InputKey::Right},
    {SDL_SCANCODE_UP, InputKey::Up},
    {SDL_SCANCODE_DOWN, InputKey::Down},
    {SDL_SCANCODE_LSHIFT, InputKey::Shift},
    {SDL_SCANCODE_RSHIFT, InputKey::Shift},
    {SDL_SCANCODE_LCTRL, InputKey::Control},
    {SDL_SCANCODE_RCTRL, InputKey::Control},
    {SDL_SCANCODE_LALT, InputKey::Alt},
    {SDL_SCANCODE_RALT, InputKey::Alt},
};

std::optional<InputKey> KeyOf(SDL_Scancode code) {
    for (const auto& [first, key, count] : KeyRuns) {
        // The offset within the run carries over: SDL_SCANCODE_C is 2 past A, so it gives the
        // InputKey 2 past A.
        if (code >= first && code < first + count) return static_cast<InputKey>(static_cast<int>(key) + code - first);
    }
    return std::nullopt;
}

/// The window counts from the top, and on a dense display in units larger than a pixel.
Vector2 ToDisplay(SDL_Window& window, int x, int y) {
    int width = 1;
    int height = 1;
    SDL_GetWindowSize(&window, &width, &height);
    // In a window 400 high with a display 800 high, y = 100 from the top becomes 800 * 300 / 400 =
    // 600 from the bottom.
    return {Display::Width() * x / width, Display::Height() * (height - y) / height};
}

}  // namespace

void FeedInput(const SDL_Event& event, SDL_Window& window) {
    using enum PointerEvent::Kind;
    switch (event.type) {
        case SDL_MOUSEMOTION: return Input::FeedPointer(Move, ToDisplay(window, event.motion.x, event.motion.y));
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return;
            return Input::FeedPointer(event.button.state == SDL_PRESSED ? Down : Up,
                                      ToDisplay(window, event.button.x, event.button.y));
        case SDL_MOUSEWHEEL: return Input::FeedWheel({event.wheel.preciseX, event.wheel.preciseY});
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Scan codes name the key's place, whatever the keyboard layout. Typed characters
            // arrive separately as SDL_TEXTINPUT.
            if (const auto key = KeyOf(event.key.keysym.scancode)) Input::FeedKey(*key, event.key.state == SDL_PRESSED);
            return;
        case SDL_TEXTINPUT: return Input::FeedText(event.text.text);
    }
}

}  // namespace Quorvel
