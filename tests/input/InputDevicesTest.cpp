// The devices behind the input state: start-up and release, failed and lost reads,
// reactivation, and the game controllers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/Application.h"
#include "input/DirectInputModule.h"
#include "input/GameControllers.h"
#include "input/InputFixture.h"
#include "input/InputState.h"
#include "input/Keyboard.h"
#include "input/Mouse.h"
#include "platform/input/ScanCodes.h"
#include "support/SjisLiteral.h"

namespace input_test {
namespace {

using platform::InputCall;
using platform::InputDeviceKind;

// Compared with the whole key mask, so any other key reported as held fails the test too.
constexpr std::uint32_t kSpace = GameKeyBit(GameKey::Space);

// An application that runs no loop: enough to take the activation callbacks and the
// display-mode request.
class IdleApplication : public Application {
public:
    void Frame() override {}
    // Sends the activation message through the normal message handler, so the test takes the same
    // path as a real window message.
    void Activate() { HandleMessage(platform::kNoWindow, platform::kWmActivateApp, 1, 0); }
};

TEST_F(InputFixture, LostInputGivesOneFrameOfNothingAndAcquiresAgain) {
    Start();
    Frame({{Type::KeyDown, platform::scan::kSpace}, {Type::ButtonDown, 0}});
    ASSERT_EQ(GetHeldKeys(), kSpace);
    Frame({{Type::InputLost}});
    EXPECT_EQ(GetHeldKeys(), 0u);
    EXPECT_EQ(GetInputState().heldButtons, 0);
    // The devices are acquired again within the very poll that found them lost; only that frame's
    // state is missing.
    EXPECT_EQ(GetKeyboard().IsAcquired(), 1);
    EXPECT_EQ(GetMouse().IsAcquired(), 1);
    Frame();
    EXPECT_EQ(GetHeldKeys(), kSpace);
    // The key and button never went up, but the empty frame counted as released, so they are
    // reported as newly pressed and clicked.
    EXPECT_EQ(IsKeyPressed(GameKey::Space), 1);
    EXPECT_EQ(GetMouseClicks(), 1);
}

TEST_F(InputFixture, InTheBackgroundEverythingIsUpUntilTheFocusReturns) {
    Start();
    Frame({{Type::KeyDown, platform::scan::kSpace}});
    Frame({{Type::FocusLost}});
    EXPECT_EQ(GetHeldKeys(), 0u);
    EXPECT_EQ(GetKeyboard().IsAcquired(), 0);
    // A further frame without focus: the attempt to acquire again fails and must leave the flag at
    // 0.
    Frame();
    EXPECT_EQ(GetKeyboard().IsAcquired(), 0);
    // The poll that acquires again still reports nothing; the next one reads.
    Frame({{Type::FocusGained}, {Type::KeyDown, platform::scan::kSpace}});
    EXPECT_EQ(GetKeyboard().IsAcquired(), 1);
    EXPECT_EQ(GetHeldKeys(), 0u);
    Frame();
    EXPECT_EQ(GetHeldKeys(), kSpace);
}

// A read failing for any reason must not leave the last state standing (keys stuck down).
TEST_F(InputFixture, FailedReadGivesNothingForThatFrame) {
    Start();
    Frame({{Type::KeyDown, platform::scan::kSpace}, {Type::ButtonDown, 1}, {Type::Wheel, 120}});
    ASSERT_EQ(GetHeldKeys(), kSpace);
    // The last argument limits the fault to one read, so the frame after it works again.
    source_.FailCall(InputDeviceKind::Keyboard, InputCall::GetDeviceState, platform::kDiErrGeneric,
                     1);
    source_.FailCall(InputDeviceKind::Mouse, InputCall::GetDeviceState, platform::kDiErrGeneric, 1);
    Frame({{Type::Wheel, 120}});
    EXPECT_EQ(GetHeldKeys(), 0u);
    EXPECT_EQ(GetInputState().heldButtons, 0);
    // The wheel did move in this frame, but a failed read must not report it.
    EXPECT_EQ(GetInputState().wheel, 0);
    Frame();
    EXPECT_EQ(GetHeldKeys(), kSpace);
    // Button 1 is bit 1 of the mask, hence 2.
    EXPECT_EQ(GetInputState().heldButtons, 2);
}

// Activation re-acquires devices that the input object may still hold: they go on reading.
TEST_F(InputFixture, ReactivationKeepsDevicesReading) {
    Start();
    Frame({{Type::KeyDown, platform::scan::kSpace}});
    // The devices are still acquired here, unlike in the tests that lose the focus first.
    OnActivateInput();
    Frame();
    EXPECT_EQ(GetHeldKeys(), kSpace);
    Frame();
    EXPECT_EQ(GetHeldKeys(), kSpace);
    EXPECT_EQ(GetKeyboard().IsAcquired(), 1);
}

TEST_F(InputFixture, ActivationOfTheApplicationAcquiresTheDevicesAgain) {
    IdleApplication application;
    Start();
    Frame({{Type::FocusLost}});
    Frame({{Type::FocusGained}});  // acquires again at the next poll
    // Focus goes and returns between two polls: the device has lost its acquisition, while the
    // keyboard's own flag still says 1.
    source_.SetFocus(false);
    source_.SetFocus(true);
    EXPECT_EQ(GetKeyboard().IsAcquired(), 1);  // not noticed yet
    application.Activate();
    EXPECT_EQ(GetKeyboard().IsAcquired(), 1);
    source_.PressKey(platform::scan::kReturn);
    Frame();
    // The key arrives in the very next frame. Without the activation, that poll would first have
    // to find the loss and would report nothing.
    EXPECT_EQ(GetHeldKeys(), GameKeyBit(GameKey::Return));
}

TEST_F(InputFixture, DevicesThatWereNotCreatedAreNeverPolled) {
    source_.FailCall(InputDeviceKind::Keyboard, InputCall::Create, platform::kDiErrGeneric);
    source_.FailCall(InputDeviceKind::Mouse, InputCall::Create, platform::kDiErrGeneric);
    // The start succeeds even though the keyboard could not be made; a missing device is not a
    // failed start.
    ASSERT_EQ(InitDirectInput(0, kWindow), 1);
    EXPECT_EQ(GetMouse().Create(kWindow), 0);
    EXPECT_FALSE(GetKeyboard().IsCreated());
    Frame({{Type::KeyDown, platform::scan::kSpace}, {Type::ButtonDown, 0}, {Type::Cursor, 50, 60}});
    Frame();
    EXPECT_EQ(GetHeldKeys(), 0u);
    // Starting at -1 shows that the call does write a position: 0, 0, and not the cursor's 50, 60.
    int x = -1;
    int y = -1;
    GetMousePosition(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(GetMouseClicks(), 0);
}

// A device that was made but whose set-up failed is released, not left behind.
TEST_F(InputFixture, CreationFailingAfterTheDeviceWasMadeReleasesIt) {
    const InputCall steps[] = {InputCall::SetDataFormat, InputCall::SetCooperativeLevel};
    for (const InputDeviceKind kind : {InputDeviceKind::Keyboard, InputDeviceKind::Mouse}) {
        for (const InputCall step : steps) {
            // Each pass begins with no devices and no faults; otherwise devices from the last pass
            // would add to the live count and an old fault would hit the wrong device.
            ResetInputState();
            source_.ClearFaults();
            source_.FailCall(kind, step, platform::kDiErrGeneric);
            ASSERT_EQ(InitDirectInput(0, kWindow), 1);
            // The mouse is created by a call of its own, while the keyboard comes with
            // InitDirectInput.
            GetMouse().Create(kWindow);
            EXPECT_EQ(source_.LiveDeviceCount(), 1);  // only the other device is alive
            // The casts give both branches one common type, which the conditional operator needs
            // to yield a reference to the base.
            InputDevice& failed = kind == InputDeviceKind::Keyboard
                                      ? static_cast<InputDevice&>(GetKeyboard())
                                      : static_cast<InputDevice&>(GetMouse());
            EXPECT_FALSE(failed.IsCreated());
        }
    }
}

TEST_F(InputFixture, FailedStartSetsTextNine) {
    EXPECT_STREQ(GetInputErrorText(), "");
    source_.FailDirectInput(true);
    EXPECT_EQ(InitDirectInput(0, kWindow), 0);
    EXPECT_EQ(std::string(GetInputErrorText()),
              "DirectInput8オブジェクトの生成に失敗しました。"_sjis);
    EXPECT_EQ(GetDirectInputObject(), nullptr);
    source_.FailDirectInput(false);
    EXPECT_EQ(InitDirectInput(0, kWindow), 1);
    // A successful start clears the text that the failed one left.
    EXPECT_STREQ(GetInputErrorText(), "");
}

TEST_F(InputFixture, WithoutAnInputFacilityTheStartFails) {
    platform::Platform bundle = platform::Current();
    // No input facility at all must give the same error text as a facility that fails to create
    // its object.
    bundle.input = nullptr;
    platform::Install(bundle);
    EXPECT_EQ(InitDirectInput(0, kWindow), 0);
    EXPECT_EQ(std::string(GetInputErrorText()),
              "DirectInput8オブジェクトの生成に失敗しました。"_sjis);
    EXPECT_EQ(GetMouse().Create(kWindow), 0);
    // The frame update must still run with no input object and no devices, and simply report
    // nothing held.
    UpdateInput();
    EXPECT_EQ(GetHeldKeys(), 0u);
}

TEST_F(InputFixture, ReleaseFreesEveryDeviceAndTheInputObject) {
    source_.AttachController();
    source_.AttachController();
    Start();
    // Keyboard, mouse and the two controllers.
    EXPECT_EQ(source_.LiveDeviceCount(), 4);
    EXPECT_EQ(source_.LiveDirectInputCount(), 1);
    ReleaseDirectInput();
    EXPECT_EQ(source_.LiveDeviceCount(), 0);
    EXPECT_EQ(source_.LiveDirectInputCount(), 0);
    EXPECT_EQ(GetDirectInputObject(), nullptr);
    EXPECT_FALSE(GetGameControllerSlot(0).device);
    source_.PressKey(platform::scan::kSpace);
    // An update after the release must cope with devices that are gone, even with a key down.
    UpdateInput();
    EXPECT_EQ(GetHeldKeys(), 0u);
}

TEST_F(InputFixture, AtMostTwoControllersTakeSlots) {
    for (int i = 0; i < 3; ++i) {
        source_.AttachController();
    }
    Start();
    EXPECT_EQ(GetGameControllerCount(), 2);
    EXPECT_TRUE(GetGameControllerSlot(0).device);
    EXPECT_TRUE(GetGameControllerSlot(1).device);
    EXPECT_EQ(GetGameControllerSlot(0).acquired, 1);
    // Keyboard, mouse and two controllers; the third must not stay alive without a slot.
    EXPECT_EQ(source_.LiveDeviceCount(), 4);
}

TEST_F(InputFixture, NoControllerAttachedLeavesTheSlotsEmpty) {
    Start();
    EXPECT_EQ(GetGameControllerCount(), 0);
    Frame();
    EXPECT_FALSE(GetGameControllerSlot(0).device);
    EXPECT_FALSE(GetGameControllerSlot(1).device);
}

TEST_F(InputFixture, ControllerThatCannotBeCreatedEndsTheEnumeration) {
    source_.AttachController();
    source_.AttachController();
    // Only the first creation fails, so the second controller would have worked; a count of 0
    // shows that it was not tried.
    source_.FailCall(InputDeviceKind::GameController, InputCall::Create, platform::kDiErrGeneric,
                     1);
    Start();
    EXPECT_EQ(GetGameControllerCount(), 0);
    EXPECT_EQ(source_.LiveDeviceCount(), 2);
}

TEST_F(InputFixture, ControllerWithAFailedSetUpIsDroppedAndReleased) {
    source_.AttachController();
    source_.AttachController();
    source_.FailCall(InputDeviceKind::GameController, InputCall::SetCooperativeLevel,
                     platform::kDiErrGeneric, 1);
    Start();
    // A failed set-up still uses up its slot: the count is 2 although slot 0 is empty. Code that
    // walks the slots by the count must therefore check the device of each one.
    EXPECT_EQ(GetGameControllerCount(), 2);
    EXPECT_FALSE(GetGameControllerSlot(0).device);
    EXPECT_TRUE(GetGameControllerSlot(1).device);
    EXPECT_EQ(source_.LiveDeviceCount(), 3);
}

// A controller counts as acquired only when its acquisition succeeded.
TEST_F(InputFixture, ControllerIsAcquiredOnlyOnSuccess) {
    source_.AttachController();
    source_.SetFocus(false);
    Start();
    EXPECT_EQ(GetGameControllerSlot(0).acquired, 0);
    // The acquisition is tried again each frame; it fails until the focus is back and then
    // succeeds without a new start.
    Frame();
    EXPECT_EQ(GetGameControllerSlot(0).acquired, 0);
    source_.SetFocus(true);
    Frame();
    EXPECT_EQ(GetGameControllerSlot(0).acquired, 1);
}

TEST_F(InputFixture, ControllerStateIsReadEachFrameAndLostInputAcquiresAgain) {
    const int pad = source_.AttachController();
    Start();
    platform::ControllerReading reading;
    reading.axes[0] = 32767;
    reading.axes[1] = -32768;
    reading.buttons[0] = true;
    source_.SetController(pad, reading);
    Frame();
    // A reference, so the checks after later frames see the slot's current contents.
    const GameControllerSlot& slot = GetGameControllerSlot(0);
    std::int32_t axes[2];
    // The state is kept as raw bytes with the two axes first; copying them out avoids reading
    // integers through a byte pointer.
    std::memcpy(axes, slot.state.data(), sizeof axes);
    // The full range of the raw reading, -32768 to 32767, is scaled to -1000 to 1000.
    EXPECT_EQ(axes[0], 1000);
    EXPECT_EQ(axes[1], -1000);
    // The buttons follow 32 bytes of axes and sliders and 16 bytes of hat switches; a pressed
    // button has its top bit set.
    EXPECT_EQ(slot.state[48], 0x80);

    // Controllers are polled before the keyboard, where a scripted frame would apply.
    source_.LoseInput();
    Frame();
    EXPECT_EQ(slot.acquired, 1);
    EXPECT_EQ(slot.state[48], 0);  // cleared by the new acquisition
    // With the controller unplugged, acquiring it again fails, so the flag must drop to 0.
    source_.DetachController(pad);
    Frame();
    EXPECT_EQ(slot.acquired, 0);
}

TEST_F(InputFixture, AcquireGamePadSlots) {
    Start();
    // Indices outside the two slots give 0, whereas a valid slot with no controller in it counts
    // as success.
    EXPECT_EQ(AcquireGamePad(-1), 0);
    EXPECT_EQ(AcquireGamePad(2), 0);
    EXPECT_EQ(AcquireGamePad(0), 1);  // empty
    EXPECT_EQ(AcquireGamePad(1), 1);
}

}  // namespace
}  // namespace input_test
