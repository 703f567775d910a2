/*
 * Plays the host's side of the message loop from a schedule. Schedule keeps messages sorted by due
 * time, HostPump moves the clock on when the loop waits, and PostDue hands over what has come due
 * through PostMessage. The remaining host calls keep records of windows and message boxes for a
 * test to read.
 */
#include "platform/headless/HeadlessWindow.h"

#include <cstdio>
#include <cstdlib>

namespace platform::headless {
namespace {

// Wrap-safe: a due time up to 2^31 ms ahead is still in the future.
bool NotBefore(std::uint32_t now, std::uint32_t due) {
    // With due 0xFFFFFFFB and now 5 the difference is 10, so the time has passed although the
    // clock wrapped.
    return static_cast<std::int32_t>(now - due) >= 0;
}

}  // namespace

void HeadlessWindow::Schedule(std::uint32_t delay, WindowHandle target, std::uint32_t message,
                              WParam wParam, LParam lParam) {
    const std::uint32_t due = Now() + delay;
    // Searches from the back and stops at an equal time: a new 20 among 10, 20, 30 lands just
    // before the 30, which keeps scheduling order.
    auto at = schedule_.end();
    while (at != schedule_.begin() && !NotBefore(due, (at - 1)->due)) {
        --at;
    }
    schedule_.insert(at, Scheduled{due, Message{target, message, wParam, lParam}});
}

std::vector<std::uint32_t> HeadlessWindow::DeliveredIds() const {
    std::vector<std::uint32_t> ids;
    for (const Message& message : delivered_) {
        ids.push_back(message.message);
    }
    return ids;
}

void HeadlessWindow::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

bool HeadlessWindow::HostCreate(WindowHandle window, std::string_view title, const Rect& client,
                                std::uint32_t style) {
    // A refused creation uses up one failure and leaves no record.
    if (failCreates_ > 0) {
        --failCreates_;
        return false;
    }
    // A new window starts hidden and alive.
    hostWindows_.push_back(HostWindow{window, std::string(title), client, style, false, true});
    return true;
}

void HeadlessWindow::HostDestroy(WindowHandle window) {
    if (HostWindow* host = FindHost(window)) {
        // The record stays for the test to read; with alive cleared, FindHost passes over it, so
        // later calls cannot change it.
        host->alive = false;
        host->visible = false;
    }
}

void HeadlessWindow::HostShow(WindowHandle window, bool visible) {
    if (HostWindow* host = FindHost(window)) {
        host->visible = visible;
    }
}

void HeadlessWindow::HostPlace(WindowHandle window, const Rect& client, bool) {
    if (HostWindow* host = FindHost(window)) {
        host->client = client;
    }
}

void HeadlessWindow::HostSetStyle(WindowHandle window, std::uint32_t style) {
    if (HostWindow* host = FindHost(window)) {
        host->style = style;
    }
}

void HeadlessWindow::HostPump(bool wait) {
    if (wait) {
        ++waits_;
        // Also protects the front() calls below, which need an entry.
        if (schedule_.empty()) {
            std::fputs("headless window: the loop waits for a message, none is scheduled\n",
                       stderr);
            std::abort();
        }
        // An overdue entry must skip the sleep, since the unsigned difference would wrap to a huge
        // one. Otherwise the sleep is exactly the gap: due 150 at time 100 sleeps 50.
        if (clock_ != nullptr && !IsDue(schedule_.front())) {
            clock_->Sleep(schedule_.front().due - Now());
        }
    }
    PostDue();
}

void HeadlessWindow::HostMessageBox(WindowHandle owner, std::string_view text,
                                    std::string_view caption, std::uint32_t type) {
    messageBoxes_.push_back(MessageBoxRecord{owner, std::string(text), std::string(caption), type});
}

void HeadlessWindow::HostScreenSize(int& width, int& height) {
    width = screenWidth_;
    height = screenHeight_;
}

bool HeadlessWindow::IsDue(const Scheduled& entry) const {
    return clock_ == nullptr || NotBefore(Now(), entry.due);
}

void HeadlessWindow::PostDue() {
    while (!schedule_.empty() && IsDue(schedule_.front())) {
        // Copied first, because the erase destroys the entry.
        Message message = schedule_.front().message;
        schedule_.erase(schedule_.begin());
        // The target is looked up only now, so a message can be scheduled before its window
        // exists. If no window is live at this point, the message is dropped.
        if (message.window == kFirstLiveWindow) {
            message.window = FirstLiveWindow();
            if (message.window == kNoWindow) {
                continue;
            }
        }
        PostMessage(message.window, message.message, message.wParam, message.lParam);
    }
}

// The pointer leads into the vector, so it holds only until the next HostCreate adds a record.
HeadlessWindow::HostWindow* HeadlessWindow::FindHost(WindowHandle window) {
    for (HostWindow& host : hostWindows_) {
        if (host.handle == window && host.alive) {
            return &host;
        }
    }
    return nullptr;
}

}  // namespace platform::headless
