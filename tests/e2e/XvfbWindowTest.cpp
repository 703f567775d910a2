// The real game executable in a real X server (Xvfb): its window appears with the title and
// a 640 x 480 client area, and the window's close button ends the game cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "e2e/ChildProcess.h"
#include "e2e/GameCopy.h"
#include "engine_settings.h"
#include "platform/Text.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// Last: Xlib defines macros (None, Status, True) that other headers would trip over.
#include <X11/Xlib.h>

namespace {

constexpr char kXvfb[] = "/usr/bin/Xvfb";

// An X server on a display number of its own choosing, ended with the test.
class XServer {
public:
    bool Start() {
        int fds[2];
        if (pipe(fds) != 0) {
            return false;
        }
        const bool started = server_.Start(kXvfb,
                                           {"-displayfd", std::to_string(fds[1]), "-screen", "0",
                                            "1024x768x24", "-nolisten", "tcp"},
                                           {});
        close(fds[1]);
        std::string number;
        struct pollfd wait = {fds[0], POLLIN, 0};
        char c = 0;
        while (started && poll(&wait, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(fds[0]);
        display_ = ":" + number;
        return started && !number.empty();
    }
    ~XServer() {
        if (server_.Running()) {
            server_.Signal(SIGTERM);
            server_.WaitForExit(e2e::kPatienceMilliseconds);
        }
    }
    const std::string& Display() const { return display_; }

private:
    e2e::ChildProcess server_;
    std::string display_;
};

std::string Utf8Name(Display* display, Window window) {
    Atom type;
    int format;
    unsigned long count;
    unsigned long after;
    unsigned char* data = nullptr;
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    std::string result;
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

Window FindByName(Display* display, Window under, const std::string& name) {
    if (Utf8Name(display, under) == name) {
        return under;
    }
    Window root;
    Window parent;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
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

TEST(XvfbWindowTest, TitledWindowAppearsAndItsCloseButtonQuits) {
    if (!std::filesystem::exists(kXvfb)) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    XServer server;
    ASSERT_TRUE(server.Start());

    e2e::GameCopy game;
    e2e::ChildProcess::Environment environment = game.Environment();
    environment["DISPLAY"] = server.Display();
    environment["SDL_VIDEODRIVER"] = std::nullopt;
    // SDL's own software renderer: Mesa's software GL behind the default one adds threads and
    // load to the X server that the test does not need.
    environment["SDL_RENDER_DRIVER"] = "software";
    // Under the leak checker: the X11, D-Bus and GL libraries SDL loads keep buffers past its
    // shutdown, some from modules already unloaded, so no suppression can name them. The
    // game's own leaks are checked by its headless runs.
    environment["ASAN_OPTIONS"] = "detect_leaks=0";
    e2e::ChildProcess process;
    ASSERT_TRUE(process.Start(game.Executable(), {}, environment));

    // Windows come and go while the test walks the tree; Xlib's default handler would end the
    // test program (and orphan the game) on the first BadWindow.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);
    const std::string title = platform::SjisToUtf8(settings::kGameTitle);
    Window window = None;
    XWindowAttributes attributes{};
    const bool shown = e2e::WaitUntil(
        [&] {
            window = FindByName(display, DefaultRootWindow(display), title);
            return window != None && XGetWindowAttributes(display, window, &attributes) != 0 &&
                   attributes.map_state == IsViewable;
        },
        e2e::kPatienceMilliseconds);
    ASSERT_TRUE(shown) << "no window titled " << title;
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 480);

    // What a window manager sends when the close button is pressed.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    // A close sent while the game is still busy starting can go unseen: send it again until
    // the game has ended.
    std::optional<int> status;
    e2e::WaitUntil(
        [&] {
            XSendEvent(display, window, False, NoEventMask, &close);
            XFlush(display);
            status = process.WaitForExit(1000);
            return status.has_value();
        },
        e2e::kPatienceMilliseconds);
    XCloseDisplay(display);
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
