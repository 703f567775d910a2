/*
 * Drives a main window through a headless window platform, so no real desktop is needed. Send puts
 * a message through the platform to the window, which hands it to its listeners in the order they
 * were added and stops at the first nonzero answer. The recorders append to one shared log, so a
 * test can compare the order across listeners. Tests that compare the log add their listeners
 * after creating the window, which keeps any creation messages out of it.
 */
#include "app/MainWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/HeadlessWindowPlatform.h"
#include "platform/Window.h"

namespace {

using platform::WindowHandle;

constexpr platform::ModuleHandle kModule = 0x400000;

// Records what it sees in a shared log and answers with a fixed result.
class RecordingListener : public MessageListener {
public:
    // A nonzero result claims the message, and the default 0 lets it pass on. The log is held by
    // reference and must outlive the listener.
    RecordingListener(std::string name, std::vector<std::string>& log, int result = 0)
        : name_(std::move(name)), log_(log), result_(result) {}

    int HandleMessage(WindowHandle, std::uint32_t message, platform::WParam,
                      platform::LParam) override {
        log_.push_back(name_ + ":" + std::to_string(message));
        // An empty std::function throws when called, hence the test. The entry above is logged
        // first, so whatever the hook sets off is recorded after the message that caused it.
        if (onMessage) {
            onMessage(message);
        }
        return result_;
    }

    std::function<void(std::uint32_t)> onMessage;

private:
    std::string name_;
    std::vector<std::string>& log_;
    int result_;
};

class MainWindowTest : public ::testing::Test {
protected:
    void CreateWindow(MainWindow& window) {
        window.Create(kModule, "Class", 640, 480, true, platform::kNoWindow);
    }
    platform::LResult Send(std::uint32_t message, platform::WParam wParam = 0,
                           platform::LParam lParam = 0) {
        return platform_.Window().SendMessage(window_.Handle(), message, wParam, lParam);
    }

    // Declared before window_, so it is built first and destroyed last. The window is never handed
    // the platform, yet needs one in place from creation to destruction.
    test_support::HeadlessWindowPlatform platform_;
    MainWindow window_;
    std::vector<std::string> log_;
};

TEST_F(MainWindowTest, FramedWindowIsCentredWithTheClientSizeAsked) {
    // The position is worked out during creation, so the screen size has to be set before it.
    platform_.Window().SetScreenSize(1024, 768);
    CreateWindow(window_);
    ASSERT_NE(window_.Handle(), platform::kNoWindow);
    platform::Rect outer;
    platform::Rect client;
    platform_.Window().GetWindowRect(window_.Handle(), outer);
    platform_.Window().GetClientRect(window_.Handle(), client);
    EXPECT_EQ(outer.Width(), 646);   // 640 + 2 x 3
    EXPECT_EQ(outer.Height(), 505);  // 480 + 19 + 2 x 3
    // Centring uses the outer size, not the client size: left is 378 / 2 = 189 and top is 263 / 2
    // = 131, with the half pixel dropped.
    EXPECT_EQ(outer.left, (1024 - 646) / 2);
    EXPECT_EQ(outer.top, (768 - 505) / 2);
    EXPECT_EQ(client, (platform::Rect{0, 0, 640, 480}));
    const auto& host = platform_.Window().HostWindows().back();
    EXPECT_EQ(host.title, "Class");  // the window is named after its class
    EXPECT_EQ(host.style, MainWindow::kFramedStyle);
    EXPECT_TRUE(host.visible);
    EXPECT_TRUE(window_.IsRestored());
}

TEST_F(MainWindowTest, UnframedWindowKeepsTheOuterSizeAsked) {
    // Without the frame flag, the size asked is the outer size and nothing is added for borders.
    window_.Create(kModule, "Class", 640, 480, false, platform::kNoWindow);
    platform::Rect outer;
    platform_.Window().GetWindowRect(window_.Handle(), outer);
    EXPECT_EQ(outer.Width(), 640);
    EXPECT_EQ(outer.Height(), 480);
    EXPECT_EQ(platform_.Window().GetStyle(window_.Handle()), platform::kWsOverlappedWindow);
}

TEST_F(MainWindowTest, NoWindowWhenTheClassOrTheHostFails) {
    CreateWindow(window_);
    MainWindow sameClass;
    CreateWindow(sameClass);  // the class is taken
    EXPECT_EQ(sameClass.Handle(), platform::kNoWindow);

    // The class name below is new, so only the refused host creation can leave this window without
    // a handle.
    platform_.Window().FailNextCreates(1);
    MainWindow refused;
    refused.Create(kModule, "Other", 640, 480, true, platform::kNoWindow);
    EXPECT_EQ(refused.Handle(), platform::kNoWindow);
}

TEST_F(MainWindowTest, ListenersSeeMessagesInOrderUntilOneClaims) {
    CreateWindow(window_);
    RecordingListener a("a", log_);
    RecordingListener b("b", log_, 7);
    RecordingListener c("c", log_);
    window_.AddListener(&a);
    window_.AddListener(&b);
    window_.AddListener(&c);

    // The answer of b becomes the result of the send, and c is not asked.
    EXPECT_EQ(Send(platform::kWmClose), 7);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:16", "b:16"}));
    EXPECT_TRUE(platform_.Window().IsWindow(window_.Handle()));  // claimed: not destroyed

    window_.RemoveListener(&b);
    log_.clear();
    // Removing b keeps the order of the others. The numbers below are close (16), destroy (2) and
    // non-client destroy (130), the last two sent from inside the handling of the first.
    EXPECT_EQ(Send(platform::kWmClose), 0);
    // Unclaimed, the close reaches the default handling, which destroys the window with nested
    // dispatches on this thread.
    EXPECT_EQ(log_, (std::vector<std::string>{"a:16", "c:16", "a:2", "c:2", "a:130", "c:130"}));
    EXPECT_EQ(window_.Handle(), platform::kNoWindow);
}

TEST_F(MainWindowTest, SameListenerTwiceSeesEachMessageTwice) {
    CreateWindow(window_);
    RecordingListener a("a", log_);
    window_.AddListener(&a);
    window_.AddListener(&a);
    Send(platform::kWmApp);
    EXPECT_EQ(log_.size(), 2u);
    // One call takes out both entries, so the next message is logged by nobody.
    window_.RemoveListener(&a);  // both entries
    log_.clear();
    Send(platform::kWmApp);
    EXPECT_TRUE(log_.empty());
}

TEST_F(MainWindowTest, ListenersChangingTheListDuringDispatch) {
    CreateWindow(window_);
    RecordingListener first("first", log_);
    RecordingListener removed("removed", log_);
    RecordingListener added("added", log_);
    // The hook changes the list while the window is still going through it. It runs in the turn of
    // first, before removed has had its own.
    first.onMessage = [&](std::uint32_t message) {
        // Limits the change to the first message. Without this check the second message would add
        // the same listener again, and a listener in the list twice is called twice.
        if (message == platform::kWmApp) {
            window_.RemoveListener(&removed);
            window_.AddListener(&added);
        }
    };
    window_.AddListener(&first);
    window_.AddListener(&removed);

    Send(platform::kWmApp);
    // The one removed meanwhile does not see the message; the one added sees the next.
    EXPECT_EQ(log_, (std::vector<std::string>{"first:32768"}));
    log_.clear();
    Send(platform::kWmApp + 1);
    EXPECT_EQ(log_, (std::vector<std::string>{"first:32769", "added:32769"}));
}

TEST_F(MainWindowTest, RestoredFollowsSizeMessages) {
    CreateWindow(window_);
    struct Case {
        platform::WParam kind;
        bool restoredAfter;
    };
    // The cases run in order on one window and the state carries over. Maximizing leaves it as it
    // was: false after the minimize in the first case, true after the restore just before the
    // last. Hiding for a maximized window clears it even after a restore.
    const std::vector<Case> cases = {
        {platform::kSizeMinimized, false}, {platform::kSizeMaximized, false},
        {platform::kSizeRestored, true},   {platform::kSizeMaxHide, false},
        {platform::kSizeMaxShow, false},   {platform::kSizeRestored, true},
        {platform::kSizeMaximized, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Send(platform::kWmSize, c.kind);
        EXPECT_EQ(window_.IsRestored(), c.restoredAfter);
    }
}

TEST_F(MainWindowTest, DestroyHidesTheWindowAndForgetsTheHandle) {
    CreateWindow(window_);
    // Copied because the window object forgets its handle during destruction, while the hook and
    // the destroy call still need it.
    const WindowHandle handle = window_.Handle();
    // Makes the window topmost, so that finding it not topmost later shows a real change.
    platform_.Window().SetWindowPos(handle, platform::kHwndTopmost, 0, 0, 0, 0,
                                    platform::kSwpNoMove | platform::kSwpNoSize);
    RecordingListener after("after", log_);
    after.onMessage = [&](std::uint32_t message) {
        // The host window can still be queried while the destroy message is being handled. By the
        // time listeners see that message, the window has already been hidden, taken out of the
        // topmost group and given the popup style.
        if (message == platform::kWmDestroy) {
            EXPECT_FALSE(platform_.Window().IsVisible(handle));
            EXPECT_FALSE(platform_.Window().IsTopmost(handle));
            EXPECT_EQ(platform_.Window().GetStyle(handle), platform::kWsPopup);
        }
    };
    window_.AddListener(&after);
    platform_.Window().DestroyWindow(handle);
    EXPECT_EQ(window_.Handle(), platform::kNoWindow);
    // The entry for message 2 also proves that the checks inside the hook were reached.
    EXPECT_EQ(log_, (std::vector<std::string>{"after:2", "after:130"}));
}

// Overrides only the key hook, so the choice of messages that reach it stays with KeyListener. The
// value of claim is passed back as the answer to the message.
class CountingKeys : public KeyListener {
public:
    int OnKeyDown(platform::WParam key) override {
        keys.push_back(key);
        return claim;
    }
    std::vector<platform::WParam> keys;
    int claim = 0;
};

TEST_F(MainWindowTest, KeyListenerTakesKeyDownOnly) {
    CreateWindow(window_);
    CountingKeys keys;
    window_.AddListener(&keys);
    // Each message carries a different key, so the recorded value tells which of them got through.
    // Only 0x41, sent with the plain key-down, does.
    Send(platform::kWmKeyDown, 0x41);
    Send(platform::kWmSysKeyDown, 0x42);
    Send(platform::kWmApp, 0x43);
    EXPECT_EQ(keys.keys, (std::vector<platform::WParam>{0x41}));
    keys.claim = 1;
    EXPECT_EQ(Send(platform::kWmKeyDown, 0x44), 1);

    // The base class on its own claims nothing, so a key-down passes on to later listeners.
    KeyListener base;
    EXPECT_EQ(base.HandleMessage(window_.Handle(), platform::kWmKeyDown, 0x41, 0), 0);
}

TEST_F(MainWindowTest, AltF4ThroughUnclaimingListenersClosesTheWindow) {
    CreateWindow(window_);
    CountingKeys keys;
    window_.AddListener(&keys);
    // 0x73 is the virtual key code of F4. The message is posted, not sent, so it waits in the
    // queue until it is peeked and dispatched below. The key listener leaves system keys alone,
    // and the default handling then closes the window.
    platform_.Window().PostMessage(window_.Handle(), platform::kWmSysKeyDown, 0x73,
                                   platform::kKeyAltDown | 1);
    platform::Message message;
    ASSERT_TRUE(platform_.Window().PeekMessage(message));
    platform_.Window().DispatchMessage(message);
    EXPECT_EQ(window_.Handle(), platform::kNoWindow);
}

TEST_F(MainWindowTest, WindowOutlivingItsObjectDispatchesNoMore) {
    WindowHandle handle;
    {
        // The inner scope ends the object while the copied handle lives on, so the host window can
        // be looked up afterwards.
        MainWindow shortLived;
        CreateWindow(shortLived);
        handle = shortLived.Handle();
    }
    EXPECT_FALSE(platform_.Window().IsWindow(handle));
}

TEST_F(MainWindowTest, CloseRemovesEveryListener) {
    CreateWindow(window_);
    RecordingListener a("a", log_);
    window_.AddListener(&a);
    window_.Close();
    Send(platform::kWmApp);
    EXPECT_TRUE(log_.empty());
    Send(platform::kWmSize, platform::kSizeMinimized);
    // A minimize message that reached the window would have turned this state to false.
    EXPECT_TRUE(window_.IsRestored());  // the window itself no longer listens either
}

}  // namespace
