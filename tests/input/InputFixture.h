// The input module over a headless input source installed in the platform bundle, reset
// before and after each test.
#pragma once

#include <gtest/gtest.h>

#include "input/DirectInputModule.h"
#include "input/InputState.h"
#include "input/Mouse.h"
#include "input/MouseListener.h"
#include "platform/Platform.h"
#include "platform/input/headless/HeadlessInputSource.h"

namespace input_test {

inline constexpr platform::WindowHandle kWindow = 0x10001;

class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::Current();
        platform::Platform bundle = previous_;
        bundle.input = &source_;
        platform::Install(bundle);
        ResetInputState();
        ResetMouseListeners();
    }

    void TearDown() override {
        ResetInputState();
        ResetMouseListeners();
        platform::Install(previous_);
    }

    // The start-up's input steps: the input object with the keyboard, then the mouse.
    void Start() {
        ASSERT_EQ(InitDirectInput(0, kWindow), 1);
        ASSERT_EQ(GetMouse().Create(kWindow), 1);
    }

    // One frame whose input is the given events.
    void Frame(platform::headless::InputFrame events = {}) {
        source_.QueueFrame(std::move(events));
        UpdateInput();
    }

    platform::headless::HeadlessInputSource source_;

private:
    platform::Platform previous_;
};

using Event = platform::headless::InputEvent;
using Type = platform::headless::InputEvent::Type;

}  // namespace input_test
