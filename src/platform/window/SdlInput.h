// Turns the window's events into the game's input.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace Quorvel {

/// Passes over events that are no input.
void FeedInput(const SDL_Event& event, SDL_Window& window);

}  // namespace Quorvel
