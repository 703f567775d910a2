/*
 * Drives whole runs of an Application against a headless platform with a fake clock, from taking
 * the guard to closing down. A test schedules window messages or sets the onInit and onFrame
 * hooks, then calls Run, which returns once the application has quit. What happened is read
 * afterwards from the hook log, the frame times, the message boxes and the platform's own records.
 * Messages and hooks have to be in place before Run, because the loop runs entirely inside that
 * call.
 */
#include "app/Application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/ApplicationInfo.h"
#include "app/ComInitializer.h"
#include "app/FatalError.h"
#include "app/HeadlessWindowPlatform.h"
#include "app/TextResources.h"
#include "gfx/Device.h"
#include "input/InputState.h"
#include "sound/DirectSoundModule.h"
#include "support/SjisLiteral.h"

namespace {

using platform::headless::FakeClock;
using platform::headless::HeadlessWindow;

// An arbitrary handle: SetUp stores it, and the last test expects GetInstanceHandle to give it
// back.
constexpr platform::ModuleHandle kModule = 0x400000;

// An application with a window that logs its hooks; the log also notes how many message
// boxes had been shown when each hook ran.
class TestApplication : public Application {
public:
    explicit TestApplication(test_support::HeadlessWindowPlatform& platform)
        : platform_(platform) {}

    // The window is created before onInit, so the hook can start devices that need one. The note
    // is also taken first, so it is logged whatever the hook does.
    void Init() override {
        Application::Init();
        GetWindow().Create(GetInstanceHandle(), GetApplicationName(), 640, 480, true,
                           platform::kNoWindow);
        Note("init");
        if (onInit) {
            onInit();
        }
    }
    // The time is stored before the hook runs, so the number passed to onFrame counts from 1 and
    // frameTimes includes the frame in progress.
    void Frame() override {
        frameTimes.push_back(platform_.Clock().Now());
        if (onFrame) {
            onFrame(static_cast<int>(frameTimes.size()));
        }
    }
    // Noted before the base class acts, as in ReleaseDevices, so the box count is the one on entry
    // to the step.
    void Exit() override {
        Note("exit");
        Application::Exit();
    }
    void ReleaseDevices() override {
        Note("release");
        Application::ReleaseDevices();
    }

    std::vector<std::string> log;
    std::vector<std::uint32_t> frameTimes;
    std::function<void()> onInit;
    std::function<void(int)> onFrame;

private:
    // An entry is the step and the box count: "exit/1" means that one box had been shown by the
    // time Exit began. This is how tests prove the order of boxes and hooks.
    void Note(const std::string& step) {
        log.push_back(step + "/" + std::to_string(platform_.Window().MessageBoxes().size()));
    }

    // Must outlive the application, since Frame reads its clock and Note its window records.
    test_support::HeadlessWindowPlatform& platform_;
};

class ApplicationTest : public ::testing::Test {
protected:
    // The guard name matters to the tests that acquire or query "TitleGuard" themselves.
    void SetUp() override { SetApplicationInfo(kModule, "Title", "TitleGuard"); }

    HeadlessWindow& Windows() { return platform_.Window(); }
    FakeClock& Clock() { return platform_.Clock(); }

    // Ends every run that forgets to: a test that would loop for ever fails instead.
    void QuitAfter(std::uint32_t milliseconds) {
        // Addressed to a handle known in advance, because the window does not exist until Run has
        // called Init.
        Windows().Schedule(milliseconds, HeadlessWindow::kFirstLiveWindow,
                           platform::kWmQuitRequest);
    }

    test_support::HeadlessWindowPlatform platform_;
};

TEST_F(ApplicationTest, SecondInstanceEndsAtOnceWithoutAWindow) {
    bool held = false;
    // Holding the guard from here plays the part of a first instance that is already running.
    const int other = platform_.Guard().Acquire("TitleGuard", held);
    ASSERT_FALSE(held);
    TestApplication application(platform_);
    // A refused start returns 0, whereas a run that got the guard returns non-zero, even one whose
    // window could not be created.
    EXPECT_EQ(application.Run(), 0);
    EXPECT_TRUE(application.log.empty());
    EXPECT_TRUE(Windows().HostWindows().empty());
    EXPECT_TRUE(Windows().MessageBoxes().empty());
    // The message loop was never entered, so the last message is still zeroed.
    EXPECT_EQ(application.LastMessage().message, 0u);
    platform_.Guard().Release(other);
}

TEST_F(ApplicationTest, QuitRequestMessageRunsTheCloseChain) {
    TestApplication application(platform_);
    QuitAfter(100);
    EXPECT_NE(application.Run(), 0);

    // Frames start at 0, 16, 33, 49, 66, 83 and 99 ms; the request is taken at 116.
    ASSERT_EQ(application.frameTimes.size(), 7u);
    EXPECT_EQ(application.frameTimes[1] - application.frameTimes[0], 16u);
    // The quit request becomes a system command, which leads to the close and the two destroy
    // messages. WM_QUIT is missing because it belongs to no window; it shows up in LastMessage
    // instead.
    EXPECT_EQ(Windows().DeliveredIds(),
              (std::vector<std::uint32_t>{platform::kWmQuitRequest, platform::kWmSysCommand,
                                          platform::kWmClose, platform::kWmDestroy,
                                          platform::kWmNcDestroy}));
    EXPECT_EQ(application.log, (std::vector<std::string>{"init/0", "release/0", "exit/0"}));
    EXPECT_EQ(application.LastMessage().message, platform::kWmQuit);
    EXPECT_EQ(application.LastMessage().wParam, 0u);
    EXPECT_FALSE(application.IsRunning());
    EXPECT_FALSE(platform_.Guard().IsHeld("TitleGuard"));
    // The 1 ms timer resolution requested for the run is given back with the same value, once
    // each.
    EXPECT_EQ(Clock().PeriodCalls(), (std::vector<FakeClock::PeriodCall>{{true, 1}, {false, 1}}));
}

TEST_F(ApplicationTest, CloseButtonQuitsTheSameWay) {
    TestApplication application(platform_);
    // Enters the close chain one step later than a quit request, at the system command, and must
    // end with the same log.
    Windows().Schedule(40, HeadlessWindow::kFirstLiveWindow, platform::kWmSysCommand,
                       platform::kScClose);
    application.Run();
    EXPECT_EQ(application.log, (std::vector<std::string>{"init/0", "release/0", "exit/0"}));
    EXPECT_EQ(application.LastMessage().message, platform::kWmQuit);
}

TEST_F(ApplicationTest, QuitRequestDuringTheQuitHasNoFurtherEffect) {
    TestApplication application(platform_);
    QuitAfter(50);
    // Both requests fall due at the same moment, so the second is still waiting when the first
    // starts the quit.
    QuitAfter(50);
    application.Run();
    const std::vector<std::uint32_t> ids = Windows().DeliveredIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), platform::kWmSysCommand), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), platform::kWmClose), 1);
    // One entry each for init, release and exit: the second request did not repeat the shutdown.
    EXPECT_EQ(application.log.size(), 3u);
}

TEST_F(ApplicationTest, ScriptQuitFromAFrame) {
    TestApplication application(platform_);
    application.onFrame = [](int frame) {
        if (frame == 3) {
            RequestQuit();
        }
    };
    application.Run();
    EXPECT_EQ(application.frameTimes.size(), 3u);  // no frame runs while quitting
    EXPECT_EQ(application.LastMessage().message, platform::kWmQuit);
}

TEST_F(ApplicationTest, FatalErrorInStartUpShowsTheBoxAfterTheDevicesAreReleased) {
    TestApplication application(platform_);
    // Raising the error only records it at this point; the box comes later, during the close.
    application.onInit = [] { RaiseFatalError("失敗"_sjis, 4); };
    application.Run();
    EXPECT_TRUE(application.frameTimes.empty());
    // The counts fix the order: no box yet when the devices were released, one box when Exit
    // began. Had the box come first, the log would read "release/1".
    EXPECT_EQ(application.log, (std::vector<std::string>{"init/0", "release/0", "exit/1"}));
    ASSERT_EQ(Windows().MessageBoxes().size(), 1u);
    const auto& box = Windows().MessageBoxes()[0];
    EXPECT_EQ(box.text, "失敗\n\nError Code [4]"_sjis);
    EXPECT_EQ(box.caption, "エラー"_sjis);
    EXPECT_EQ(box.type, platform::kMbIconError);
    EXPECT_EQ(box.owner, Windows().HostWindows()[0].handle);
    EXPECT_EQ(application.LastMessage().message, platform::kWmQuit);
}

TEST_F(ApplicationTest, DeviceStartFailsFatallyAndTheCloseReleasesTheDevices) {
    // One row per outcome of InitDevices: the value it returns, the number of frames that follow
    // and the texts of the boxes shown.
    const struct {
        const char* what;
        bool failSound;
        int result;
        std::size_t frames;
        std::vector<std::string> boxes;
    } cases[] = {
        {"started", false, 1, 1, {}},
        {"no sound device",
         true,
         0,
         0,
         {"DirectSoundオブジェクトの生成に失敗しました\n\nError Code [0]"_sjis}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh platform for each row keeps the boxes, faults and device counts of one run out
        // of the next.
        test_support::HeadlessWindowPlatform run;
        run.Sound().Faults().failCreate = c.failSound;
        TestApplication application(run);
        // Matches neither expected result, so a hook that never ran would fail the check.
        int result = -1;
        application.onInit = [&] { result = application.InitDevices(3, 640, 480, 23, 80); };
        application.onFrame = [&](int) {
            EXPECT_EQ(run.Sound().LiveDevices(), 1);
            // Ends the successful row after its first frame; in the failing row this hook is never
            // reached.
            RequestQuit();
        };
        application.Run();
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(application.frameTimes.size(), c.frames);
        std::vector<std::string> boxes;
        for (const auto& box : run.Window().MessageBoxes()) {
            boxes.push_back(box.text);
        }
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(run.Sound().LiveDevices(), 0);
        EXPECT_EQ(ComAddRef(), 0);  // the close released COM too
        // Gives back the reference that the check above took, so the next row starts from zero
        // again.
        ComRelease();
        ResetDirectSoundModule();
    }
}

TEST_F(ApplicationTest, LaterFatalErrorOverwritesTextAndCode) {
    TestApplication application(platform_);
    application.onInit = [] {
        RaiseFatalError("first", 1);
        // One box appears for the two errors, with the second text and its code printed as a
        // signed number.
        RaiseFatalError("second", -1);
    };
    application.Run();
    ASSERT_EQ(Windows().MessageBoxes().size(), 1u);
    EXPECT_EQ(Windows().MessageBoxes()[0].text, "second\n\nError Code [-1]");
}

TEST_F(ApplicationTest, WithoutAWindowTheBoxShowsUnownedAndRunEnds) {
    // Makes the one window creation of this run fail, inside Init.
    Windows().FailNextCreates(1);
    TestApplication application(platform_);
    EXPECT_NE(application.Run(), 0);
    // Init still completes and logs its step: the failure is left as a pending fatal error, which
    // the loop then acts on. Devices are released before the box here too.
    EXPECT_EQ(application.log, (std::vector<std::string>{"init/0", "release/0", "exit/1"}));
    ASSERT_EQ(Windows().MessageBoxes().size(), 1u);
    EXPECT_EQ(Windows().MessageBoxes()[0].owner, platform::kNoWindow);
    EXPECT_EQ(Windows().MessageBoxes()[0].text,
              std::string(kWindowCreationFailedText) + "\n\nError Code [0]");
    // Showing the box does not clear the error, so it can still be queried after Run.
    EXPECT_TRUE(IsFatalErrorPending());
    EXPECT_FALSE(platform_.Guard().IsHeld("TitleGuard"));
}

TEST_F(ApplicationTest, MinimisedWindowRunsNoFramesUntilRestored) {
    TestApplication application(platform_);
    const std::uint32_t start = Clock().Now();
    Windows().Schedule(50, HeadlessWindow::kFirstLiveWindow, platform::kWmSize,
                       platform::kSizeMinimized);
    Windows().Schedule(500, HeadlessWindow::kFirstLiveWindow, platform::kWmSize,
                       platform::kSizeRestored);
    QuitAfter(600);
    application.Run();
    std::size_t before = 0;
    std::size_t after = 0;
    for (std::uint32_t time : application.frameTimes) {
        const std::uint32_t at = time - start;
        // A message due at 50 falls within the frame that began at 49, so it is seen at the next
        // tick, 66, at the earliest. From then until the restore at 500 no frame may start.
        EXPECT_TRUE(at <= 66 || at >= 500) << at;
        (at < 500 ? before : after)++;
    }
    EXPECT_GT(before, 0u);
    EXPECT_GT(after, 0u);
    // The loop has to block for messages while minimised rather than spin.
    EXPECT_GT(Windows().WaitCount(), 0);
}

// The callbacks capture nothing and record their order here. It outlives a test, hence the clear
// at the start.
std::vector<int> g_activations;

TEST_F(ApplicationTest, ActivateCallbacksRunInOrderOnActivation) {
    g_activations.clear();
    TestApplication application(platform_);
    application.AddActivateCallback([] { g_activations.push_back(1); });
    application.AddActivateCallback([] { g_activations.push_back(2); });
    // The parameter 0 is a deactivation and must call nothing; the 1 sent at 40 ms is the
    // activation. Reacting to both would give 1, 2, 1, 2.
    Windows().Schedule(20, HeadlessWindow::kFirstLiveWindow, platform::kWmActivateApp, 0);
    Windows().Schedule(40, HeadlessWindow::kFirstLiveWindow, platform::kWmActivateApp, 1);
    application.onFrame = [&](int) {
        EXPECT_TRUE(application.IsRunning());  // activation does not touch running
    };
    QuitAfter(60);
    application.Run();
    EXPECT_EQ(g_activations, (std::vector<int>{1, 2}));
}

// The loop forgets a request of the start-up hook; one made in a frame is carried out before the
// next frame.
TEST_F(ApplicationTest, OnlyADisplayModeRequestAfterStartUpIsCarriedOut) {
    TestApplication application(platform_);
    EXPECT_EQ(application.DisplayModeRequest(), Application::kNoDisplayModeRequest);
    application.onInit = [&] {
        // A failed ASSERT inside a lambda leaves the lambda only; the test itself goes on into the
        // loop.
        ASSERT_EQ(application.InitDevices(3, 640, 480, 23, 80), 1);
        SetDeviceResetMode(1);
        EXPECT_EQ(application.DisplayModeRequest(), 1);
    };
    application.onFrame = [&](int frame) {
        if (frame == 1) {
            EXPECT_EQ(application.DisplayModeRequest(), Application::kNoDisplayModeRequest);
            // Still windowed, so the request made in onInit was dropped and not merely delayed.
            EXPECT_EQ(platform_.Graphics().PresentParameters().Windowed, 1);
            SetDeviceResetMode(1);
        } else if (frame == 2) {
            EXPECT_EQ(application.DisplayModeRequest(), Application::kNoDisplayModeRequest);
            EXPECT_EQ(platform_.Graphics().PresentParameters().Windowed, 0);
        }
    };
    // Frames start at 0 and 16 ms, before the request is due, so the second-frame checks get their
    // turn; the final size check guards this.
    QuitAfter(20);
    application.Run();
    EXPECT_GE(application.frameTimes.size(), 2u);
}

// A change the device cannot make leaves it in the old mode, and the toggle's flag with it. Only
// on a 24-bit desktop is that the end of the game; elsewhere the frames go on.
TEST_F(ApplicationTest, AFailedDisplayModeChangeIsFatalOnlyOnATwentyFourBitDesktop) {
    struct Case {
        platform::D3DFORMAT desktop;
        bool fatal;
    };
    for (const Case& c :
         {Case{platform::D3DFMT_X8R8G8B8, false}, Case{platform::D3DFMT_R5G6B5, false},
          Case{platform::D3DFMT_R8G8B8, true}}) {
        SCOPED_TRACE(c.desktop);
        test_support::HeadlessWindowPlatform run;
        TestApplication application(run);
        application.onInit = [&] {
            ASSERT_EQ(application.InitDevices(3, 640, 480, 23, 80), 1);
            // Brings the input flag into line with the windowed device, so that the toggle starts
            // from a consistent state.
            SetInputWindowed(1);
            // Changed after InitDevices, so the devices start normally and the new format matters
            // to the mode change alone.
            run.Graphics().SetDesktopFormat(c.desktop);
        };
        application.onFrame = [&](int frame) {
            if (frame == 1) {
                // The new mode and the old one are both refused.
                run.Graphics().FailCalls(platform::DeviceCall::kReset, platform::D3DERR_INVALIDCALL,
                                         2);
                ToggleScreenMode();
            }
            // A negative result means that the frame could not begin, and EndFrame must then be
            // skipped.
            if (BeginFrame(0, 0, 0) >= 0) {
                EndFrame();
            }
        };
        run.Window().Schedule(100, HeadlessWindow::kFirstLiveWindow, platform::kWmQuitRequest);
        application.Run();
        // The toggle asked for full screen, so a 1 here shows that the failure restored the flag.
        EXPECT_EQ(GetInputState().windowed, 1);
        if (c.fatal) {
            // The error raised by the failed change ends the run before a second frame.
            EXPECT_EQ(application.frameTimes.size(), 1u);
            ASSERT_EQ(run.Window().MessageBoxes().size(), 1u);
            EXPECT_EQ(run.Window().MessageBoxes()[0].text,
                      std::string(LoadText(8)) + "\n\nError Code [0]");
        } else {
            // An undisturbed 100 ms run has seven frames, so six leaves room for one lost to the
            // failed change.
            EXPECT_GE(application.frameTimes.size(), 6u);
            // At least one picture was presented, so drawing is possible again after the two
            // refused resets.
            EXPECT_GT(run.Graphics().PresentCount(), 0);
            EXPECT_TRUE(run.Window().MessageBoxes().empty());
        }
    }
}

TEST_F(ApplicationTest, ADisplayModeChangeThatWorksKeepsTheToggledFlag) {
    TestApplication application(platform_);
    application.onInit = [&] {
        ASSERT_EQ(application.InitDevices(3, 640, 480, 23, 80), 1);
        SetInputWindowed(1);
    };
    application.onFrame = [](int frame) {
        if (frame == 1) {
            ToggleScreenMode();
        }
    };
    QuitAfter(20);
    application.Run();
    // The device and the input flag must agree: both went from 1 to 0.
    EXPECT_EQ(platform_.Graphics().PresentParameters().Windowed, 0);
    EXPECT_EQ(GetInputState().windowed, 0);
}

TEST_F(ApplicationTest, CursorMovesTheSystemCounterOnlyOnChange) {
    TestApplication application(platform_);
    ShowCursorOnce(0);
    EXPECT_FALSE(Windows().CursorVisible());
    ShowCursorOnce(2);                         // any value but 1 hides
    EXPECT_EQ(Windows().ShowCursor(true), 0);  // the counter moved once: -1, now back to 0
    // Undoes the probe above, taking the counter back to -1. Otherwise the next ShowCursorOnce(1)
    // would raise it to 1 instead of 0.
    Windows().ShowCursor(false);
    ShowCursorOnce(1);
    EXPECT_TRUE(Windows().CursorVisible());
    ShowCursorOnce(1);
    // The counter was 0, so the repeated show did not raise it; from 1 this call would have
    // returned 0.
    EXPECT_EQ(Windows().ShowCursor(false), -1);
}

TEST_F(ApplicationTest, FreeFunctionsFollowTheApplication) {
    EXPECT_EQ(GetApplication(), nullptr);
    EXPECT_EQ(IsApplicationActive(), 0);
    EXPECT_EQ(GetMainWindowHandle(), platform::kNoWindow);
    {
        // Construction alone registers the application, and leaving this scope unregisters it. It
        // does not count as active until it runs.
        TestApplication application(platform_);
        EXPECT_EQ(GetApplication(), &application);
        EXPECT_EQ(GetMainWindow(), &application.GetWindow());
        EXPECT_EQ(IsApplicationActive(), 0);
        application.onFrame = [&](int) {
            EXPECT_EQ(IsApplicationActive(), 1);
            EXPECT_NE(GetMainWindowHandle(), platform::kNoWindow);
            RequestQuit();
        };
        application.Run();
        EXPECT_EQ(GetLastMessage().message, platform::kWmQuit);
    }
    EXPECT_EQ(GetApplication(), nullptr);
    // The last message is read through the application, so the WM_QUIT seen above is gone with it.
    EXPECT_EQ(GetLastMessage().message, 0u);
}

TEST_F(ApplicationTest, ApplicationInfoStoresTheNamesAndDeletesTheOldLog) {
    // Written after SetUp has already called SetApplicationInfo, so it is the call below that has
    // to delete the file.
    platform_.Folder().WriteHostFile("log.txt", "old run");
    EXPECT_EQ(SetApplicationInfo(kModule, "名前"_sjis, "ガード"_sjis), 1);
    EXPECT_FALSE(platform_.Folder().HostFileExists("log.txt"));
    EXPECT_EQ(GetInstanceHandle(), kModule);
    EXPECT_EQ(GetApplicationName(), "名前"_sjis);
    EXPECT_EQ(GetMutexName(), "ガード"_sjis);
}

}  // namespace
