// The acquisition, loss and data-format rules that both input backends share, through the
// headless source.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>

#include "platform/input/ScanCodes.h"
#include "platform/input/headless/HeadlessInputSource.h"

namespace {

using platform::DirectInputDevice;
using platform::InputCall;
using platform::InputDeviceKind;
using platform::headless::HeadlessInputSource;

// An arbitrary non-null handle: the headless source has no real window, and SetCooperativeLevel
// only has to tell it from kNoWindow.
constexpr platform::WindowHandle kWindow = 0x10001;
// The level Make uses by default. The foreground bit ties a device to the focus, which the focus
// and script tests rely on.
constexpr std::uint32_t kForeground = platform::kCoopNonExclusive | platform::kCoopForeground;

// Reads a signed field from a raw state block. Copying with memcpy works at any offset, whatever
// the alignment of the byte array; the value is taken in the host's byte order.
std::int32_t Int32At(const std::uint8_t* bytes) {
    std::int32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

// Gives each test its own source and input object, so faults, queued frames and live counts do not
// carry over. input_ is initialised from source_, so source_ has to stay declared first;
// destruction then runs the other way round.
class InputDeviceRules : public ::testing::Test {
protected:
    // A device set up as the engine does it, acquired.
    std::unique_ptr<DirectInputDevice> Make(InputDeviceKind kind, int instance = 0,
                                            std::uint32_t level = kForeground) {
        auto device = input_->CreateDevice({kind, instance});
        // These checks do not stop the test, because ASSERT macros need a function returning void.
        // A failed creation is therefore skipped over and returned as null to the caller.
        EXPECT_NE(device, nullptr);
        if (device) {
            // The format has to come before Acquire, which is refused without one, as SetUpErrors
            // shows.
            EXPECT_EQ(device->SetDataFormat(kind), platform::kDiOk);
            EXPECT_EQ(device->SetCooperativeLevel(kWindow, level), platform::kDiOk);
            EXPECT_EQ(device->Acquire(), platform::kDiOk);
        }
        return device;
    }

    HeadlessInputSource source_;
    std::unique_ptr<platform::DirectInput> input_ =
        source_.CreateDirectInput(platform::kDirectInputVersion);
};

TEST_F(InputDeviceRules, InputObjectNeedsTheVersionAndCanBeMadeToFail) {
    EXPECT_EQ(source_.CreateDirectInput(0x0700), nullptr);
    // The failure is a switch, not a count: creation keeps giving null until it is turned off
    // again.
    source_.FailDirectInput(true);
    EXPECT_EQ(source_.CreateDirectInput(platform::kDirectInputVersion), nullptr);
    source_.FailDirectInput(false);
    EXPECT_NE(source_.CreateDirectInput(platform::kDirectInputVersion), nullptr);
}

// Walks one keyboard through set-up in order. Each refused call is followed by its correct form on
// the same device, so the test also shows that a refusal does not spoil the device.
TEST_F(InputDeviceRules, SetUpErrors) {
    auto keyboard = input_->CreateDevice({InputDeviceKind::Keyboard, 0});
    ASSERT_NE(keyboard, nullptr);
    std::array<std::uint8_t, 256> state{};
    EXPECT_EQ(keyboard->Acquire(), platform::kDiErrInvalidParam);  // no data format yet
    // The format has to match the kind the device was created with.
    EXPECT_EQ(keyboard->SetDataFormat(InputDeviceKind::Mouse), platform::kDiErrInvalidParam);
    EXPECT_EQ(keyboard->SetDataFormat(InputDeviceKind::Keyboard), platform::kDiOk);
    EXPECT_EQ(keyboard->SetCooperativeLevel(platform::kNoWindow, kForeground),
              platform::kDiErrHandle);
    // Foreground alone is not enough; the level also needs its exclusive or non-exclusive half.
    EXPECT_EQ(keyboard->SetCooperativeLevel(kWindow, platform::kCoopForeground),
              platform::kDiErrInvalidParam);
    EXPECT_EQ(keyboard->SetCooperativeLevel(kWindow, kForeground), platform::kDiOk);
    // Format and level are now in place, yet reading still needs an acquisition.
    EXPECT_EQ(keyboard->GetDeviceState(state.data(), state.size()), platform::kDiErrNotAcquired);
    EXPECT_EQ(keyboard->Acquire(), platform::kDiOk);
    // Acquiring twice gives a code of its own, so callers have to tell it from both kDiOk and the
    // errors.
    EXPECT_EQ(keyboard->Acquire(), platform::kDiNoEffect);
    // 16 bytes is the size of the mouse state; a keyboard read has to ask for all 256.
    EXPECT_EQ(keyboard->GetDeviceState(state.data(), 16), platform::kDiErrInvalidParam);
    EXPECT_EQ(keyboard->SetAxisRange(platform::kJoystickOffsetX, -1, 1),
              platform::kDiErrInvalidParam);
}

TEST_F(InputDeviceRules, KeyboardStateHasBit7PerDownKey) {
    auto keyboard = Make(InputDeviceKind::Keyboard);
    source_.PressKey(platform::scan::kSpace);
    source_.PressKey(platform::scan::kUp);
    std::array<std::uint8_t, 256> state{};
    ASSERT_EQ(keyboard->GetDeviceState(state.data(), state.size()), platform::kDiOk);
    // All 256 entries are compared, so a press that also marked a neighbouring code would show.
    for (int code = 0; code < 256; ++code) {
        const bool down = code == platform::scan::kSpace || code == platform::scan::kUp;
        EXPECT_EQ(state[code], down ? 0x80 : 0) << code;
    }
    source_.ReleaseKey(platform::scan::kSpace);
    ASSERT_EQ(keyboard->GetDeviceState(state.data(), state.size()), platform::kDiOk);
    EXPECT_EQ(state[platform::scan::kSpace], 0);
    EXPECT_EQ(state[platform::scan::kUp], 0x80);
}

// The 16-byte mouse state holds x, y and wheel as 32-bit values at offsets 0, 4 and 8, then one
// byte for each of four buttons from offset 12. Movement is summed between reads: 3 + 2 = 5 across
// and -4 + 1 = -3 down.
TEST_F(InputDeviceRules, MouseMovementAccumulatesBetweenReadsOnlyWhileAcquired) {
    auto mouse = Make(InputDeviceKind::Mouse);
    source_.MoveMouse(3, -4);
    source_.MoveMouse(2, 1);
    source_.TurnWheel(platform::kWheelDelta);
    source_.TurnWheel(platform::kWheelDelta);
    source_.PressButton(1);
    source_.PressButton(3);
    std::array<std::uint8_t, 16> state{};
    ASSERT_EQ(mouse->GetDeviceState(state.data(), state.size()), platform::kDiOk);
    EXPECT_EQ(Int32At(&state[0]), 5);
    EXPECT_EQ(Int32At(&state[4]), -3);
    EXPECT_EQ(Int32At(&state[8]), 2 * platform::kWheelDelta);
    EXPECT_EQ(state[12], 0);
    EXPECT_EQ(state[13], 0x80);
    EXPECT_EQ(state[14], 0);
    EXPECT_EQ(state[15], 0x80);

    // The first read used up the movement, so with no new events the second gives zero.
    ASSERT_EQ(mouse->GetDeviceState(state.data(), state.size()), platform::kDiOk);
    EXPECT_EQ(Int32At(&state[0]), 0);
    EXPECT_EQ(Int32At(&state[8]), 0);
    EXPECT_EQ(state[13], 0x80);  // buttons are the current state

    // The move by 9, 9 falls while the mouse is not acquired and must not turn up as a jump in the
    // first read afterwards.
    mouse->Unacquire();
    source_.MoveMouse(9, 9);
    ASSERT_EQ(mouse->Acquire(), platform::kDiOk);
    ASSERT_EQ(mouse->GetDeviceState(state.data(), state.size()), platform::kDiOk);
    EXPECT_EQ(Int32At(&state[0]), 0);
}

TEST_F(InputDeviceRules, FocusLossTakesForegroundDevicesAwayUntilItReturns) {
    auto keyboard = Make(InputDeviceKind::Keyboard);
    // The same focus loss has to leave this device alone, since its level is background.
    auto background =
        Make(InputDeviceKind::Mouse, 0, platform::kCoopNonExclusive | platform::kCoopBackground);
    source_.PressKey(platform::scan::kA);
    source_.SetFocus(false);

    std::array<std::uint8_t, 256> keys{};
    // The first sign of the loss is a failed read. Acquiring again is then refused with a
    // different code for as long as the focus is away, so a caller has to keep trying.
    EXPECT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiErrInputLost);
    EXPECT_EQ(keyboard->Acquire(), platform::kDiErrOtherAppHasPrio);
    std::array<std::uint8_t, 16> buttons{};
    EXPECT_EQ(background->GetDeviceState(buttons.data(), buttons.size()), platform::kDiOk);

    source_.SetFocus(true);
    EXPECT_EQ(keyboard->Acquire(), platform::kDiOk);
    ASSERT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiOk);
    EXPECT_EQ(keys[platform::scan::kA], 0);  // keys were released with the focus
}

// Here the focus stays, so one Acquire is enough to recover. The read is made twice because the
// error must not clear itself; only the acquisition ends it.
TEST_F(InputDeviceRules, LostInputIsReportedUntilAcquiredAgain) {
    auto keyboard = Make(InputDeviceKind::Keyboard);
    source_.LoseInput();
    std::array<std::uint8_t, 256> keys{};
    EXPECT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiErrInputLost);
    EXPECT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiErrInputLost);
    EXPECT_EQ(keyboard->Acquire(), platform::kDiOk);
    EXPECT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiOk);
}

TEST_F(InputDeviceRules, ControllerAxesInTheirRanges) {
    // The returned number addresses the controller in later SetController and DetachController
    // calls; the input object finds the device through its enumerated id instead.
    const int pad = source_.AttachController();
    const auto ids = input_->EnumGameControllers();
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(ids[0].kind, InputDeviceKind::GameController);

    auto device = input_->CreateDevice(ids[0]);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->SetDataFormat(InputDeviceKind::GameController), platform::kDiOk);
    ASSERT_EQ(device->SetCooperativeLevel(kWindow, kForeground), platform::kDiOk);
    // Only X and Y get a range of their own. The third and fourth axes keep the default, so that
    // both mappings are checked in one read.
    ASSERT_EQ(device->SetAxisRange(platform::kJoystickOffsetX, -1000, 1000), platform::kDiOk);
    ASSERT_EQ(device->SetAxisRange(platform::kJoystickOffsetY, -1000, 1000), platform::kDiOk);
    ASSERT_EQ(device->Acquire(), platform::kDiOk);

    platform::ControllerReading reading;
    // Raw readings run from -32768 to 32767 and are scaled to each axis range. X at the low end
    // gives -1000 and Y at the high end 1000; in the default range a centred 0 gives 0 + 32768 =
    // 32768, and -32768 gives 0.
    reading.axes = {-32768, 32767, 0, -32768, 0, 0, 0, 0};
    reading.povs[0] = 9000;
    reading.buttons[2] = true;
    source_.SetController(pad, reading);
    // The 80 bytes are eight 32-bit axes from offset 0, four 32-bit hats from 32 and 32 button
    // bytes from 48. Button 2 is therefore at 48 + 2, and the second hat, left untouched in the
    // reading, at 36.
    std::array<std::uint8_t, 80> state{};
    ASSERT_EQ(device->Poll(), platform::kDiOk);
    ASSERT_EQ(device->GetDeviceState(state.data(), state.size()), platform::kDiOk);
    EXPECT_EQ(Int32At(&state[0]), -1000);
    EXPECT_EQ(Int32At(&state[4]), 1000);
    EXPECT_EQ(Int32At(&state[8]), 32768);  // the default range 0..65535
    EXPECT_EQ(Int32At(&state[12]), 0);
    EXPECT_EQ(static_cast<std::uint32_t>(Int32At(&state[32])), 9000u);
    EXPECT_EQ(static_cast<std::uint32_t>(Int32At(&state[36])), platform::kPovCentred);
    EXPECT_EQ(state[48 + 2], 0x80);
    EXPECT_EQ(state[48], 0);

    // Unplugging shows first as lost input; only the attempt to acquire again tells that the
    // controller is gone, unlike the refusal given when the focus is away.
    source_.DetachController(pad);
    EXPECT_EQ(device->Poll(), platform::kDiErrInputLost);
    EXPECT_EQ(device->Acquire(), platform::kDiErrUnplugged);
}

// A fault belongs to one device kind and one call. With a count of 2 the first two reads fail and
// the third works again, without the keyboard being acquired anew.
TEST_F(InputDeviceRules, InjectedFaultsCountDown) {
    auto keyboard = Make(InputDeviceKind::Keyboard);
    source_.FailCall(InputDeviceKind::Keyboard, InputCall::GetDeviceState, platform::kDiErrGeneric,
                     2);
    std::array<std::uint8_t, 256> keys{};
    EXPECT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiErrGeneric);
    EXPECT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiErrGeneric);
    EXPECT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiOk);

    // No count is given here, and the fault is still there at the second creation; ClearFaults
    // ends it.
    source_.FailCall(InputDeviceKind::Mouse, InputCall::Create, platform::kDiErrGeneric);
    EXPECT_EQ(input_->CreateDevice({InputDeviceKind::Mouse, 0}), nullptr);
    EXPECT_EQ(input_->CreateDevice({InputDeviceKind::Mouse, 0}), nullptr);
    source_.ClearFaults();
    EXPECT_NE(input_->CreateDevice({InputDeviceKind::Mouse, 0}), nullptr);
    // The faults are cleared by now, so this null comes from the instance number: no controller is
    // attached.
    EXPECT_EQ(input_->CreateDevice({InputDeviceKind::GameController, 7}), nullptr);
}

TEST_F(InputDeviceRules, LiveCountsFollowRelease) {
    // The one counted here is the fixture's own input_.
    EXPECT_EQ(source_.LiveDirectInputCount(), 1);
    auto keyboard = Make(InputDeviceKind::Keyboard);
    auto mouse = Make(InputDeviceKind::Mouse);
    EXPECT_EQ(source_.LiveDeviceCount(), 2);
    keyboard.reset();
    EXPECT_EQ(source_.LiveDeviceCount(), 1);
    // The mouse is still held, so releasing the input object must lower only its own count.
    input_.reset();
    EXPECT_EQ(source_.LiveDirectInputCount(), 0);
    EXPECT_EQ(source_.LiveDeviceCount(), 1);  // a device may outlive its input object
}

// Uses no fixture because the source has to die before the device. The inner block destroys the
// input object and then the source, while the keyboard, declared outside, stays acquired; its
// later calls must fail with a code and not reach for the source.
TEST(InputDeviceLifetime, DeviceOutlivingItsSourceReportsLostInput) {
    std::unique_ptr<DirectInputDevice> keyboard;
    {
        HeadlessInputSource source;
        auto input = source.CreateDirectInput(platform::kDirectInputVersion);
        keyboard = input->CreateDevice({InputDeviceKind::Keyboard, 0});
        keyboard->SetDataFormat(InputDeviceKind::Keyboard);
        keyboard->SetCooperativeLevel(kWindow, kForeground);
        ASSERT_EQ(keyboard->Acquire(), platform::kDiOk);
    }
    std::array<std::uint8_t, 256> keys{};
    EXPECT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiErrInputLost);
    // The exact code is left open; it only has to be a failure.
    EXPECT_FALSE(platform::InputSucceeded(keyboard->Acquire()));
}

// The script: frame n is applied at the n-th keyboard poll, whether that poll reads the state
// or, for a keyboard that is not acquired, acquires it. The acquisitions at creation and of a
// device still acquired are no polls.
TEST_F(InputDeviceRules, ScriptAdvancesOneFramePerKeyboardPoll) {
    using Type = platform::headless::InputEvent::Type;
    // Four frames are queued before the keyboard exists. Poll 1 presses Return, poll 2 takes the
    // focus, poll 3 applies an empty frame and so changes nothing, and poll 4 returns the focus
    // before it presses Z.
    source_.QueueFrame({{Type::KeyDown, platform::scan::kReturn}});
    source_.QueueFrame({{Type::FocusLost}});
    source_.QueueFrame({});
    source_.QueueFrame({{Type::FocusGained}, {Type::KeyDown, platform::scan::kZ}});
    auto keyboard = Make(InputDeviceKind::Keyboard);
    EXPECT_EQ(keyboard->Acquire(), platform::kDiNoEffect);
    // All four are still waiting: neither the acquisition in Make nor the repeated one took a
    // frame.
    EXPECT_EQ(source_.PendingFrames(), 4u);

    std::array<std::uint8_t, 256> keys{};
    ASSERT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiOk);
    EXPECT_EQ(keys[platform::scan::kReturn], 0x80);
    // Poll 2: the read fails and the acquisition in the same poll takes no frame.
    EXPECT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiErrInputLost);
    EXPECT_EQ(keyboard->Acquire(), platform::kDiErrOtherAppHasPrio);
    // Two reads have taken two frames, 4 - 2 = 2; a count of 1 would mean that the refused Acquire
    // took one as well.
    EXPECT_EQ(source_.PendingFrames(), 2u);
    // Poll 3 and 4: a keyboard not acquired only acquires.
    EXPECT_EQ(keyboard->Acquire(), platform::kDiErrOtherAppHasPrio);
    EXPECT_EQ(keyboard->Acquire(), platform::kDiOk);
    EXPECT_EQ(source_.PendingFrames(), 0u);
    // The script has run out, and this read still shows Z down: the state of the last frame holds.
    ASSERT_EQ(keyboard->GetDeviceState(keys.data(), keys.size()), platform::kDiOk);
    EXPECT_EQ(keys[platform::scan::kZ], 0x80);
}

TEST_F(InputDeviceRules, CursorIsPlacedMovedAndWarped) {
    int x = -1;
    int y = -1;
    // Nothing has been placed yet and no window is named, so there is no position to give.
    EXPECT_FALSE(source_.GetCursorPos(platform::kNoWindow, x, y));
    source_.PlaceCursor(100, 50);
    // Relative motion also carries the placed cursor along: 100 - 10 = 90 and 50 + 5 = 55.
    source_.MoveMouse(-10, 5);
    ASSERT_TRUE(source_.GetCursorPos(kWindow, x, y));
    EXPECT_EQ(x, 90);
    EXPECT_EQ(y, 55);
    EXPECT_TRUE(source_.SetCursorPos(kWindow, 320, 240));
    ASSERT_TRUE(source_.GetCursorPos(kWindow, x, y));
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 240);
    // Only SetCursorPos counts as a warp; PlaceCursor and MoveMouse above leave the count alone.
    EXPECT_EQ(source_.WarpCount(), 1);
}

}  // namespace
