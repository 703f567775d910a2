// Window messages with the engine's numbers, and the record the message loop takes them in.
#pragma once

#include <cstdint>

#include "platform/WindowHandle.h"

namespace platform {

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

struct Message {
    WindowHandle window = kNoWindow;  // kNoWindow for a thread message such as kWmQuit
    std::uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

// The window procedure of a window class.
using WindowProcedure = LResult (*)(WindowHandle window, std::uint32_t message, WParam wParam,
                                    LParam lParam);

inline constexpr std::uint32_t kWmDestroy = 0x0002;
inline constexpr std::uint32_t kWmSize = 0x0005;
inline constexpr std::uint32_t kWmClose = 0x0010;
inline constexpr std::uint32_t kWmQuit = 0x0012;
inline constexpr std::uint32_t kWmActivateApp = 0x001C;
inline constexpr std::uint32_t kWmNcDestroy = 0x0082;
inline constexpr std::uint32_t kWmKeyDown = 0x0100;
inline constexpr std::uint32_t kWmSysKeyDown = 0x0104;
inline constexpr std::uint32_t kWmSysCommand = 0x0112;
inline constexpr std::uint32_t kWmApp = 0x8000;
// Asks a running game to quit, as its script's quit command does; the window backends post it
// on SIGINT and SIGTERM.
inline constexpr std::uint32_t kWmQuitRequest = kWmApp + 1;

// wParam of kWmSysCommand (the low four bits are the system's own).
inline constexpr WParam kScClose = 0xF060;

// wParam of kWmSize.
inline constexpr WParam kSizeRestored = 0;
inline constexpr WParam kSizeMinimized = 1;
inline constexpr WParam kSizeMaximized = 2;
inline constexpr WParam kSizeMaxShow = 3;
inline constexpr WParam kSizeMaxHide = 4;

// lParam bit of a key message sent while Alt is held.
inline constexpr LParam kKeyAltDown = LParam{1} << 29;

}  // namespace platform
