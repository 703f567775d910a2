#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "MessageWindowFixture.h"
#include "support/SjisLiteral.h"

namespace msgwin_test {
namespace {

// Three voiced pages of passage 5 in the voice folder "v"; auto and skip allowed.
constexpr const char* kVoicedPages = R"(
        voicefolder "v"
        allowedactions 3
        allowaction 1
        allowaction 3
        allowaction 4
        allowaction 5
        passage 5
        voicepage "一", "甲", 1
        result 7
        .word 0
        voicepage "二", "乙", 2
        result 7
        .word 0
        voicepage "三", "丙", 3
        result 7
        .word 0
        result 2
        .word 0
)";

void SendControl(int code, int value) {
    const WindowControlRecord record{{code, value, 0, 0, 0}};
    SendToMessageWindow(kTaskMessageWindowControl, &record, sizeof(record));
}

// The voices last 500, 600 and 700 ms, so that their lengths tell them apart.
class MessageWindowPlayTest : public MessageWindowTest {
protected:
    void SetUp() override {
        MessageWindowTest::SetUp();
        for (int n = 1; n <= 3; ++n) {
            WriteVoice("v_00" + std::to_string(n) + ".wav", 400 + 100 * n);
        }
    }
};

TEST_F(MessageWindowPlayTest, APageWithAVoicePlaysItFromTheVoiceFolder) {
    Open(kVoicedPages);
    EXPECT_EQ(Window()->VoicePlaying(), 1);
    EXPECT_EQ(Window()->PageVoice(), 1);
    EXPECT_EQ(SoundManager::Instance()->GetVoiceLength(), 500);
}

TEST_F(MessageWindowPlayTest, ControlSkipsReadPagesWithoutTheirVoicesAndStopsAtUnreadOnes) {
    SetReadFlag(5, 1);
    Open(kVoicedPages);
    Frame();
    EXPECT_EQ(Window()->Mode(), kModePageWait);
    Hold(GameKey::LeftControl);
    Frames(4);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 3);
    EXPECT_EQ(Window()->ShownText(), "三\n"_sjis);
    // The voice of the first page is not followed by those of the skipped ones.
    EXPECT_EQ(SoundManager::Instance()->GetVoiceLength(), 500);
    Release(GameKey::LeftControl);

    SetReadFlag(5, 0);
    ResetSceneStates();
    DeleteAllTasks();
    ReleaseNovelFileMgrInfos();
    BindSavedSets();
    Open(kVoicedPages);
    Frame();
    Hold(GameKey::LeftControl);
    Frames(4);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 1);
    EXPECT_EQ(Window()->Mode(), kModePageWait);
}

TEST_F(MessageWindowPlayTest, SkipRequestedOnAnUnreadPassageIsDroppedAtThePageWait) {
    Open(kVoicedPages);
    Frame();
    SendControl(0, 1);
    Frame();
    EXPECT_EQ(Window()->RequestedPlayMode(), 1);
    // The skip command runs the script on once; the next page wait clears the request.
    Frames(4);
    EXPECT_EQ(Window()->Mode(), kModePageWait);
    EXPECT_EQ(Window()->RequestedPlayMode(), 0);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 2);
    Frames(3);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 2);
}

// The voice is 500 ms long; the clock wraps around 2^32 during it.
TEST_F(MessageWindowPlayTest, AutoWaitsExactlyTheVoiceThenTheSystemVariablesFrames) {
    engine_.Folder().Clock().Set(0xFFFFFF00u);
    Open(kVoicedPages);
    Frame();
    SendControl(0, 2);
    Frames(2);
    EXPECT_EQ(Window()->Mode(), kModeAutoWait);
    EXPECT_EQ(Window()->GetState(), kStepAutoVoice);
    engine_.Folder().Clock().Advance(499);
    Frames(3);
    EXPECT_EQ(Window()->GetState(), kStepAutoVoice);
    engine_.Folder().Clock().Advance(1);
    Frame();
    EXPECT_EQ(Window()->GetCommand(), kStepAutoFrames);
    // The frames count from the command's own frame.
    Frame();
    EXPECT_EQ(Window()->GetState(), kStepAutoFrames);
    Frames(kAutoFrames - 2);
    EXPECT_NE(Window()->GetCommand(), kStepRun);
    Frame();
    EXPECT_EQ(Window()->GetCommand(), kStepRun);
    Frame();
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 2);
    EXPECT_EQ(Window()->ShownText(), "二\n"_sjis);
    EXPECT_EQ(Window()->PageVoice(), 2);
    EXPECT_EQ(Window()->VoicePlaying(), 1);
}

TEST_F(MessageWindowPlayTest, AutoWithoutAVoiceWaitsTheSystemVariablesFramesAndAClickEndsIt) {
    Open(kPlainPages);
    Frame();
    SendControl(0, 2);
    Frames(2);
    EXPECT_EQ(Window()->GetState(), kStepAutoFrames);
    Frames(kAutoFrames - 1);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 1);
    Frames(2);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 2);
    // A click ends auto and advances at once; the next page then waits for the player.
    Frame();
    Click(0);
    Frames(3);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 3);
    EXPECT_EQ(Window()->RequestedPlayMode(), 0);
    Frames(kAutoFrames + 2);
    EXPECT_EQ(Window()->Mode(), kModePageWait);
}

// Auto frames of 0 or below go on at once; the lowest count does not wrap to the highest.
TEST_F(MessageWindowPlayTest, AutoWithNoFramesToWaitGoesOnAtOnce) {
    *VarPtr(kVariableSystem, 51) = INT_MIN;
    Open(kPlainPages);
    Frame();
    SendControl(0, 2);
    Frames(2);
    EXPECT_EQ(Window()->GetState(), kStepAutoFrames);
    Frames(2);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 2);
}

TEST_F(MessageWindowPlayTest, TheBacklogPagesBackInOlderColoursAndForwardToTheCurrentPage) {
    SetWindowVariableIndex(0, 9);
    Open(kVoicedPages);
    for (int i = 0; i < 2; ++i) {
        Frame();
        Click(0);
    }
    Frames(3);
    ASSERT_EQ(CurrentAVGVCPManager().BacklogCount(), 3);
    ASSERT_EQ(Window()->Mode(), kModePageWait);
    const TextPlane* text = Plane(Window()->TextPlane());
    const TextPlane* name = Plane(Window()->NamePlane());
    struct Step {
        int button;  // 3 back, 4 forward
        int page;
        const char* text;
        const char* name;
        std::uint8_t red, nameRed;
        int backAndForwardBits;  // bits 3 and 4 of the button mask
    };
    const Step steps[] = {
        {3, 1, "二\n", "乙", 0x80, 0x70, 0x18}, {3, 0, "一\n", "甲", 0x80, 0x70, 0x10},
        {3, 0, "一\n", "甲", 0x80, 0x70, 0x10}, {4, 1, "二\n", "乙", 0x80, 0x70, 0x18},
        {4, 2, "三\n", "丙", 0xF0, 0xE0, 0x08}, {4, 2, "三\n", "丙", 0xF0, 0xE0, 0x08},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page);
        SendControl(0, step.button);
        Frame();
        EXPECT_EQ(Window()->PageIndex(), step.page);
        EXPECT_EQ(text->text, operator""_sjis(step.text, std::strlen(step.text)));
        EXPECT_EQ(name->text, operator""_sjis(step.name, std::strlen(step.name)));
        EXPECT_EQ(text->red, step.red);
        EXPECT_EQ(name->red, step.nameRed);
        EXPECT_EQ(GetWindowVariable(0) & 0x18, step.backAndForwardBits);
        EXPECT_EQ(Window()->Mode(), kModePageWait);
    }
    // The voice of the page shown plays again: the second page's, after the third page's.
    SendControl(0, 3);
    Frame();
    ASSERT_EQ(Window()->PageIndex(), 1);
    ASSERT_EQ(SoundManager::Instance()->GetVoiceLength(), 700);
    SendControl(0, 5);
    Frame();
    EXPECT_EQ(Window()->VoicePlaying(), 1);
    EXPECT_EQ(SoundManager::Instance()->GetVoiceLength(), 600);
}

// The backlog is emptied behind a shown page: paging and replaying find nothing.
TEST_F(MessageWindowPlayTest, AClearedBacklogLeavesNothingToReplay) {
    Open(R"(
        voicepage "一", "", 1
        result 7
        .word 0
        voicefolder "w"
        result 2
        .word 0
)");
    Frame();
    Click(0);
    Frames(2);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 0);
    SoundManager::Instance()->StopVoice();
    Window()->SetVoicePlaying(0);
    SendControl(0, 5);
    Frame();
    EXPECT_EQ(Window()->VoicePlaying(), 0);
    SendControl(0, 3);
    Frame();
    EXPECT_EQ(Window()->PageIndex(), 0);
}

}  // namespace
}  // namespace msgwin_test
