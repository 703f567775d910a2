// The scripts' screen-mode toggle asks for the mode other than the one the device is in.
#include <gtest/gtest.h>

#include "app/Application.h"
#include "gfx/Device.h"
#include "input/InputFixture.h"
#include "input/InputState.h"

namespace input_test {
namespace {

class IdleApplication : public Application {
public:
    void Frame() override {}
};

class ScreenModeTest : public InputFixture {
protected:
    void SetUp() override {
        InputFixture::SetUp();
        ResetDeviceModule();
        SetInputWindowed(1);
    }
    void TearDown() override {
        ResetDeviceModule();
        InputFixture::TearDown();
    }

    // What the device module reports once a switch was carried out.
    static void DeviceIsFullScreen(bool fullScreen) { GetDeviceState().fullScreen = fullScreen; }

    IdleApplication application_;
};

TEST_F(ScreenModeTest, TwoTogglesSwitchToFullScreenAndBack) {
    ToggleScreenMode();
    EXPECT_EQ(application_.DisplayModeRequest(), 1);
    application_.SetDisplayModeRequest(Application::kNoDisplayModeRequest);
    DeviceIsFullScreen(true);
    ToggleScreenMode();
    EXPECT_EQ(application_.DisplayModeRequest(), 3);
    EXPECT_EQ(GetInputState().windowed, 0);
}

// A switch that did not happen leaves the flag windowed: the next toggle asks again.
TEST_F(ScreenModeTest, FlagStaysWithTheModeActuallySet) {
    ToggleScreenMode();
    EXPECT_EQ(GetInputState().windowed, 1);
    ToggleScreenMode();
    EXPECT_EQ(application_.DisplayModeRequest(), 1);
    EXPECT_EQ(GetInputState().windowed, 1);
}

}  // namespace
}  // namespace input_test
