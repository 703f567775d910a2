// The start-up error box of the real game in a real X server: a window of its own, captioned
// "エラー", with the Japanese text drawn, which OK's keys, its close button and a quit signal
// each dismiss, ending the game with the fatal error's exit code.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/FatalError.h"
#include "e2e/ChildProcess.h"
#include "e2e/GameCopy.h"
#include "platform_graphics/writers/ImageWriters.h"
#include "support/TempProgramFolder.h"

// Last: Xlib's macros.
#include <X11/keysym.h>

#include "e2e/XDisplay.h"

namespace {

using test_support::Utf8;

// The failure trace prints these as numbers, so 3 there means kEscape.
enum class Dismissal { kSigterm, kSigint, kReturn, kEscape, kCloseButton };

// Sends a press and then a release straight to the window, so neither input focus nor a window
// manager is needed. Events carry keycodes, hence the translation from the keysym.
void PressKey(Display* display, Window window, KeySym key) {
    for (const int type : {KeyPress, KeyRelease}) {
        XEvent event{};
        event.xkey.type = type;
        event.xkey.display = display;
        event.xkey.window = window;
        event.xkey.root = DefaultRootWindow(display);
        event.xkey.subwindow = None;
        event.xkey.time = CurrentTime;
        event.xkey.same_screen = True;
        event.xkey.keycode = XKeysymToKeycode(display, key);
        XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XFlush(display);
}

// Pixels much darker than the box's light background: the drawn text (none while nothing is
// painted: then the window is all black).
int InkPixels(const std::vector<std::uint32_t>& pixels) {
    // Sums the three channels and compares with 288 and 576: 0x404040 sums to 192 and is ink,
    // 0xF0F0F0 sums to 720 and is light, and what lies between counts as neither.
    int ink = 0;
    int light = 0;
    for (const std::uint32_t pixel : pixels) {
        const int luminance =
            static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF));
        ink += luminance < 3 * 96 ? 1 : 0;
        light += luminance > 3 * 192 ? 1 : 0;
    }
    // More than half of the pixels must be light, so an all-black window gives 0 instead of its
    // whole area. An empty capture gives 0 too.
    return static_cast<std::size_t>(light) > pixels.size() / 2 ? ink : 0;
}

TEST(XvfbErrorBoxTest, TheErrorIsDrawnReadablyAndEachDismissalEndsTheGame) {
    if (!std::filesystem::exists(e2e::kXvfb)) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // One server and one connection serve all five rounds, while each round starts a game of its
    // own.
    e2e::XServer server;
    ASSERT_TRUE(server.Start());
    // Has to be in place before the polling starts: a window can vanish between the tree walk and
    // the next request on it, and Xlib's default handler would end the test program.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(server.Display().c_str());
    ASSERT_NE(display, nullptr);

    const std::string report =
        Utf8(u8"エラー\nアーカイブファイルの初期化に失敗しました\n\nError Code [-1]\n");
    for (const Dismissal dismissal : {Dismissal::kSigterm, Dismissal::kSigint, Dismissal::kReturn,
                                      Dismissal::kEscape, Dismissal::kCloseButton}) {
        SCOPED_TRACE(static_cast<int>(dismissal));
        // Started from a copy made with Data::kNone, the game runs into the archive error whose
        // text is in report. Its stderr goes to a file in the copy's folder, read back at the end
        // of the round.
        e2e::GameCopy game(e2e::GameCopy::Data::kNone);
        e2e::ChildProcess process;
        ASSERT_TRUE(process.Start(game.Executable(), {}, e2e::OnServer(game, server),
                                  game.Folder().HostPath("stderr.txt")));

        Window box = None;
        XWindowAttributes attributes{};
        std::vector<std::uint32_t> pixels;
        // Shown once mapped and painted: the text has ink in it.
        const bool shown = e2e::WaitUntil(
            [&] {
                // Looked up afresh on each attempt, since the window may not exist yet. The box,
                // its attributes and its pixels live outside the lambda because the checks after
                // the wait use those of the last attempt.
                box = e2e::FindByName(display, DefaultRootWindow(display), Utf8(u8"エラー"));
                if (box == None || XGetWindowAttributes(display, box, &attributes) == 0 ||
                    attributes.map_state != IsViewable) {
                    return false;
                }
                pixels = e2e::CaptureWindow(display, box, attributes.width, attributes.height);
                return InkPixels(pixels) > 300;
            },
            e2e::kPatienceMilliseconds);
        ASSERT_TRUE(shown) << "no error box with text, " << InkPixels(pixels) << " ink pixels";
        // Twenty-odd characters of 16 pixels and a button below them.
        EXPECT_GE(attributes.width, 20 * 16);
        EXPECT_GE(attributes.height, 4 * 16);
        // Saves the picture only when a folder is given. Each round writes the same file name, so
        // the last round's picture is the one that stays.
        if (const char* folder = std::getenv("ENGINE_TEST_CAPTURE_DIR")) {
            const test_images::Bytes png = test_images::WritePng(
                attributes.width, attributes.height, pixels, test_images::PngKind::kRgb);
            FILE* file = std::fopen((std::string(folder) + "/error_box.png").c_str(), "wb");
            ASSERT_NE(file, nullptr);
            std::fwrite(png.data(), 1, png.size(), file);
            std::fclose(file);
        }
        // A wait of 0 only asks whether the process has ended. Still running here means that the
        // exit checked below follows the dismissal.
        EXPECT_FALSE(process.WaitForExit(0).has_value()) << "the box does not wait";

        // The signals go to the process itself; the keys and the close request reach the window
        // through the X server.
        switch (dismissal) {
            case Dismissal::kSigterm:
                ASSERT_TRUE(process.Signal(SIGTERM));
                break;
            case Dismissal::kSigint:
                ASSERT_TRUE(process.Signal(SIGINT));
                break;
            case Dismissal::kReturn:
                PressKey(display, box, XK_Return);
                break;
            case Dismissal::kEscape:
                PressKey(display, box, XK_Escape);
                break;
            case Dismissal::kCloseButton:
                e2e::SendCloseRequest(display, box);
                break;
        }
        const std::optional<int> status = process.WaitForExit(e2e::kPatienceMilliseconds);
        ASSERT_TRUE(status.has_value()) << "the box was not dismissed";
        // The status is the raw wait status, so the exit code may be read only after a normal exit
        // is established. A signal that simply killed the game would fail here.
        ASSERT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
        EXPECT_EQ(WEXITSTATUS(*status), kFatalErrorExitCode);
        // Searched for instead of compared whole, because the game may write other lines to stderr
        // as well.
        EXPECT_NE(game.Folder().ReadHostFile("stderr.txt").find(report), std::string::npos);
    }
    XCloseDisplay(display);
}

}  // namespace
