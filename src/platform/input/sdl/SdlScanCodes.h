// SDL scancodes as keyboard-state scan codes (platform/input/ScanCodes.h).
#pragma once

#include <SDL.h>

#include <cstdint>

namespace platform::sdl {

// 0 for a key the keyboard state has no code for.
std::uint8_t ScanCodeFromSdl(SDL_Scancode code);

}  // namespace platform::sdl
