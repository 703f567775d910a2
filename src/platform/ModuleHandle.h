// The engine's handle of the program module (the stand-in for HINSTANCE).
#pragma once

#include <cstdint>

namespace platform {

using ModuleHandle = std::uintptr_t;

}  // namespace platform
