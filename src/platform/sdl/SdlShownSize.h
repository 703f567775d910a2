// The size a window really has on the screen. SDL takes a switch to full screen for done, but
// on X without a window manager nobody resizes the window: SDL's own size is then the one
// asked for, not the one shown.
#pragma once

#include <SDL.h>

namespace platform::sdl {

// In window coordinates; SDL's size where the video driver cannot say more.
void ShownWindowSize(SDL_Window* window, int& width, int& height);

}  // namespace platform::sdl
