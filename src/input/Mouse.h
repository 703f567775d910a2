// The system mouse: its buttons and wheel from the device, its position from the system cursor
// in client pixels, clamped to an area (the 640 x 480 screen unless set otherwise).
#pragma once

#include <cstdint>

#include "input/InputDevice.h"

class Mouse : public InputDevice {
public:
    Mouse() { ResetToInitial(); }

    // Also remembers the window: the cursor is read and placed in its client area.
    int Create(platform::WindowHandle window) override;
    // A failed read, lost input or a device not acquired gives no buttons and no wheel
    // movement for the frame; the position still follows the cursor.
    void Poll() override;

    // The clamping area {x, y, x + w, y + h}.
    void SetArea(int x, int y, int w, int h);
    // Moves the system cursor to a client position of the mouse's window.
    void SetPosition(int x, int y);

    void GetPosition(int& x, int& y) const {
        x = x_;
        y = y_;
    }
    // Bit i while button i is down: 0 left, 1 right, 2 and 3 the third and fourth.
    std::uint8_t GetButtons() const { return held_; }
    // The bits of GetButtons that were not set at the previous poll.
    std::uint8_t GetClicks() const { return newly_; }
    int GetWheel() const { return wheel_; }

    // The state of a mouse just constructed: no window, position (0, 0), no buttons, the
    // screen area.
    void ResetToInitial();

private:
    platform::WindowHandle window_ = platform::kNoWindow;
    int x_ = 0;
    int y_ = 0;
    int wheel_ = 0;
    std::uint8_t held_ = 0;
    std::uint8_t newly_ = 0;
    int x0_ = 0;
    int y0_ = 0;
    int x1_ = 0;
    int y1_ = 0;
};

Mouse& GetMouse();

// Mouse::SetPosition on the global mouse.
void SetMousePosition(int x, int y);
