// The window facility for tests: windows exist only as records, host events are messages a
// test schedules at times of the clock, and every message handed to a window procedure is
// traced, as is every message box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Window.h"

namespace platform::headless {

class HeadlessWindow : public Window {
public:
    // A scheduled message for this target goes to the oldest live window at delivery.
    static constexpr WindowHandle kFirstLiveWindow = static_cast<WindowHandle>(-16);

    struct MessageBoxRecord {
        WindowHandle owner;
        std::string text;     // Shift-JIS, as the engine gave it
        std::string caption;  // Shift-JIS
        std::uint32_t type;
    };

    struct HostWindow {
        WindowHandle handle;
        std::string title;  // Shift-JIS
        Rect client;        // screen pixels
        std::uint32_t style;
        bool visible;
        bool alive;
    };

    // Schedules run on this clock; without one every scheduled message is due at once.
    explicit HeadlessWindow(Clock* clock = nullptr) : clock_(clock) {}

    // Posts the message once delay milliseconds have passed from now (in scheduling order
    // among equal times). While the loop waits for a message, the clock is slept forward to
    // the next scheduled one; waiting with nothing scheduled ends the process, as a test that
    // would hang for ever.
    void Schedule(std::uint32_t delay, WindowHandle target, std::uint32_t message,
                  WParam wParam = 0, LParam lParam = 0);
    std::size_t PendingSchedules() const { return schedule_.size(); }

    const std::vector<Message>& Delivered() const { return delivered_; }
    // The message ids delivered to window procedures, in order.
    std::vector<std::uint32_t> DeliveredIds() const;
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return messageBoxes_; }
    const std::vector<HostWindow>& HostWindows() const { return hostWindows_; }
    bool CursorVisible() const { return cursorVisible_; }
    int WaitCount() const { return waits_; }

    void SetScreenSize(int width, int height);
    // The host refuses the next count window creations.
    void FailNextCreates(int count) { failCreates_ = count; }

protected:
    bool HostCreate(WindowHandle window, std::string_view title, const Rect& client,
                    std::uint32_t style) override;
    void HostDestroy(WindowHandle window) override;
    void HostShow(WindowHandle window, bool visible) override;
    void HostPlace(WindowHandle window, const Rect& client, bool topmost) override;
    void HostSetStyle(WindowHandle window, std::uint32_t style) override;
    void HostPump(bool wait) override;
    void HostMessageBox(WindowHandle owner, std::string_view text, std::string_view caption,
                        std::uint32_t type) override;
    void HostShowCursor(bool visible) override { cursorVisible_ = visible; }
    void HostScreenSize(int& width, int& height) override;
    void OnDeliver(const Message& message) override { delivered_.push_back(message); }

private:
    struct Scheduled {
        std::uint32_t due;
        Message message;
    };

    std::uint32_t Now() const { return clock_ != nullptr ? clock_->Now() : 0; }
    bool IsDue(const Scheduled& entry) const;
    void PostDue();
    HostWindow* FindHost(WindowHandle window);

    Clock* clock_;
    std::vector<Scheduled> schedule_;  // in due order
    std::vector<Message> delivered_;
    std::vector<MessageBoxRecord> messageBoxes_;
    std::vector<HostWindow> hostWindows_;
    bool cursorVisible_ = true;
    int screenWidth_ = 1024;
    int screenHeight_ = 768;
    int failCreates_ = 0;
    int waits_ = 0;
};

}  // namespace platform::headless
