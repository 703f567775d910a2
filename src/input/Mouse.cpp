/*
 * Joins two sources at each poll: wheel and buttons come from the device's state block, the
 * position from the system cursor, clamped to the area. The two are independent, so losing the
 * device does not stop the position. New clicks are found by comparing the buttons with those of
 * the previous poll, so they last for one poll only.
 */
#include "input/Mouse.h"

#include <algorithm>
#include <array>
#include <climits>

#include "app/ByteReader.h"
#include "platform/Platform.h"

namespace {

int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

}  // namespace

int Mouse::Create(platform::WindowHandle window) {
    window_ = window;
    return CreateSystemDevice(platform::InputDeviceKind::Mouse, window);
}

void Mouse::Poll() {
    std::array<std::uint8_t, platform::kMouseStateSize> raw{};
    if (!ReadState(raw.data(), raw.size())) {
        Acquire();
        // Zeros make the code below see no buttons and no wheel. This also clears held_, so a
        // button still down when reading resumes counts as newly pressed.
        raw.fill(0);
    }
    ByteReader reader(raw.data(), raw.size());
    reader.Skip(8);  // x and y movement: the position comes from the cursor
    const std::int32_t wheel = reader.I32();

    if (platform::InputSource* source = platform::Current().input) {
        // Work on copies, so that a failed cursor query leaves the last position in place.
        int x = x_;
        int y = y_;
        if (source->GetCursorPos(window_, x, y)) {
            x_ = x;
            y_ = y;
        }
    }
    if (x_ < x0_) {
        x_ = x0_;
    }
    if (y_ < y0_) {
        y_ = y0_;
    }
    // The right and bottom edges lie outside the area: with a width of 640 from 0, x = 640 becomes
    // 639.
    if (x_ >= x1_) {
        x_ = ClampToInt(static_cast<long long>(x1_) - 1);
    }
    if (y_ >= y1_) {
        y_ = ClampToInt(static_cast<long long>(y1_) - 1);
    }

    wheel_ = wheel;
    std::uint8_t held = 0;
    for (int i = 0; i < 4; ++i) {
        if (reader.U8() & 0x80) {
            held |= static_cast<std::uint8_t>(1u << i);
        }
    }
    // Must come before held_ is replaced: held 3 after 1 gives 3 & ~1 = 2, the right button alone.
    newly_ = static_cast<std::uint8_t>(held & ~held_);
    held_ = held;
}

void Mouse::SetArea(int x, int y, int w, int h) {
    x0_ = x;
    y0_ = y;
    x1_ = ClampToInt(static_cast<long long>(x) + w);
    y1_ = ClampToInt(static_cast<long long>(y) + h);
}

// Leaves x_ and y_ alone; they follow at the next poll.
void Mouse::SetPosition(int x, int y) {
    if (platform::InputSource* source = platform::Current().input) {
        source->SetCursorPos(window_, x, y);
    }
}

void Mouse::ResetToInitial() {
    window_ = platform::kNoWindow;
    SetArea(0, 0, 640, 480);
    x_ = 0;
    y_ = 0;
    held_ = 0;
    newly_ = 0;
    wheel_ = 0;
}

Mouse& GetMouse() {
    static Mouse mouse;
    return mouse;
}

void SetMousePosition(int x, int y) {
    GetMouse().SetPosition(x, y);
}
