// SDL key codes as the virtual-key codes of key messages.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// 0 for a key without a virtual-key code.
std::uint32_t VirtualKeyOf(SDL_Keycode key);

}  // namespace platform::sdl
