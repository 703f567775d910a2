// The scripts' screen-mode toggle.
#include <gtest/gtest.h>

#include "app/Application.h"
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
        SetInputWindowed(1);
    }

    IdleApplication application_;
};

// The flag is the toggle's own: two toggles before the change is carried out end windowed,
// whatever the device is in.
TEST_F(ScreenModeTest, EachToggleFlipsTheFlagAndAsksForItsMode) {
    ToggleScreenMode();
    EXPECT_EQ(application_.DisplayModeRequest(), 1);
    EXPECT_EQ(GetInputState().windowed, 0);
    ToggleScreenMode();
    EXPECT_EQ(application_.DisplayModeRequest(), 3);
    EXPECT_EQ(GetInputState().windowed, 1);
}

}  // namespace
}  // namespace input_test
