/*
 * Keeps a table of live windows and a queue of messages, and passes changes on to the host through
 * the virtual Host functions. A class must be registered before a window of it can be created.
 * Queued and sent messages both reach the window procedure through Deliver, which looks the handle
 * up afresh. The default handling sends further messages in the same way, so a close command,
 * kWmClose, kWmDestroy and kWmNcDestroy nest inside one another and finish before the outermost
 * call returns. The client rectangle is kept equal to the outer one less the frame.
 */
#include "platform/Window.h"

#include <cstdio>

#include "platform/Text.h"

namespace platform {
namespace {

// The classic metrics: a 19-pixel caption, 3-pixel dialog frames, 4-pixel sizing borders.
constexpr int kCaptionHeight = 19;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;
constexpr WParam kVkF4 = 0x73;

}  // namespace

bool Window::RegisterClass(ModuleHandle module, std::string_view className,
                           WindowProcedure procedure) {
    if (className.empty() || procedure == nullptr) {
        return false;
    }
    // emplace leaves an existing entry alone, so registering a name twice for one module returns
    // false and the first procedure stays.
    return classes_.emplace(std::make_pair(module, std::string(className)), procedure).second;
}

WindowHandle Window::CreateWindow(ModuleHandle module, std::string_view className,
                                  std::string_view title, std::uint32_t style, int x, int y,
                                  int width, int height, WindowHandle parent) {
    auto cls = classes_.find(std::make_pair(module, std::string(className)));
    // A parent, when given, must be alive; it is not stored in the record.
    if (cls == classes_.end() || (parent != kNoWindow && !IsWindow(parent))) {
        return kNoWindow;
    }
    WindowRecord record;
    record.procedure = cls->second;
    record.style = style;
    record.geometry.outer = Rect{x, y, x + width, y + height};
    record.geometry.frame = FrameOf(style);
    // With a 3-pixel border the frame is 3, 22, 3, 3, so an outer size of 646 by 505 leaves a
    // client area of 640 by 480.
    record.geometry.client = Inside(record.geometry.outer, record.geometry.frame);
    // Handles only count up, and one spent on a failed HostCreate is not used again.
    // FirstLiveWindow depends on this order.
    const WindowHandle handle = nextHandle_++;
    if (!HostCreate(handle, title, record.geometry.client, style)) {
        return kNoWindow;
    }
    // The window becomes alive only here, after the host has made its side, so until then
    // PostMessage refuses the handle. No message is delivered for the creation.
    windows_.emplace(handle, record);
    return handle;
}

bool Window::DestroyWindow(WindowHandle window) {
    WindowRecord* record = Find(window);
    // The flag stops a procedure that calls DestroyWindow while handling kWmDestroy from starting
    // the sequence again; the inner call returns false.
    if (record == nullptr || record->destroying) {
        return false;
    }
    record->destroying = true;
    Deliver(window, kWmDestroy, 0, 0);
    Deliver(window, kWmNcDestroy, 0, 0);
    // The record outlives both messages, so the procedure can still fetch its user data during
    // kWmNcDestroy. HostDestroy comes last, when the handle is already dead to IsWindow.
    if (windows_.erase(window) != 0) {
        HostDestroy(window);
    }
    return true;
}

bool Window::IsWindow(WindowHandle window) const {
    return Find(window) != nullptr;
}

bool Window::ShowWindow(WindowHandle window, int command) {
    WindowRecord* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    const bool wasVisible = record->visible;
    record->visible = command != kSwHide;
    // The host hears only of real changes; showing a visible window again does nothing.
    if (record->visible != wasVisible) {
        HostShow(window, record->visible);
    }
    return wasVisible;
}

bool Window::IsVisible(WindowHandle window) const {
    const WindowRecord* record = Find(window);
    return record != nullptr && record->visible;
}

void* Window::SetUserData(WindowHandle window, void* data) {
    WindowRecord* record = Find(window);
    if (record == nullptr) {
        return nullptr;
    }
    void* previous = record->userData;
    record->userData = data;
    return previous;
}

void* Window::GetUserData(WindowHandle window) const {
    const WindowRecord* record = Find(window);
    return record != nullptr ? record->userData : nullptr;
}

std::uint32_t Window::SetStyle(WindowHandle window, std::uint32_t style) {
    WindowRecord* record = Find(window);
    if (record == nullptr) {
        return 0;
    }
    const std::uint32_t previous = record->style;
    record->style = style;
    HostSetStyle(window, style);
    return previous;
}

std::uint32_t Window::GetStyle(WindowHandle window) const {
    const WindowRecord* record = Find(window);
    return record != nullptr ? record->style : 0;
}

bool Window::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                          int height, std::uint32_t flags) {
    WindowRecord* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    Rect& outer = record->geometry.outer;
    if ((flags & kSwpNoMove) == 0) {
        // A move carries the old width and height along, while a resize keeps the left and top
        // edges, so either can be done without the other.
        outer = Rect{x, y, x + outer.Width(), y + outer.Height()};
    }
    if ((flags & kSwpNoSize) == 0) {
        outer.right = outer.left + width;
        outer.bottom = outer.top + height;
    }
    if ((flags & kSwpNoZOrder) == 0) {
        if (insertAfter == kHwndTopmost) {
            record->topmost = true;
        } else if (insertAfter == kHwndNoTopmost) {
            record->topmost = false;
        }
    }
    if ((flags & kSwpFrameChanged) != 0) {
        // The outer rectangle stays as it is and the client area takes up the difference. Changing
        // a 646 by 505 dialog-framed window to a popup style grows its client area from 640 by 480
        // to the full 646 by 505.
        record->geometry.frame = FrameOf(record->style);
    }
    record->geometry.client = Inside(outer, record->geometry.frame);
    // The host is given the client rectangle, not the outer one, and is called even when the flags
    // leave everything unchanged.
    HostPlace(window, record->geometry.client, record->topmost);
    if ((flags & kSwpShowWindow) != 0) {
        // Visibility changes after the placement, so a hidden window appears in its new position.
        // If both flags are set, showing wins.
        ShowWindow(window, kSwShow);
    } else if ((flags & kSwpHideWindow) != 0) {
        ShowWindow(window, kSwHide);
    }
    return true;
}

bool Window::IsTopmost(WindowHandle window) const {
    const WindowRecord* record = Find(window);
    return record != nullptr && record->topmost;
}

bool Window::GetWindowRect(WindowHandle window, Rect& rect) const {
    const WindowRecord* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    rect = record->geometry.outer;
    return true;
}

bool Window::GetClientRect(WindowHandle window, Rect& rect) const {
    const WindowRecord* record = Find(window);
    if (record == nullptr) {
        return false;
    }
    const Rect& client = record->geometry.client;
    rect = Rect{0, 0, client.Width(), client.Height()};
    return true;
}

bool Window::PostMessage(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    if (window != kNoWindow && !IsWindow(window)) {
        return false;
    }
    queue_.push_back(Message{window, message, wParam, lParam});
    return true;
}

void Window::PostQuitMessage(int exitCode) {
    // The request is a flag rather than a queue entry, so a second one made before kWmQuit is
    // taken only replaces the exit code.
    quitRequested_ = true;
    quitCode_ = exitCode;
}

bool Window::PeekMessage(Message& message) {
    // Pumping first puts new host events behind the messages already in the queue, so the posting
    // order holds.
    HostPump(false);
    while (!queue_.empty()) {
        Message next = queue_.front();
        queue_.pop_front();
        // The window was alive when the message was posted but may have been destroyed since; such
        // a message is skipped and the next one tried.
        if (next.window == kNoWindow || IsWindow(next.window)) {
            message = next;
            return true;
        }
    }
    if (quitRequested_) {
        // Clearing the flag gives one kWmQuit for the request, with the exit code in wParam.
        quitRequested_ = false;
        message = Message{kNoWindow, kWmQuit, static_cast<WParam>(quitCode_), 0};
        return true;
    }
    return false;
}

void Window::WaitMessage() {
    // Waiting with a message or quit request already pending could block although PeekMessage has
    // something to give.
    if (queue_.empty() && !quitRequested_) {
        HostPump(true);
    }
}

LResult Window::DispatchMessage(const Message& message) {
    if (message.window == kNoWindow) {
        return 0;
    }
    return Deliver(message.window, message.message, message.wParam, message.lParam);
}

LResult Window::SendMessage(WindowHandle window, std::uint32_t message, WParam wParam,
                            LParam lParam) {
    return Deliver(window, message, wParam, lParam);
}

LResult Window::DefWindowProc(WindowHandle window, std::uint32_t message, WParam wParam,
                              LParam lParam) {
    switch (message) {
        case kWmSysCommand:
            // Windows keeps the low four bits of a system command for its own use, so they are
            // masked off before the comparison.
            if ((wParam & 0xFFF0) == kScClose) {
                SendMessage(window, kWmClose, 0, 0);
            }
            return 0;
        case kWmSysKeyDown:
            if (wParam == kVkF4 && (lParam & kKeyAltDown) != 0) {
                // Alt+F4 goes through kWmSysCommand instead of straight to kWmClose, so the
                // window's procedure sees each step and can stop it by not passing the message on
                // here.
                SendMessage(window, kWmSysCommand, kScClose, 0);
            }
            return 0;
        case kWmClose:
            // A procedure that handles kWmClose itself and does not call this function keeps its
            // window.
            DestroyWindow(window);
            return 0;
        default:
            return 0;
    }
}

int Window::MessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                       std::uint32_t type) {
    const std::string report = SjisToUtf8(caption) + "\n" + SjisToUtf8(text) + "\n";
    std::fwrite(report.data(), 1, report.size(), stderr);
    // Flushed before the host shows the box, so the report is out even while the box waits for an
    // answer.
    std::fflush(stderr);
    // An owner that has died is replaced by kNoWindow, and the box is still shown.
    HostMessageBox(IsWindow(owner) ? owner : kNoWindow, text, caption, type);
    return kIdOk;
}

int Window::ShowCursor(bool show) {
    const bool wasVisible = cursorCounter_ >= 0;
    cursorCounter_ += show ? 1 : -1;
    const bool visible = cursorCounter_ >= 0;
    // The host is called only when the counter crosses between -1 and 0. Two hides from 0 lead to
    // -2 with one host call, and two shows are then needed before the cursor returns.
    if (visible != wasVisible) {
        HostShowCursor(visible);
    }
    return cursorCounter_;
}

int Window::GetSystemMetrics(int index) {
    int width = 0;
    int height = 0;
    switch (index) {
        case kSmCxScreen:
            HostScreenSize(width, height);
            return width;
        case kSmCyScreen:
            HostScreenSize(width, height);
            return height;
        case kSmCyCaption:
            return kCaptionHeight;
        case kSmCxDlgFrame:
        case kSmCyDlgFrame:
            return kDialogFrame;
        case kSmCxFrame:
        case kSmCyFrame:
            return kSizingFrame;
        default:
            return 0;
    }
}

Rect Window::FrameOf(std::uint32_t style) {
    // Popup and child windows have no frame, so their client area equals the outer rectangle. For
    // other styles the border also lies above the caption: the top is 19 + 3 = 22, or 19 + 4 = 23
    // with a sizing border.
    if ((style & (kWsPopup | kWsChild)) != 0) {
        return Rect{};
    }
    const int border = (style & kWsThickFrame) != 0 ? GetSystemMetrics(kSmCxFrame)
                                                    : GetSystemMetrics(kSmCxDlgFrame);
    return Rect{border, GetSystemMetrics(kSmCyCaption) + border, border, border};
}

WindowHandle Window::FirstLiveWindow() const {
    // The map is sorted by handle and handles rise with each creation, so the first entry is the
    // oldest window.
    return windows_.empty() ? kNoWindow : windows_.begin()->first;
}

void Window::NoteClientMoved(WindowHandle window, int x, int y) {
    WindowRecord* record = Find(window);
    if (record == nullptr) {
        return;
    }
    Geometry& geometry = record->geometry;
    // Both rectangles shift by the same distance and keep their sizes. A client area at 3, 22
    // reported at 103, 72 moves the outer corner from 0, 0 to 100, 50. HostPlace is not called, as
    // the host has already moved the window.
    const int dx = x - geometry.client.left;
    const int dy = y - geometry.client.top;
    geometry.client = Rect{x, y, geometry.client.right + dx, geometry.client.bottom + dy};
    geometry.outer = Rect{geometry.outer.left + dx, geometry.outer.top + dy,
                          geometry.outer.right + dx, geometry.outer.bottom + dy};
}

bool Window::HasQueuedMessages() const {
    // A pending quit request counts, because PeekMessage can turn it into a message.
    return !queue_.empty() || quitRequested_;
}

LResult Window::Deliver(WindowHandle window, std::uint32_t message, WParam wParam, LParam lParam) {
    const WindowRecord* record = Find(window);
    if (record == nullptr) {
        return 0;
    }
    // The procedure is copied out first because the calls below may destroy the window and its
    // record with it; the record is not touched after this.
    const WindowProcedure procedure = record->procedure;
    OnDeliver(Message{window, message, wParam, lParam});
    return procedure(window, message, wParam, lParam);
}

Window::WindowRecord* Window::Find(WindowHandle window) {
    auto it = windows_.find(window);
    return it != windows_.end() ? &it->second : nullptr;
}

const Window::WindowRecord* Window::Find(WindowHandle window) const {
    auto it = windows_.find(window);
    return it != windows_.end() ? &it->second : nullptr;
}

Rect Window::Inside(const Rect& outer, const Rect& frame) {
    return Rect{outer.left + frame.left, outer.top + frame.top, outer.right - frame.right,
                outer.bottom - frame.bottom};
}

}  // namespace platform
