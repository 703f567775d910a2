// The engine's handle of a host window (the stand-in for HWND).
#pragma once

#include <cstdint>

namespace platform {

using WindowHandle = std::uintptr_t;
inline constexpr WindowHandle kNoWindow = 0;

}  // namespace platform
