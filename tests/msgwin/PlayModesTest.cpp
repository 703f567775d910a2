// Typing in auto mode, the skip-all setting, and the frames of a script call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageProbe.h"
#include "MessageWindowFixture.h"
#include "support/SjisLiteral.h"

namespace msgwin_test {
namespace {

// Sends the window one control record: the code comes first, its value second, and the other three
// fields stay zero. The tests below use code 0 with value 2 before the auto-mode page, and code 1
// with value 0 to start the script call.
void SendControl(int code, int value) {
    const WindowControlRecord record{{code, value, 0, 0, 0}};
    SendToMessageWindow(kTaskMessageWindowControl, &record, sizeof(record));
}

// Buttons 0 to 2 allowed; the page types at "MsgSpeed" (5 frames a character) and, in auto
// mode, at "AutoMsgSpeed" (2 frames) with the skip and auto buttons only.
TEST_F(MessageWindowTest, APageTypedInAutoModeTakesTheAutoSpeedAndOnlyTheFirstTwoButtons) {
    // The settings are indexes into the speeds in the order they are added, so MsgSpeed 1 picks
    // the 5 and AutoMsgSpeed 2 picks the 2.
    AddMessageSpeed(0);
    AddMessageSpeed(5);
    AddMessageSpeed(2);
    SetSetting("MsgSpeed", 1);
    SetSetting("AutoMsgSpeed", 2);
    SetWindowVariableIndex(0, 9);
    SetReadFlag(2, 1);
    Open(R"(
        allowedactions 3
        allowaction 0
        allowaction 1
        allowaction 2
        passage 2
        page "一", ""
        result 7
        .word 0
        page "あいう", ""
        result 7
        .word 0
        result 2
        .word 0
)");
    Frame();
    ASSERT_EQ(Window()->Mode(), kModeTyping);
    // One bit for each allowed button: 1 + 2 + 4 = 7 for buttons 0 to 2.
    EXPECT_EQ(GetWindowVariable(0), 7);
    // The frame limit makes a window that never reaches the page wait fail the assertion below
    // instead of looping forever.
    for (int i = 0; i < 10 && Window()->Mode() != kModePageWait; ++i) {
        Frame();
    }
    ASSERT_EQ(Window()->Mode(), kModePageWait);
    SendControl(0, 2);
    for (int i = 0; i < 30 && Window()->Mode() != kModeTyping; ++i) {
        Frame();
    }
    ASSERT_EQ(Window()->Mode(), kModeTyping);
    // Bit 2 has gone: 1 + 2 = 3 leaves buttons 0 and 1.
    EXPECT_EQ(GetWindowVariable(0), 3);
    // The text after each frame that follows the first character: at two frames a character, frame
    // 2 adds the second, frame 4 the third and frame 6 the line break.
    const std::string expected[] = {"あ"_sjis,     "あい"_sjis,   "あい"_sjis,
                                    "あいう"_sjis, "あいう"_sjis, "あいう\n"_sjis};
    EXPECT_EQ(Window()->ShownText(), "あ"_sjis);
    for (const std::string& shown : expected) {
        Frame();
        EXPECT_EQ(Window()->ShownText(), shown);
    }
}

TEST_F(MessageWindowTest, TheSkipAllSettingAllowsSkippingEvenWhereTheSceneBlocksIt) {
    BindVariableName(kSkipAllNumber, "SkipAll", 0);
    struct Case {
        int skipAll, read, block;
        int allowed;
    };
    // Only the value 1 overrides the scene. With 0 or 2 the passage must be read and not blocked,
    // so {2, 1, 0} allows the skip and {2, 1, 1} does not.
    const Case cases[] = {
        {1, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 1, 1, 0},
        {0, 0, 0, 0}, {2, 0, 0, 0}, {2, 1, 0, 1}, {2, 1, 1, 0},
    };
    CurrentAVGVCPManager().SetPassage(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skipAll << " " << c.read << " " << c.block);
        SetSetting("SkipAll", c.skipAll);
        SetReadFlag(6, c.read);
        CurrentAVGVCPManager().SetSkipBlock(c.block);
        EXPECT_EQ(IsSkipAllowed(), c.allowed);
    }
}

TEST_F(MessageWindowTest, ControlSkipsAnUnreadPassageWhenTheSkipAllSettingIsOn) {
    BindVariableName(kSkipAllNumber, "SkipAll", 0);
    SetSetting("SkipAll", 1);
    Open(kPlainPages);
    Frame();
    // The passage has to be unread here, or its read flag alone could allow the skip and the
    // setting would go untested.
    ASSERT_EQ(IsRead(2), 0);
    Hold(GameKey::RightControl);
    Frames(4);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 3);
}

// The call's countdown of 3: the owner is asked to call the script in the second frame of the
// call, and the window is back in its mode in the third.
TEST_F(MessageWindowTest, AScriptCallAsksTheOwnerInItsSecondFrameAndEndsInItsThird) {
    AddCallScriptName("sub.bin");
    WriteMessage("msg.bin", "result 2\n .word 0\n");
    CurrentNovelFileMgrInfo().PushFile()->Open("msg.bin");
    auto* owner = new MessageProbe();
    owner->AttachAsRootFirst();
    auto* window = new MessageWindow(owner);
    window->Attach();
    window->Begin(0, -1);
    auto* child = new MessageProbe(window);
    child->Attach();
    Frames(2);
    ASSERT_EQ(window->Mode(), kModePageWait);
    SendControl(1, 0);
    // This frame comes before the counted ones; the steps below begin with the frame after it.
    Frame();
    struct Step {
        int mode;
        int calls;
        std::vector<int> childCodes;
        int tints;
    };
    // The child gets code 4 when the call begins and 5 when it ends, the same pair a suspend and a
    // resume send. The tints are off in between, and the fourth step shows that nothing is sent
    // twice.
    const Step steps[] = {
        {kModeNone, 0, {4}, 0},
        {kModeNone, 1, {4}, 0},
        {kModePageWait, 1, {4, 5}, 1},
        {kModePageWait, 1, {4, 5}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(&step - steps);
        Frame();
        EXPECT_EQ(window->Mode(), step.mode);
        EXPECT_EQ(owner->Of(kTaskMessageCallScript).size(), std::size_t(step.calls));
        EXPECT_EQ(child->Firsts(kTaskMessageWindowControl), step.childCodes);
        EXPECT_EQ(window->TintOverlaysOn(), step.tints);
    }
    // Stops the test before the index below could reach into an empty list.
    ASSERT_EQ(owner->Of(kTaskMessageCallScript).size(), 1u);
    const MessageProbe::Received call = owner->Of(kTaskMessageCallScript)[0];
    EXPECT_EQ(call.text, "sub.bin");
    EXPECT_EQ(call.a, 1);
}

}  // namespace
}  // namespace msgwin_test
