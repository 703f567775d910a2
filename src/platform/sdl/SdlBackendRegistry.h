// Between the SDL window backend and the hooks it gives the other SDL backends.
#pragma once

#include <SDL.h>

namespace platform::sdl {

class SdlWindow;

// The window backend of the process, null when none exists.
void SetSdlWindowBackend(SdlWindow* backend);

// Hands one pumped event to every observer; one added meanwhile sees the next event, one
// removed meanwhile sees none.
void NotifySdlEventObservers(const SDL_Event& event);

}  // namespace platform::sdl
