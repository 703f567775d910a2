// What the SDL backends of the other facilities need from the SDL window backend: the SDL
// window behind a handle, and the SDL events as the window backend pumps them.
#pragma once

#include <SDL.h>

#include <functional>

#include "platform/WindowHandle.h"

namespace platform::sdl {

// Null when the handle names no live SDL window.
SDL_Window* SdlWindowOf(WindowHandle window);

// Observers see every SDL event on the main thread, before it becomes a window message.
using SdlEventObserver = std::function<void(const SDL_Event&)>;
int AddSdlEventObserver(SdlEventObserver observer);
void RemoveSdlEventObserver(int id);

}  // namespace platform::sdl
