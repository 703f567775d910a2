// An X server (Xvfb) for a test, and what the tests ask of the windows on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"
#include "e2e/GameCopy.h"

// Last: Xlib defines macros (None, Status, True) that other headers would trip over.
#include <X11/Xlib.h>

namespace e2e {

inline constexpr char kXvfb[] = "/usr/bin/Xvfb";

// An X server on a display number of its own choosing, ended with the test.
class XServer {
public:
    bool Start();
    ~XServer();
    const std::string& Display() const { return display_; }

private:
    ChildProcess server_;
    std::string display_;
};

// The environment of a game copy that shows its windows on the server.
ChildProcess::Environment OnServer(const GameCopy& game, const XServer& server);

// The window whose UTF-8 name (_NET_WM_NAME) is name, under the window; None when none is.
Window FindByName(::Display* display, Window under, const std::string& name);

// The window's pixels as 0xFFRRGGBB, rows top to bottom; empty when it cannot be read.
std::vector<std::uint32_t> CaptureWindow(::Display* display, Window window, int width, int height);

// What a window manager sends when the window's close button is pressed.
void SendCloseRequest(::Display* display, Window window);

}  // namespace e2e
