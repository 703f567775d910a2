/*
 * Turns test events into feed calls and answers the base class's hooks from plain containers.
 * Events arrive directly through Apply or from the script, whose front frame goes through the same
 * Apply when a keyboard is polled. Controllers, faults and the cursor are kept here and looked up
 * when a device or the caller asks.
 */
#include "platform/input/headless/HeadlessInputSource.h"

namespace platform::headless {

void HeadlessInputSource::Apply(const InputEvent& event) {
    switch (event.type) {
        case InputEvent::Type::KeyDown:
        case InputEvent::Type::KeyUp:
            FeedKey(static_cast<std::uint8_t>(event.a), event.type == InputEvent::Type::KeyDown);
            break;
        case InputEvent::Type::ButtonDown:
        case InputEvent::Type::ButtonUp:
            FeedButton(event.a, event.type == InputEvent::Type::ButtonDown);
            break;
        case InputEvent::Type::Motion:
            // The cursor moves even when no mouse is acquired, and it is not clamped to the client
            // area.
            FeedMotion(event.a, event.b);
            cursorX_ += event.a;
            cursorY_ += event.b;
            break;
        case InputEvent::Type::Wheel:
            FeedWheel(event.a);
            break;
        case InputEvent::Type::Cursor:
            cursorX_ = event.a;
            cursorY_ = event.b;
            break;
        case InputEvent::Type::FocusLost:
        case InputEvent::Type::FocusGained:
            FeedFocus(event.type == InputEvent::Type::FocusGained);
            break;
        case InputEvent::Type::InputLost:
            FeedInputLost();
            break;
    }
}

void HeadlessInputSource::SetFocus(bool focused) {
    Apply({focused ? InputEvent::Type::FocusGained : InputEvent::Type::FocusLost});
}

int HeadlessInputSource::AttachController() {
    // Numbers are not reused, so a device made for a detached controller cannot pick up one
    // attached later.
    const int instance = nextController_++;
    controllers_[instance] = ControllerReading{};
    return instance;
}

void HeadlessInputSource::DetachController(int instance) {
    // An acquired device learns of this at its next Poll, which then reports the input as lost.
    controllers_.erase(instance);
}

void HeadlessInputSource::SetController(int instance, const ControllerReading& reading) {
    if (auto it = controllers_.find(instance); it != controllers_.end()) {
        it->second = reading;
    }
}

void HeadlessInputSource::FailCall(InputDeviceKind kind, InputCall call, InputResult result,
                                   int times) {
    if (times == 0 || result == kDiOk) {
        faults_.erase({kind, call});
        return;
    }
    // Replaces an earlier fault for the same kind and call, along with its remaining count.
    faults_[{kind, call}] = {result, times};
}

bool HeadlessInputSource::GetCursorPos(WindowHandle window, int& x, int& y) {
    if (window == kNoWindow) {
        return false;
    }
    x = cursorX_;
    y = cursorY_;
    return true;
}

bool HeadlessInputSource::SetCursorPos(WindowHandle window, int x, int y) {
    if (window == kNoWindow) {
        return false;
    }
    cursorX_ = x;
    cursorY_ = y;
    // Counts only moves made through this call; cursor events and motion leave it alone.
    ++warps_;
    return true;
}

std::vector<int> HeadlessInputSource::ListControllers() {
    std::vector<int> instances;
    for (const auto& [instance, reading] : controllers_) {
        instances.push_back(instance);
    }
    return instances;
}

bool HeadlessInputSource::ReadController(int instance, ControllerReading& reading) {
    const auto it = controllers_.find(instance);
    if (it == controllers_.end()) {
        return false;
    }
    reading = it->second;
    return true;
}

InputResult HeadlessInputSource::Fault(InputDeviceKind kind, InputCall call) {
    const auto it = faults_.find({kind, call});
    if (it == faults_.end()) {
        return kDiOk;
    }
    // Copied first because the entry may be erased below. With times = 2 the count goes 2, 1, 0
    // and the second call removes the fault; a negative count is never lowered, so that fault
    // stays until cleared or replaced.
    const InputResult result = it->second.result;
    if (it->second.remaining > 0 && --it->second.remaining == 0) {
        faults_.erase(it);
    }
    return result;
}

void HeadlessInputSource::OnKeyboardPoll() {
    // With the script used up, the state stays as last fed, so held keys remain down. A queued
    // frame without events still takes up one poll.
    if (script_.empty()) {
        return;
    }
    const InputFrame frame = std::move(script_.front());
    script_.pop_front();
    for (const InputEvent& event : frame) {
        Apply(event);
    }
}

}  // namespace platform::headless
