/*
 * Runs an Xvfb server for a test and does what the tests need with the windows on it.
 * XServer::Start launches the server and learns its display number through a pipe; OnServer then
 * puts that number into the game's environment, so Start has to succeed first. Over the test's own
 * Xlib connection, FindByName walks the window tree, and the window it finds can be handed to
 * CaptureWindow for its pixels or to SendCloseRequest.
 */
#include "e2e/XDisplay.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <X11/Xutil.h>

namespace e2e {
namespace {

std::string Utf8Name(::Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count;
    unsigned long after;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::string result;
    // The length counts 32-bit units, so up to 4096 bytes are read. A property that is absent or
    // not of type UTF8_STRING yields no items and so an empty name.
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        result.assign(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) {
        XFree(data);
    }
    return result;
}

}  // namespace

bool XServer::Start() {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    // With -displayfd the server picks a free display and writes its number and a newline to the
    // pipe's write end, which the child has to inherit.
    const bool started = server_.Start(
        kXvfb,
        {"-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
        {});
    // This process must drop its own write end, or the read below would never see end of file if
    // the server died early.
    close(fds[1]);
    std::string number;
    struct pollfd wait = {fds[0], POLLIN, 0};
    char c = 0;
    // Reads byte by byte up to the newline, waiting at most 20 seconds for each. A timeout or end
    // of file ends the loop too. "99\n" gives the display ":99".
    while (started && poll(&wait, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    display_ = ":" + number;
    return started && !number.empty();
}

XServer::~XServer() {
    // A server that never started or has already ended gets no signal. SIGTERM lets a live one
    // remove its socket and lock file.
    if (server_.Running()) {
        server_.Signal(SIGTERM);
        server_.WaitForExit(kPatienceMilliseconds);
    }
}

ChildProcess::Environment OnServer(const GameCopy& game, const XServer& server) {
    ChildProcess::Environment environment = game.Environment();
    environment["DISPLAY"] = server.Display();
    environment["SDL_VIDEODRIVER"] = std::nullopt;
    // SDL's own software renderer: Mesa's software GL behind the default one adds threads and
    // load to the X server that the test does not need.
    environment["SDL_RENDER_DRIVER"] = "software";
    // Under the leak checker: the X11, D-Bus and GL libraries SDL loads keep buffers past its
    // shutdown, some from modules already unloaded, so no suppression can name them. The
    // game's own leaks are checked by its headless runs.
    environment["ASAN_OPTIONS"] = "detect_leaks=0";
    return environment;
}

// Depth-first, testing the starting window before its children, and the first match wins. An empty
// name would match the first window that has no name.
Window FindByName(::Display* display, Window under, const std::string& name) {
    if (Utf8Name(display, under) == name) {
        return under;
    }
    Window root;
    Window parent;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    // A window that vanished during the walk makes the query return 0 and counts as having no
    // children.
    if (XQueryTree(display, under, &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == None; ++i) {
            found = FindByName(display, children[i], name);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

std::vector<std::uint32_t> CaptureWindow(::Display* display, Window window, int width, int height) {
    std::vector<std::uint32_t> pixels;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return pixels;
    }
    pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Keeps the low 24 bits and sets alpha to opaque, the same form as the frames compared
            // elsewhere: 0x00123456 becomes 0xFF123456.
            pixels.push_back(0xFF000000u |
                             (static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFFu));
        }
    }
    XDestroyImage(image);
    return pixels;
}

void SendCloseRequest(::Display* display, Window window) {
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window, whatever events it selected.
    XSendEvent(display, window, False, NoEventMask, &close);
    // Without the flush the request could stay in Xlib's output buffer while the test waits for
    // the game to react.
    XFlush(display);
}

}  // namespace e2e
