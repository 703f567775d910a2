// Every cell of the window's action table: the window in each mode with each input action
// pending, and the button action that frame takes.
#include <gtest/gtest.h>

#include "MessageWindowFixture.h"

namespace msgwin_test {
namespace {

// Keeps the button action of the frame instead of taking it, so the window stays in its mode.
class RecordingWindow : public MessageWindow {
public:
    using MessageWindow::MessageWindow;
    void DoButtonAction(int type) override { taken = type; }
    int taken = -1;
};

Task* CreateRecordingWindow(Task* owner) {
    return new RecordingWindow(owner);
}

// A page to type, then a script that runs on without a wait.
constexpr const char* kRunningScript = R"(
        page "あいうえお", ""
loop:   result 0
        .word 0
        jmp loop
)";

// The command that puts the window in each mode, mode -1 first.
constexpr std::uint8_t kModeCommands[kWindowModeCount + 1] = {
    kStepOpen,        kStepRun,        kStepWaitInput, kStepTimedWait, kStepChoices,
    kStepPointChoice, kStepAutoFrames, kStepTyping,    kStepSuspend,
};

// clang-format off
constexpr int kExpected[kWindowModeCount + 1][kWindowActionCount] = {
    // click  right  ctrl  shift  enter  space  skip  auto  back  fwd  voice  script
    {  -1,    -1,    -1,   -1,    -1,    -1,    -1,   -1,   -1,   -1,  -1,    -1 },  // none
    {  28,    -1,    -1,   -1,    -1,    -1,    -1,   -1,   -1,   -1,  -1,    -1 },  // running
    {   0,     1,     8,   -1,     0,     2,     3,    4,    5,    6,   7,     9 },  // page wait
    {  28,    -1,    24,   -1,    -1,    -1,    -1,   -1,   -1,   -1,  -1,    -1 },  // timed wait
    {  26,     1,    -1,   -1,    -1,     2,    -1,   -1,    5,    6,   7,     9 },  // choice
    {  27,     1,    -1,   -1,    -1,     2,    -1,   -1,    5,    6,   7,     9 },  // point choice
    {  10,    11,    13,   -1,    -1,    12,    -1,   -1,   -1,   -1,  -1,    -1 },  // auto wait
    {  14,    15,    22,   14,    14,    16,    17,   18,   19,   20,  21,    23 },  // typing
    {  25,    -1,    -1,   -1,    25,    25,    -1,   -1,   -1,   -1,  -1,    -1 },  // suspended
};
// clang-format on

TEST_F(MessageWindowTest, EachModeTurnsEachInputActionIntoTheButtonActionOfTheTable) {
    MessageWindowHooks hooks = GetMessageWindowHooks();
    hooks.create = &CreateRecordingWindow;
    SetMessageWindowHooks(hooks);
    AddMessageSpeed(0);
    AddMessageSpeed(100);
    SetSetting("MsgSpeed", 1);
    Open(kRunningScript);
    auto* window = dynamic_cast<RecordingWindow*>(Window());
    ASSERT_NE(window, nullptr);
    for (int row = 0; row <= kWindowModeCount; ++row) {
        const int mode = row - 1;
        for (int action = 0; action < kWindowActionCount; ++action) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << ", action " << action);
            window->taken = -1;
            window->FrameCounter() = 1000;
            window->SetCommand(kModeCommands[row]);
            window->SetPendingAction(action);
            Frame();
            ASSERT_EQ(window->Mode(), mode);
            EXPECT_EQ(window->taken, kExpected[row][action]);
        }
    }
}

}  // namespace
}  // namespace msgwin_test
