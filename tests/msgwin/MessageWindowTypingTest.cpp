/*
 * Drives the message window through short pages and checks, frame by frame, how much text it shows
 * and which mode it is in. A test fills the speed table and picks an entry with the MsgSpeed
 * setting before it calls Open, because the page may already be whole when Open returns. Frames,
 * keys, clicks and control messages then move the window from typing to the page wait, a
 * suspension or a called script.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "MessageWindowFixture.h"
#include "support/SjisLiteral.h"

namespace msgwin_test {
namespace {

// Three two-byte characters; the line breaker ends the page with "\n".
constexpr const char* kPage = R"(
        page "あいう", "名"
        result 7
        .word 0
        result 2
        .word 0
)";

// MsgSpeed 1 picks the second entry, a delay of 2, so something new shows in frames 1, 3, 5 and 7.
// The closing line feed counts as a character and takes a turn of its own.
TEST_F(MessageWindowTest, TypesACharacterEveryDelayFramesTheFirstInTheFrameOfTheTypingCommand) {
    AddMessageSpeed(4);
    AddMessageSpeed(2);
    SetSetting("MsgSpeed", 1);
    Open(kPage);
    EXPECT_EQ(Window()->PageText(), "あいう\n"_sjis);
    EXPECT_EQ(Window()->ShownText(), "");
    const std::string expected[] = {"あ"_sjis,     "あ"_sjis,     "あい"_sjis,    "あい"_sjis,
                                    "あいう"_sjis, "あいう"_sjis, "あいう\n"_sjis};
    for (const std::string& shown : expected) {
        Frame();
        EXPECT_EQ(Window()->ShownText(), shown);
        EXPECT_EQ(Window()->Mode(), kModeTyping);
    }
    EXPECT_EQ(Plane(Window()->TextPlane())->text, "あいう\n"_sjis);
    // The mode is still typing in the frame that shows the last character; the page wait begins
    // one frame later.
    Frame();
    EXPECT_EQ(Window()->Mode(), kModePageWait);
    EXPECT_EQ(WaitVariable(), 1);
    EXPECT_EQ(Plane(Window()->NamePlane())->text, "名"_sjis);
}

// Setting 0 ignores the delay of 3 stored at index 0: the page is whole before the first frame.
TEST_F(MessageWindowTest, SpeedZeroShowsThePageWholeWithoutTyping) {
    AddMessageSpeed(3);
    SetSetting("MsgSpeed", 0);
    Open(kPage);
    EXPECT_EQ(Window()->ShownText(), "あいう\n"_sjis);
    Frame();
    EXPECT_EQ(Window()->Mode(), kModePageWait);
}

// A speed whose delay is 0 frames or below types a character every frame rather than never.
TEST_F(MessageWindowTest, ADelayOfNoFramesTypesACharacterEveryFrame) {
    for (const int delay : {0, -3, INT_MIN}) {
        SCOPED_TRACE(delay);
        // The table must be emptied on each pass, or index 1 would still hold the delay of the
        // pass before.
        ResetWindowSettings();
        AddMessageSpeed(delay);
        AddMessageSpeed(delay);
        SetSetting("MsgSpeed", 1);
        Open(kPage);
        const std::string expected[] = {"あ"_sjis, "あい"_sjis, "あいう"_sjis, "あいう\n"_sjis};
        for (const std::string& shown : expected) {
            Frame();
            EXPECT_EQ(Window()->ShownText(), shown);
        }
        Frame();
        EXPECT_EQ(Window()->Mode(), kModePageWait);
        // The window of this pass has to go before the next Open, since the loop opens several
        // within one test.
        DeleteAllTasks();
        ReleaseNovelFileMgrInfos();
        BindSavedSets();
    }
}

// This test has no fixture, so it clears the shared table itself, before and after. With two
// entries, index 2 is the first one past the end.
TEST(MessageSpeedTable, AnIndexOutsideTheTableGivesNoDelay) {
    ResetWindowSettings();
    AddMessageSpeed(4);
    AddMessageSpeed(2);
    for (const auto& [index, delay] : {std::pair{0, 4}, {1, 2}, {2, 0}, {-1, 0}, {INT_MIN, 0}}) {
        EXPECT_EQ(GetMessageSpeed(index), delay) << index;
    }
    ResetWindowSettings();
}

TEST_F(MessageWindowTest, ShiftShowsThePageAndTheNextTypingFrameEntersThePageWait) {
    AddMessageSpeed(0);
    AddMessageSpeed(5);
    SetSetting("MsgSpeed", 1);
    Open(kPage);
    Frame();
    EXPECT_EQ(Window()->ShownText(), "あ"_sjis);
    Hold(GameKey::LeftShift);
    // With a delay of 5 only the first character is due by now, so the rest can come only from the
    // key.
    EXPECT_EQ(Window()->ShownText(), "あいう\n"_sjis);
    EXPECT_EQ(Window()->Mode(), kModeTyping);
    Frame();
    // Leaving typing takes two frames: the first sets the next command, the second changes the
    // mode.
    EXPECT_EQ(Window()->GetCommand(), kStepWaitInput);
    Frame();
    EXPECT_EQ(Window()->Mode(), kModePageWait);
    // Shift during the page wait does nothing.
    Frames(3);
    EXPECT_EQ(Window()->Mode(), kModePageWait);
}

TEST_F(MessageWindowTest, SpaceWhileTypingShowsThePageAndSuspendsInTheSameFrame) {
    AddMessageSpeed(0);
    AddMessageSpeed(5);
    SetSetting("MsgSpeed", 1);
    Open(kPage);
    Frame();
    Press(GameKey::Space);
    EXPECT_EQ(Window()->ShownText(), "あいう\n"_sjis);
    EXPECT_EQ(Window()->Mode(), kModeSuspended);
    // Return resumes typing's state, which finishes the page at once.
    Press(GameKey::Return);
    Frame();
    EXPECT_EQ(Window()->Mode(), kModePageWait);
    EXPECT_EQ(Window()->ShownText(), "あいう\n"_sjis);
}

TEST_F(MessageWindowTest, AClickWaitsForTheNextPage) {
    Open(kPlainPages);
    Frames(2);
    EXPECT_EQ(Window()->Mode(), kModePageWait);
    // The extra frames show that the page wait does not run out by itself.
    Frames(5);
    EXPECT_EQ(Window()->ShownText(), "一\n"_sjis);
    Click(0);
    Frame();
    EXPECT_EQ(Window()->ShownText(), "二\n"_sjis);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 2);
}

// The call-script button while typing: after the call the page is whole, not typed again.
TEST_F(MessageWindowTest, CallingAScriptWhileTypingFinishesThePage) {
    AddMessageSpeed(0);
    AddMessageSpeed(3);
    SetSetting("MsgSpeed", 1);
    AddCallScriptName("sub.bin");
    WriteScene("sub.bin", "result 1\n.word 0\n");
    Open(kPage);
    Frame();
    const WindowControlRecord call{{1, 0, 0, 0, 0}};
    SendToMessageWindow(kTaskMessageWindowControl, &call, sizeof(call));
    Frame();
    // The page is completed before the called script takes over, and the mode drops to none a
    // frame later.
    EXPECT_EQ(Window()->ShownText(), "あいう\n"_sjis);
    Frame();
    EXPECT_EQ(Window()->Mode(), kModeNone);
    // The called script ends at once and resumes the window; the countdown then ends the call.
    Frames(2);
    EXPECT_EQ(Window()->Mode(), kModeTyping);
    Frame();
    EXPECT_EQ(Window()->ShownText(), "あいう\n"_sjis);
    Frame();
    EXPECT_EQ(Window()->Mode(), kModePageWait);
    EXPECT_EQ(Window()->ShownText(), "あいう\n"_sjis);
}

}  // namespace
}  // namespace msgwin_test
