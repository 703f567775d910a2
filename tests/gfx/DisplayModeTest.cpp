/*
 * Switches a running device between windowed and full-screen presentation and checks the
 * parameters, the recorded mode and the window rectangle. Each fixture test begins windowed, with
 * startRect_ holding the window's first rectangle. Failures are injected into the device's Reset
 * or by losing the device. ChangeDisplayMode then has three outcomes: 0 for a switch,
 * DisplayModeKept when the old mode stays, and a negative result when the old mode cannot be set
 * again either. BeginFrame is called afterwards to show that drawing recovers.
 */
#include <gtest/gtest.h>

#include "gfx/Device.h"
#include "gfx/EngineDevice.h"
#include "gfx/Textures.h"

namespace {

using platform::DeviceCall;

class DisplayModeChange : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.StartOrFail();
        // Taken after the start, so it is the rectangle a refused switch has to bring back.
        ASSERT_TRUE(engine_.Windows().GetWindowRect(engine_.Window(), startRect_));
    }

    platform::Rect WindowRect() {
        platform::Rect rect;
        engine_.Windows().GetWindowRect(engine_.Window(), rect);
        return rect;
    }

    gfx_test::EngineDevice engine_;
    platform::Rect startRect_;
};

TEST_F(DisplayModeChange, FullScreenTakesTheDesktopFormat) {
    ASSERT_EQ(ChangeDisplayMode(FullScreen), 0);
    const platform::D3DPRESENT_PARAMETERS& params = engine_.Graphics().PresentParameters();
    EXPECT_EQ(params.Windowed, 0);
    // Started with R5G6B5, but windowed presentation kept the desktop's format.
    EXPECT_EQ(params.BackBufferFormat, platform::D3DFMT_X8R8G8B8);
    EXPECT_EQ(params.SwapEffect, platform::D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(params.FullScreen_PresentationInterval, platform::D3DPRESENT_INTERVAL_DEFAULT);
    EXPECT_EQ(IsFullScreen(), 1);
    EXPECT_EQ(GetDeviceState().displayMode, FullScreen);
}

TEST_F(DisplayModeChange, ImmediateAndCopyModes) {
    ASSERT_EQ(ChangeDisplayMode(FullScreenImmediate), 0);
    EXPECT_EQ(engine_.Graphics().PresentParameters().FullScreen_PresentationInterval,
              platform::D3DPRESENT_INTERVAL_IMMEDIATE);
    // Goes straight from one full-screen mode to another, so the default interval checked below
    // shows that the immediate one was not left behind.
    ASSERT_EQ(ChangeDisplayMode(FullScreenCopy), 0);
    EXPECT_EQ(engine_.Graphics().PresentParameters().SwapEffect, platform::D3DSWAPEFFECT_COPY);
    EXPECT_EQ(engine_.Graphics().PresentParameters().FullScreen_PresentationInterval,
              platform::D3DPRESENT_INTERVAL_DEFAULT);
}

TEST_F(DisplayModeChange, BackToWindowedRestoresTheWindowRect) {
    // The rectangle taken when windowed presentation is left is the one restored.
    engine_.Windows().SetWindowPos(engine_.Window(), platform::kHwndNoTopmost, 30, 40, 646, 505,
                                   platform::kSwpShowWindow);
    // The window has moved from 100, 50 to 30, 40, so restoring the rectangle it was created with
    // would not pass.
    const platform::Rect before = WindowRect();
    ASSERT_EQ(ChangeDisplayMode(FullScreen), 0);
    // Makes the window topmost, hidden and large, so the checks on its rectangle, order and
    // visibility pass only if the switch back sets each of them again.
    engine_.Windows().SetWindowPos(engine_.Window(), platform::kHwndTopmost, 0, 0, 1920, 1080,
                                   platform::kSwpHideWindow);
    ASSERT_EQ(ChangeDisplayMode(Windowed), 0);
    EXPECT_EQ(WindowRect(), before);
    EXPECT_FALSE(engine_.Windows().IsTopmost(engine_.Window()));
    EXPECT_TRUE(engine_.Windows().IsVisible(engine_.Window()));
    EXPECT_EQ(engine_.Graphics().PresentParameters().Windowed, 1);
    EXPECT_EQ(IsFullScreen(), 0);
}

TEST_F(DisplayModeChange, AFailedSwitchFallsBackToTheOldMode) {
    // Direct3D demands that resources in the default pool are released before a Reset, so this
    // texture has to be given up and created again around the switch.
    const int texture = CreateTexture(TextureTypeA8R8G8B8, 8, 8, 0, platform::D3DPOOL_DEFAULT);
    // Refuses one Reset, the one for full screen. The next, back to windowed, goes through.
    engine_.Graphics().FailCalls(DeviceCall::kReset, platform::D3DERR_INVALIDCALL);
    EXPECT_EQ(ChangeDisplayMode(FullScreen), DisplayModeKept);
    EXPECT_EQ(GetDeviceState().displayMode, Windowed);
    EXPECT_EQ(IsFullScreen(), 0);
    EXPECT_EQ(engine_.Graphics().PresentParameters().Windowed, 1);
    EXPECT_EQ(WindowRect(), startRect_);
    // The handle stays valid across the failed switch and has a Direct3D texture behind it again.
    EXPECT_NE(GetTexture(texture)->D3DTexture(), nullptr);
    // The next frame draws in the old mode instead of retrying the refused one.
    engine_.Trace();
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    EXPECT_EQ(engine_.TraceLines().front(), "TestCooperativeLevel");
    // rfind with position 0 tests for a prefix. A clear directly after the cooperative level check
    // means that no Reset came between them.
    EXPECT_EQ(engine_.TraceLines().at(1).rfind("Clear", 0), 0u);
}

TEST_F(DisplayModeChange, WhenTheOldModeFailsTooTheResultIsNegative) {
    // The count of 2 refuses both the switch and the return to the old mode.
    engine_.Graphics().FailCalls(DeviceCall::kReset, platform::D3DERR_INVALIDCALL, 2);
    EXPECT_EQ(ChangeDisplayMode(FullScreen), platform::D3DERR_INVALIDCALL);
    // The old mode is recorded although its Reset failed too, because that is the mode the next
    // reset will use.
    EXPECT_EQ(GetDeviceState().displayMode, Windowed);
    // BeginFrame's reset then tries the old mode.
    engine_.Graphics().LoseDevice(0);
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    EXPECT_EQ(engine_.Graphics().PresentParameters().Windowed, 1);
}

TEST_F(DisplayModeChange, ALostDeviceKeepsTheOldModeWithoutAFailure) {
    // A failure here would end the game; the device only has to wait until it can be reset.
    engine_.Graphics().LoseDevice(2);
    EXPECT_EQ(ChangeDisplayMode(FullScreen), DisplayModeKept);
    EXPECT_EQ(GetDeviceState().displayMode, Windowed);
    // LoseDevice(2) makes these two frames report a lost device. The third finds it ready for a
    // reset and draws, still windowed.
    EXPECT_EQ(BeginFrame(0, 0, 0), platform::D3DERR_DEVICELOST);
    EXPECT_EQ(BeginFrame(0, 0, 0), platform::D3DERR_DEVICELOST);
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    EXPECT_EQ(engine_.Graphics().PresentParameters().Windowed, 1);
    // The default surfaces are held again after the reset.
    EXPECT_NE(GetDeviceState().defaultRenderTarget, nullptr);
}

TEST(PresentMode, AnUnknownModeOnlyRecordsItself) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    // A copy, because SetPresentMode changes the parameters in place and the reference below would
    // show the new values.
    const platform::D3DPRESENT_PARAMETERS before = GetDeviceState().presentParams;
    // The mode and the format are stored even for a number that selects no presentation, while the
    // compared parameters stay as the start left them.
    EXPECT_EQ(SetPresentMode(7, platform::D3DFMT_A8R8G8B8), 1);
    const platform::D3DPRESENT_PARAMETERS& after = GetDeviceState().presentParams;
    EXPECT_EQ(after.Windowed, before.Windowed);
    EXPECT_EQ(after.BackBufferFormat, before.BackBufferFormat);
    EXPECT_EQ(after.SwapEffect, before.SwapEffect);
    EXPECT_EQ(GetDeviceState().displayMode, 7);
    EXPECT_EQ(GetDeviceState().keptBackBufferFormat, platform::D3DFMT_A8R8G8B8);
}

}  // namespace
