/*
 * Runs one window and passes its messages on. Create registers the class, makes the window and
 * ties it to this object through the window's user data. WindowProc reads that pointer back and
 * calls Dispatch, which offers the message to the listeners. The object is one of its own
 * listeners, which is how it tracks the restored state and forgets the handle once the window is
 * destroyed. The listener list is touched only under the re-entrant lock.
 */
#include "app/MainWindow.h"

#include <algorithm>
#include <vector>

#include "app/ScopedLock.h"
#include "platform/Platform.h"
#include "platform/Window.h"

namespace {

platform::Window* Windows() {
    return platform::Current().window;
}

}  // namespace

MainWindow::MainWindow() = default;

MainWindow::~MainWindow() {
    Close();
    platform::Window* windows = Windows();
    // The handle is already kNoWindow if the window's own handler saw kWmNcDestroy, so a window
    // that is gone is not destroyed again.
    if (handle_ != platform::kNoWindow && windows != nullptr) {
        // A window that outlives its object must not dispatch through it.
        windows->SetUserData(handle_, nullptr);
        windows->DestroyWindow(handle_);
    }
}

int MainWindow::HandleMessage(platform::WindowHandle window, std::uint32_t message,
                              platform::WParam wParam, platform::LParam) {
    platform::Window* windows = Windows();
    switch (message) {
        case platform::kWmDestroy:
            // Hidden at once and no longer topmost, also after full-screen presentation.
            windows->ShowWindow(handle_, platform::kSwHide);
            windows->SetStyle(handle_, platform::kWsPopup);
            // The two flags make the zero position and size ignored; only the topmost state
            // changes.
            windows->SetWindowPos(window, platform::kHwndNoTopmost, 0, 0, 0, 0,
                                  platform::kSwpNoMove | platform::kSwpNoSize);
            break;
        case platform::kWmSize:
            // Other size codes, such as maximised, leave the flag as it was.
            if (wParam == platform::kSizeRestored) {
                restored_ = true;
            } else if (wParam == platform::kSizeMinimized || wParam == platform::kSizeMaxHide) {
                restored_ = false;
            }
            break;
        case platform::kWmNcDestroy:
            handle_ = platform::kNoWindow;
            break;
        default:
            break;
    }
    // Zero lets Dispatch go on to the next listener and the default handling.
    return 0;
}

void MainWindow::Create(platform::ModuleHandle instance, std::string_view className,
                        int clientWidth, int clientHeight, bool framed,
                        platform::WindowHandle parent) {
    platform::Window* windows = Windows();
    if (windows == nullptr || !windows->RegisterClass(instance, className, &WindowProc)) {
        return;
    }
    std::uint32_t style = platform::kWsOverlappedWindow;
    int outerWidth = clientWidth;
    int outerHeight = clientHeight;
    if (framed) {
        style = kFramedStyle;
        // A 640 x 480 client with a 3-pixel dialog frame and a 19-pixel caption gives 646 x 505
        // outside.
        outerWidth = clientWidth + 2 * windows->GetSystemMetrics(platform::kSmCxDlgFrame);
        outerHeight = clientHeight + windows->GetSystemMetrics(platform::kSmCyCaption) +
                      2 * windows->GetSystemMetrics(platform::kSmCyDlgFrame);
    }
    // On a 1024-pixel-wide screen a 646-pixel window starts at (1024 - 646) / 2 = 189; a window
    // larger than the screen gets a negative start.
    const int x = (windows->GetSystemMetrics(platform::kSmCxScreen) - outerWidth) / 2;
    const int y = (windows->GetSystemMetrics(platform::kSmCyScreen) - outerHeight) / 2;
    handle_ = windows->CreateWindow(instance, className, className, style, x, y, outerWidth,
                                    outerHeight, parent);
    if (handle_ == platform::kNoWindow) {
        return;
    }
    windows->ShowWindow(handle_, platform::kSwShow);
    // Until this is set WindowProc finds no object, so messages sent while the window is created
    // and shown get the default handling and reach no listener.
    windows->SetUserData(handle_, this);
    AddListener(this);
}

// Empties the listener list but leaves the window and its handle; later messages get the default
// handling.
void MainWindow::Close() {
    RemoveListener(this);
    ClearListeners();
}

platform::LResult MainWindow::Dispatch(platform::WindowHandle window, std::uint32_t message,
                                       platform::WParam wParam, platform::LParam lParam) {
    // Held through all the listener calls, so another thread that changes the list waits until the
    // message is done.
    ScopedLock hold(listenerLock_);
    // Removing an entry would break a loop over the list itself. A listener added during this
    // message first hears the next one.
    const std::vector<MessageListener*> snapshot(listeners_.begin(), listeners_.end());
    for (MessageListener* listener : snapshot) {
        // One removed by an earlier listener of this message may be gone already.
        if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
            continue;
        }
        if (const int result = listener->HandleMessage(window, message, wParam, lParam)) {
            return result;
        }
    }
    platform::Window* windows = Windows();
    return windows != nullptr ? windows->DefWindowProc(window, message, wParam, lParam) : 0;
}

void MainWindow::AddListener(MessageListener* listener) {
    ScopedLock hold(listenerLock_);
    listeners_.push_back(listener);
}

void MainWindow::RemoveListener(MessageListener* listener) {
    ScopedLock hold(listenerLock_);
    // Takes out every entry of this listener, also when it was added more than once.
    listeners_.remove(listener);
}

void MainWindow::ClearListeners() {
    ScopedLock hold(listenerLock_);
    listeners_.clear();
}

platform::LResult MainWindow::WindowProc(platform::WindowHandle window, std::uint32_t message,
                                         platform::WParam wParam, platform::LParam lParam) {
    platform::Window* windows = Windows();
    if (windows == nullptr) {
        return 0;
    }
    if (auto* self = static_cast<MainWindow*>(windows->GetUserData(window))) {
        return self->Dispatch(window, message, wParam, lParam);
    }
    // Reached before Create ties the object to the window and after the destructor unties it.
    return windows->DefWindowProc(window, message, wParam, lParam);
}
