// The window system the application runs on: the queue, the default window handling and the
// headless backend's schedule and records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/HeadlessWindowPlatform.h"
#include "platform/Window.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/HeadlessWindow.h"
#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"

namespace {

using platform::Message;
using platform::WindowHandle;
using platform::headless::HeadlessWindow;

// Only the identity of this number counts: classes are looked up by module and name, so kModule +
// 1 is another module.
constexpr platform::ModuleHandle kModule = 0x400000;

// The procedure of the test class: every message goes to the default handling.
platform::LResult DefaultProcedure(WindowHandle window, std::uint32_t message,
                                   platform::WParam wParam, platform::LParam lParam);

// Gives each test its own clock and window system. A window procedure is a plain function that is
// handed no user pointer, so it reaches the system under test through the static current_, which
// SetUp fills before a window exists.
class WindowSystemTest : public ::testing::Test {
protected:
    // The window covers (10, 20) to (210, 120). Under the overlapped style its 200 x 100 outside
    // leaves a client area of 194 x 75.
    WindowHandle MakeWindow() {
        return window_.CreateWindow(kModule, "Test", "Title", platform::kWsOverlapped, 10, 20, 200,
                                    100, platform::kNoWindow);
    }
    // Takes messages without dispatching them, so no posted message reaches a procedure here. A
    // quit message is kept as the last element and ends the loop.
    std::vector<Message> Drain() {
        std::vector<Message> taken;
        Message message;
        while (window_.PeekMessage(message)) {
            taken.push_back(message);
            if (message.message == platform::kWmQuit) {
                break;
            }
        }
        return taken;
    }

    void SetUp() override {
        current_ = &window_;
        ASSERT_TRUE(window_.RegisterClass(kModule, "Test", &DefaultProcedure));
    }
    // A test may have left current_ pointing at a local system that is gone by now, so it is
    // dropped here and set anew by the next SetUp.
    void TearDown() override { current_ = nullptr; }

    // Declared before window_, which receives its address: members are built in this order and
    // destroyed in reverse.
    platform::headless::FakeClock clock_{5000};
    HeadlessWindow window_{&clock_};

public:
    static HeadlessWindow* current_;
};

HeadlessWindow* WindowSystemTest::current_ = nullptr;

platform::LResult DefaultProcedure(WindowHandle window, std::uint32_t message,
                                   platform::WParam wParam, platform::LParam lParam) {
    return WindowSystemTest::current_->DefWindowProc(window, message, wParam, lParam);
}

TEST_F(WindowSystemTest, ClassesAreKeyedByModuleAndName) {
    // SetUp has already registered this pair, so the second attempt is refused.
    EXPECT_FALSE(window_.RegisterClass(kModule, "Test", &DefaultProcedure));
    EXPECT_TRUE(window_.RegisterClass(kModule + 1, "Test", &DefaultProcedure));
    EXPECT_FALSE(window_.RegisterClass(kModule, "", &DefaultProcedure));
    EXPECT_EQ(window_.CreateWindow(kModule, "Unknown", "", 0, 0, 0, 10, 10, platform::kNoWindow),
              platform::kNoWindow);
}

TEST_F(WindowSystemTest, QuitComesOnlyAfterTheQueueDrained) {
    const WindowHandle w = MakeWindow();
    window_.PostMessage(w, platform::kWmApp, 1, 0);
    window_.PostQuitMessage(7);
    // Posted after the quit request, yet it must be taken before the quit, whose exit code 7
    // travels in wParam.
    window_.PostMessage(w, platform::kWmApp, 2, 0);
    const std::vector<Message> taken = Drain();
    ASSERT_EQ(taken.size(), 3u);
    EXPECT_EQ(taken[0].wParam, 1u);
    EXPECT_EQ(taken[1].wParam, 2u);
    EXPECT_EQ(taken[2].message, platform::kWmQuit);
    EXPECT_EQ(taken[2].window, platform::kNoWindow);
    EXPECT_EQ(taken[2].wParam, 7u);
    Message message;
    EXPECT_FALSE(window_.PeekMessage(message));  // the quit is taken once
}

TEST_F(WindowSystemTest, MessagesForADeadWindowAreDropped) {
    const WindowHandle w = MakeWindow();
    const WindowHandle other = MakeWindow();
    // One message each for the dying window, a living one and no window: destroying w has to
    // remove the first and keep the order of the other two.
    window_.PostMessage(w, platform::kWmApp, 1, 0);
    window_.PostMessage(other, platform::kWmApp, 2, 0);
    window_.PostMessage(platform::kNoWindow, platform::kWmApp, 3, 0);
    ASSERT_TRUE(window_.DestroyWindow(w));
    EXPECT_FALSE(window_.PostMessage(w, platform::kWmApp, 4, 0));
    EXPECT_FALSE(window_.IsWindow(w));

    const std::vector<Message> taken = Drain();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].wParam, 2u);
    EXPECT_EQ(taken[1].wParam, 3u);
    // A thread message reaches no window.
    window_.DispatchMessage(taken[1]);
    EXPECT_EQ(window_.Delivered().size(), 2u);  // the destroy and nc-destroy of w only
}

TEST_F(WindowSystemTest, CloseCommandClosesAndDestroysReentrantly) {
    struct Case {
        std::uint32_t message;
        platform::WParam wParam;
        platform::LParam lParam;
        std::vector<std::uint32_t> delivered;
    };
    using namespace platform;
    // The system uses the low four bits of a system command's wParam itself, so kScClose | 3 still
    // closes. Key 0x73 leads to a close only as a system key with the alt bit set in lParam.
    const std::vector<Case> cases = {
        {kWmSysCommand, kScClose, 0, {kWmSysCommand, kWmClose, kWmDestroy, kWmNcDestroy}},
        {kWmSysCommand, kScClose | 3, 0, {kWmSysCommand, kWmClose, kWmDestroy, kWmNcDestroy}},
        {kWmSysCommand, 0xF020, 0, {kWmSysCommand}},  // minimise: not a close
        {kWmClose, 0, 0, {kWmClose, kWmDestroy, kWmNcDestroy}},
        {kWmSysKeyDown,
         0x73,
         kKeyAltDown | 1,
         {kWmSysKeyDown, kWmSysCommand, kWmClose, kWmDestroy, kWmNcDestroy}},  // Alt+F4
        {kWmSysKeyDown, 0x73, 1, {kWmSysKeyDown}},
        {kWmKeyDown, 0x73, 0, {kWmKeyDown}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The delivery record grows with each message, so each case gets a new system. current_
        // has to follow before the dispatch, because the procedure hands the message to whatever
        // it points at.
        HeadlessWindow windows(&clock_);
        current_ = &windows;
        ASSERT_TRUE(windows.RegisterClass(kModule, "Test", &DefaultProcedure));
        const WindowHandle w =
            windows.CreateWindow(kModule, "Test", "", 0, 0, 0, 50, 50, platform::kNoWindow);
        ASSERT_TRUE(windows.PostMessage(w, c.message, c.wParam, c.lParam));
        Message message;
        ASSERT_TRUE(windows.PeekMessage(message));
        windows.DispatchMessage(message);
        // One dispatched message causes the others through nested calls of the default handling.
        // The outer message stands first in the record, so the list shows the order in which
        // deliveries began.
        EXPECT_EQ(windows.DeliveredIds(), c.delivered);
        EXPECT_EQ(windows.IsWindow(w), c.delivered.back() != kWmNcDestroy);
    }
}

TEST_F(WindowSystemTest, FramedGeometryFollowsTheStyle) {
    using namespace platform;
    struct Case {
        std::uint32_t style;
        Rect client;
    };
    // Overlapped, 200 x 100: left 3, top 3 + 19 = 22, right 200 - 3 = 197, bottom 100 - 3 = 97.
    // The sizing border gives 4, 4 + 19 = 23, 196 and 96. A popup has no frame, so its client area
    // is the whole window.
    const std::vector<Case> cases = {
        {kWsOverlapped, {3, 22, 197, 97}},        // caption 19, dialog frame 3
        {1, {3, 22, 197, 97}},                    // the game's framed style
        {kWsOverlappedWindow, {4, 23, 196, 96}},  // sizing border 4
        {kWsPopup, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const WindowHandle w =
            window_.CreateWindow(kModule, "Test", "T", c.style, 0, 0, 200, 100, kNoWindow);
        Rect outer;
        Rect client;
        ASSERT_TRUE(window_.GetWindowRect(w, outer));
        ASSERT_TRUE(window_.GetClientRect(w, client));
        EXPECT_EQ(outer, (Rect{0, 0, 200, 100}));
        // GetClientRect answers relative to the client area itself, so only its size can be
        // compared. The host record below holds the position as well; back() is the window just
        // created, as those of earlier cases stay alive.
        EXPECT_EQ(client, (Rect{0, 0, c.client.Width(), c.client.Height()}));
        EXPECT_EQ(window_.HostWindows().back().client, c.client);
        EXPECT_FALSE(window_.HostWindows().back().visible);  // hidden until shown
    }
}

TEST_F(WindowSystemTest, PlacementMovesResizesAndTopmost) {
    using namespace platform;
    const WindowHandle w = MakeWindow();
    // The result tells whether the window was visible before the call, not whether the call
    // worked.
    EXPECT_FALSE(window_.ShowWindow(w, kSwShow));
    EXPECT_TRUE(window_.IsVisible(w));
    // kSwpNoSize makes the zero width and height ignored: 200 x 100 stays, so the right and bottom
    // edges become 300 and 150.
    ASSERT_TRUE(window_.SetWindowPos(w, kHwndTopmost, 100, 50, 0, 0, kSwpNoSize));
    Rect outer;
    window_.GetWindowRect(w, outer);
    EXPECT_EQ(outer, (Rect{100, 50, 300, 150}));
    EXPECT_TRUE(window_.IsTopmost(w));
    window_.SetWindowPos(w, kHwndNoTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize | kSwpHideWindow);
    window_.GetWindowRect(w, outer);
    EXPECT_EQ(outer, (Rect{100, 50, 300, 150}));
    EXPECT_FALSE(window_.IsTopmost(w));
    EXPECT_FALSE(window_.IsVisible(w));
    window_.SetWindowPos(w, kHwndTop, 0, 0, 300, 200, kSwpNoMove | kSwpShowWindow);
    window_.GetWindowRect(w, outer);
    EXPECT_EQ(outer, (Rect{100, 50, 400, 250}));
    EXPECT_TRUE(window_.IsVisible(w));
}

TEST_F(WindowSystemTest, NewStyleChangesTheFrameOnlyWhenAskedTo) {
    using namespace platform;
    const WindowHandle w = MakeWindow();  // overlapped: client 194 x 75
    // Returns the previous style. The client area keeps its old frame until a SetWindowPos carries
    // kSwpFrameChanged.
    EXPECT_EQ(window_.SetStyle(w, kWsPopup), kWsOverlapped);
    window_.SetWindowPos(w, kHwndNoTopmost, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize);
    Rect client;
    window_.GetClientRect(w, client);
    EXPECT_EQ(client, (Rect{0, 0, 194, 75}));
    window_.SetWindowPos(w, kHwndTop, 0, 0, 0, 0, kSwpNoMove | kSwpNoSize | kSwpFrameChanged);
    window_.GetClientRect(w, client);
    EXPECT_EQ(client, (Rect{0, 0, 200, 100}));
    EXPECT_EQ(window_.HostWindows().back().client, (Rect{10, 20, 210, 120}));
}

TEST_F(WindowSystemTest, MessageBoxGoesToStandardErrorAsUtf8) {
    const WindowHandle w = MakeWindow();
    ::testing::internal::CaptureStderr();
    // Answers OK without waiting for a user. The Shift-JIS caption and text are printed as UTF-8,
    // caption first, while the record keeps the original bytes.
    EXPECT_EQ(window_.MessageBox(w, "本文\n二行目"_sjis, "エラー"_sjis, platform::kMbIconError),
              platform::kIdOk);
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed, test_support::Utf8(u8"エラー\n本文\n二行目\n"));
    ASSERT_EQ(window_.MessageBoxes().size(), 1u);
    EXPECT_EQ(window_.MessageBoxes()[0].owner, w);
    EXPECT_EQ(window_.MessageBoxes()[0].text, "本文\n二行目"_sjis);
    EXPECT_EQ(window_.MessageBoxes()[0].caption, "エラー"_sjis);

    // A dead owner: the box shows unowned.
    window_.DestroyWindow(w);
    ::testing::internal::CaptureStderr();
    window_.MessageBox(w, "x", "y", platform::kMbOk);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(window_.MessageBoxes()[1].owner, platform::kNoWindow);
}

TEST_F(WindowSystemTest, CursorShowsWhileTheCounterIsNotNegative) {
    // The counter starts at 0 and each call returns its new value. After two hides a single show
    // reaches only -1, so the cursor stays hidden until the second.
    EXPECT_EQ(window_.ShowCursor(false), -1);
    EXPECT_FALSE(window_.CursorVisible());
    EXPECT_EQ(window_.ShowCursor(false), -2);
    EXPECT_EQ(window_.ShowCursor(true), -1);
    EXPECT_FALSE(window_.CursorVisible());
    EXPECT_EQ(window_.ShowCursor(true), 0);
    EXPECT_TRUE(window_.CursorVisible());
}

TEST_F(WindowSystemTest, ScheduleDeliversOnTheClockAndWaitSleepsToIt) {
    const WindowHandle w = MakeWindow();
    // Delays count from the clock's present value, 5000, so the messages fall due at 5030, 5010
    // and 5030. kFirstLiveWindow is replaced by a real handle by the time the message is taken,
    // here w.
    window_.Schedule(30, w, platform::kWmApp, 2);
    window_.Schedule(10, HeadlessWindow::kFirstLiveWindow, platform::kWmApp, 1);
    window_.Schedule(30, w, platform::kWmApp, 3);
    Message message;
    EXPECT_FALSE(window_.PeekMessage(message));
    // Moves the fake clock to the earliest due time, 5010, so the test does not really sleep.
    window_.WaitMessage();
    EXPECT_EQ(clock_.Now(), 5010u);
    ASSERT_TRUE(window_.PeekMessage(message));
    EXPECT_EQ(message.window, w);
    EXPECT_EQ(message.wParam, 1u);
    // 5010 + 25 = 5035 is past 5030, so both remaining messages are due at once.
    clock_.Advance(25);
    ASSERT_TRUE(window_.PeekMessage(message));
    EXPECT_EQ(message.wParam, 2u);  // equal times keep their scheduling order
    ASSERT_TRUE(window_.PeekMessage(message));
    EXPECT_EQ(message.wParam, 3u);
    EXPECT_EQ(window_.PendingSchedules(), 0u);
}

TEST_F(WindowSystemTest, ScheduleAcrossTheClockWrap) {
    clock_.Set(0xFFFFFFF0u);
    const WindowHandle w = MakeWindow();
    // 0xFFFFFFF0 + 0x20 wraps in 32 bits to 0x10. A plain "now >= due" comparison would call the
    // message due at once, which the first PeekMessage rules out.
    window_.Schedule(0x20, w, platform::kWmApp);
    Message message;
    EXPECT_FALSE(window_.PeekMessage(message));
    window_.WaitMessage();
    EXPECT_EQ(clock_.Now(), 0x10u);
    EXPECT_TRUE(window_.PeekMessage(message));
}

TEST_F(WindowSystemTest, DestroyDuringDestroyIsRefused) {
    // Static, so that the lambda can use them without a capture; with one it would not convert to
    // a plain function pointer. nestedResult starts as true, so a false afterwards proves that the
    // nested call ran and was refused.
    static WindowHandle reentered = platform::kNoWindow;
    static bool nestedResult = true;
    auto procedure = [](WindowHandle window, std::uint32_t message, platform::WParam wParam,
                        platform::LParam lParam) -> platform::LResult {
        if (message == platform::kWmDestroy) {
            reentered = window;
            nestedResult = current_->DestroyWindow(window);
        }
        return current_->DefWindowProc(window, message, wParam, lParam);
    };
    ASSERT_TRUE(window_.RegisterClass(kModule, "Nested", procedure));
    const WindowHandle w =
        window_.CreateWindow(kModule, "Nested", "", 0, 0, 0, 10, 10, platform::kNoWindow);
    EXPECT_TRUE(window_.DestroyWindow(w));
    EXPECT_EQ(reentered, w);
    EXPECT_FALSE(nestedResult);
    // The refused call must leave no trace: one destroy and one nc-destroy, not two pairs.
    EXPECT_EQ(window_.DeliveredIds(),
              (std::vector<std::uint32_t>{platform::kWmDestroy, platform::kWmNcDestroy}));
}

}  // namespace
