// The real game executable in a real X server (Xvfb): its window appears with the title and
// a 640 x 480 client area, and the window's close button ends the game cleanly.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/wait.h>

#include "e2e/ChildProcess.h"
#include "e2e/GameCopy.h"
#include "engine_settings.h"
#include "platform/Text.h"

// Last: Xlib's macros.
#include "e2e/XDisplay.h"

namespace {

using e2e::FindByName;
using e2e::kXvfb;
using e2e::XServer;

TEST(XvfbWindowTest, TitledWindowAppearsAndItsCloseButtonQuits) {
    if (!std::filesystem::exists(kXvfb)) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    XServer server;
    ASSERT_TRUE(server.Start());

    e2e::GameCopy game;
    e2e::ChildProcess process;
    ASSERT_TRUE(process.Start(game.Executable(), {}, e2e::OnServer(game, server)));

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

    // The window first shown is replaced while the device starts (SDL recreates it for the
    // renderer it tries), and a close sent to it then is lost with it: each request goes to the
    // window that bears the title at that moment.
    std::optional<int> status;
    e2e::WaitUntil(
        [&] {
            window = FindByName(display, DefaultRootWindow(display), title);
            if (window != None) {
                e2e::SendCloseRequest(display, window);
            }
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
