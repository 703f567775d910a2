// The headless input source: input given by a test, either at once or as a script of frames.
// One scripted frame is applied at each poll of a keyboard (see FeedInputSource), so frame n
// of the script is what the engine's n-th input poll sees. Faults can be injected into any
// call, and the input object can be made to fail.
#pragma once

#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "platform/input/FeedInputSource.h"

namespace platform::headless {

struct InputEvent {
    enum class Type {
        KeyDown,     // a: scan code
        KeyUp,       // a: scan code
        ButtonDown,  // a: button
        ButtonUp,    // a: button
        Motion,      // a, b: movement; the cursor follows
        Wheel,       // a: wheel movement (kWheelDelta a notch)
        Cursor,      // a, b: the cursor placed at a client position, no movement reported
        FocusLost,
        FocusGained,
        InputLost,
    };
    Type type = Type::KeyDown;
    int a = 0;
    int b = 0;
};
using InputFrame = std::vector<InputEvent>;

class HeadlessInputSource final : public FeedInputSource {
public:
    // Immediate input, seen by the next read.
    void Apply(const InputEvent& event);
    void PressKey(std::uint8_t code) { Apply({InputEvent::Type::KeyDown, code}); }
    void ReleaseKey(std::uint8_t code) { Apply({InputEvent::Type::KeyUp, code}); }
    void PressButton(int button) { Apply({InputEvent::Type::ButtonDown, button}); }
    void ReleaseButton(int button) { Apply({InputEvent::Type::ButtonUp, button}); }
    void MoveMouse(int dx, int dy) { Apply({InputEvent::Type::Motion, dx, dy}); }
    void TurnWheel(int dz) { Apply({InputEvent::Type::Wheel, dz}); }
    void PlaceCursor(int x, int y) { Apply({InputEvent::Type::Cursor, x, y}); }
    void SetFocus(bool focused);
    void LoseInput() { Apply({InputEvent::Type::InputLost}); }

    // The script: frames applied one per keyboard poll, in order.
    void QueueFrame(InputFrame frame) { script_.push_back(std::move(frame)); }
    std::size_t PendingFrames() const { return script_.size(); }

    // Game controllers; AttachController returns the new controller's instance.
    int AttachController();
    void DetachController(int instance);
    void SetController(int instance, const ControllerReading& reading);

    // The input object cannot be created while this is set.
    void FailDirectInput(bool fail) { failDirectInput_ = fail; }
    // The next `times` calls (every call when times is negative) of that kind of device return
    // the result instead of their own.
    void FailCall(InputDeviceKind kind, InputCall call, InputResult result, int times = -1);
    void ClearFaults() { faults_.clear(); }

    bool GetCursorPos(WindowHandle window, int& x, int& y) override;
    bool SetCursorPos(WindowHandle window, int x, int y) override;
    int CursorX() const { return cursorX_; }
    int CursorY() const { return cursorY_; }
    int WarpCount() const { return warps_; }

protected:
    bool DirectInputAvailable() override { return !failDirectInput_; }
    std::vector<int> ListControllers() override;
    bool ReadController(int instance, ControllerReading& reading) override;
    InputResult Fault(InputDeviceKind kind, InputCall call) override;
    void OnKeyboardPoll() override;

private:
    struct InjectedFault {
        InputResult result = kDiOk;
        int remaining = -1;
    };

    std::deque<InputFrame> script_;
    std::map<std::pair<InputDeviceKind, InputCall>, InjectedFault> faults_;
    std::map<int, ControllerReading> controllers_;  // attached ones, by instance
    int nextController_ = 0;
    bool failDirectInput_ = false;
    int cursorX_ = 0;
    int cursorY_ = 0;
    int warps_ = 0;
};

}  // namespace platform::headless
