// What each button action does to a window typing in auto mode, one page back in the
// backlog: the command it sets, the play mode it requests, the text it shows, the page, the
// script to call, what it tells the children, the voice it plays, and whether the next typing
// frame finishes the page or the next auto-wait frame runs the script on. Types 26 and 27 take
// the hovered choice and region: ChoicesTest and ChoiceTakingTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageProbe.h"
#include "MessageWindowFixture.h"
#include "support/SjisLiteral.h"

namespace msgwin_test {
namespace {

// Two pages, a page wait, then a third page typed; the voices last 100, 200 and 300 ms.
constexpr const char* kScript = R"(
        voicefolder "v"
        allowedactions 3
        passage 5
        auxtext "aux.bin"
        voicepage "一", "甲", 1
        voicepage "二", "乙", 2
        result 2
        .word 0
        voicepage "三四五", "丙", 3
        result 7
        .word 0
        result 2
        .word 0
)";

struct Observed {
    int command = 0;
    int requested = 2;
    std::string shown = "三"_sjis;
    int page = 1;
    std::string aux = "named.bin";
    std::vector<int> codes;  // message 10 to the children
    int voice = 0;           // the length of the voice started
    int mode = kModeTyping;
    bool finishes = false;
    bool advances = false;
};

class ButtonActionTypesTest : public MessageWindowTest {
protected:
    void SetUp() override {
        MessageWindowTest::SetUp();
        for (int n = 1; n <= 3; ++n) {
            WriteVoice("v_00" + std::to_string(n) + ".wav", 100 * n);
        }
        AddMessageSpeed(0);
        AddMessageSpeed(100);
        SetSetting("AutoMsgSpeed", 1);
    }

    // Auto from the page wait: the third page types at the auto speed; then one page back.
    MessageProbe* Start(int allowed) {
        Open(kScript);
        Frame();
        EXPECT_EQ(Window()->Mode(), kModePageWait);
        Window()->SetPendingAction(kActionAutoButton);
        for (int i = 0; i < 30 && Window()->Mode() != kModeTyping; ++i) {
            Frame();
        }
        EXPECT_EQ(Window()->Mode(), kModeTyping);
        EXPECT_EQ(Window()->RequestedPlayMode(), 2);
        EXPECT_EQ(Window()->PageIndex(), 2);
        Window()->DoButtonAction(kButtonBacklogPrev);
        Window()->SetVoicePlaying(0);
        Window()->SetAuxText("named.bin");
        Window()->SetAllowedActions(allowed);
        auto* probe = new MessageProbe(Window());
        probe->Attach();
        return probe;
    }

    Observed Observe(const MessageProbe& probe) {
        MessageWindow* window = Window();
        Observed o;
        o.command = window->GetCommand();
        o.requested = window->RequestedPlayMode();
        o.shown = window->ShownText();
        o.page = window->PageIndex();
        o.aux = window->AuxText();
        o.codes = probe.Firsts(kTaskMessageWindowControl);
        o.voice = window->VoicePlaying() == 1 ? SoundManager::Instance()->GetVoiceLength() : 0;
        o.mode = window->Mode();
        o.finishes = Probe(kStepTyping) == kStepWaitInput;
        o.advances = Probe(kStepAutoFrames) == kStepRun;
        return o;
    }

    // The command that one frame of the state sets, with the frame counter far from 0.
    int Probe(std::uint8_t state) {
        Window()->SetCommand(0);
        Window()->SetState(state);
        Window()->FrameCounter() = 1000;
        Frame();
        return Window()->GetCommand();
    }
};

TEST_F(ButtonActionTypesTest, EachTypeDoesItsOwnPart) {
    struct Row {
        int type;
        Observed expected;
        int allowed = 3;
        int before = -1;  // an action taken first
    };
    const std::string second = "二\n"_sjis;
    const std::string third = "三四五\n"_sjis;
    auto with = [](auto change) {
        Observed o;
        change(o);
        return o;
    };
    const Row rows[] = {
        {kButtonContinue, with([](Observed& o) { o.command = kStepRun; })},
        {kButtonCallAuxScript, with([](Observed& o) {
             o.command = kStepCallScript;
             o.aux = "aux.bin";
         })},
        {kButtonSuspend, with([](Observed& o) {
             o.command = kStepSuspend;
             o.codes = {4};
         })},
        {kButtonStartSkip, with([](Observed& o) {
             o.command = kStepSkipPage;
             o.requested = 1;
         })},
        {kButtonStartAuto, with([](Observed& o) { o.command = kStepAutoVoice; })},
        {kButtonBacklogPrev, with([](Observed& o) { o.page = 0; })},
        {kButtonBacklogNext, with([&](Observed& o) {
             o.page = 2;
             o.shown = third;
         })},
        {kButtonReplayVoice, with([](Observed& o) { o.voice = 200; })},
        {kButtonAdvance, with([](Observed& o) { o.command = kStepRun; })},
        {kButtonCallScript, with([](Observed& o) { o.command = kStepCallScript; })},
        {kButtonEndAutoSkip, with([](Observed& o) {
             o.requested = 0;
             o.advances = true;
         })},
        {kButtonEndAutoSkipCallAux, with([](Observed& o) {
             o.requested = 0;
             o.advances = true;
             o.command = kStepCallScript;
             o.aux = "aux.bin";
         })},
        {kButtonEndAutoSkipSuspend, with([](Observed& o) {
             o.requested = 0;
             o.advances = true;
             o.command = kStepSuspend;
             o.codes = {4};
         })},
        {kButtonEndAutoSkipContinue, with([](Observed& o) {
             o.requested = 0;
             o.advances = true;
             o.command = kStepRun;
         })},
        {kButtonShowPage, with([&](Observed& o) {
             o.requested = 0;
             o.shown = second;
             o.finishes = true;
         })},
        {kButtonShowPageCallAux, with([&](Observed& o) {
             o.requested = 0;
             o.shown = second;
             o.finishes = true;
             o.command = kStepCallScript;
             o.aux = "aux.bin";
         })},
        {kButtonShowPageSuspend, with([&](Observed& o) {
             o.requested = 0;
             o.shown = second;
             o.finishes = true;
             o.command = kStepSuspend;
             o.codes = {4};
         })},
        {kButtonShowPageStartSkip, with([&](Observed& o) {
             o.shown = second;
             o.command = kStepSkipPage;
             o.requested = 1;
         })},
        {kButtonShowPageStartAuto, with([&](Observed& o) {
             o.shown = second;
             o.command = kStepAutoVoice;
         })},
        {kButtonShowPageBacklogPrev, with([&](Observed& o) {
             o.requested = 0;
             o.shown = second;
             o.finishes = true;
             o.page = 0;
         })},
        {kButtonShowPageBacklogNext, with([&](Observed& o) {
             o.requested = 0;
             o.shown = third;
             o.finishes = true;
             o.page = 2;
         })},
        {kButtonShowPageReplayVoice, with([&](Observed& o) {
             o.requested = 0;
             o.shown = second;
             o.finishes = true;
             o.voice = 200;
         })},
        {kButtonShowPageContinue, with([&](Observed& o) {
             o.requested = 0;
             o.shown = second;
             o.finishes = true;
             o.command = kStepRun;
         })},
        // Finished too, so that the page is not typed again once the call returns.
        {kButtonShowPageCallScript, with([&](Observed& o) {
             o.requested = 0;
             o.shown = second;
             o.finishes = true;
             o.command = kStepCallScript;
         })},
        {kButtonContinueIfAllowed, with([](Observed& o) { o.command = kStepRun; }), 3},
        {kButtonContinueIfAllowed, with([](Observed&) {}), 2},
        // A start drops the advance that an end of auto or skip asked for.
        {kButtonStartSkip, with([](Observed& o) {
             o.command = kStepSkipPage;
             o.requested = 1;
         }),
         3, kButtonEndAutoSkip},
        {kButtonStartAuto, with([](Observed& o) { o.command = kStepAutoVoice; }), 3,
         kButtonEndAutoSkip},
        {kButtonClearAutoSkip, with([](Observed& o) { o.requested = 0; })},
        {-1, Observed{}},
        {kButtonActionCount, Observed{}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "type " << row.type << ", allowed " << row.allowed
                                        << ", after " << row.before);
        MessageProbe* probe = Start(row.allowed);
        if (row.before != -1) {
            Window()->DoButtonAction(row.before);
        }
        Window()->DoButtonAction(row.type);
        const Observed o = Observe(*probe);
        const Observed& e = row.expected;
        EXPECT_EQ(o.command, e.command);
        EXPECT_EQ(o.requested, e.requested);
        EXPECT_EQ(o.shown, e.shown);
        EXPECT_EQ(o.page, e.page);
        EXPECT_EQ(o.aux, e.aux);
        EXPECT_EQ(o.codes, e.codes);
        EXPECT_EQ(o.voice, e.voice);
        EXPECT_EQ(o.mode, e.mode);
        EXPECT_EQ(o.finishes, e.finishes);
        EXPECT_EQ(o.advances, e.advances);
        DeleteAllTasks();
        ReleaseNovelFileMgrInfos();
        ResetSceneStates();
        BindSavedSets();
    }
}

// Resume gives the suspended window back its command, state and mode and shows the children.
TEST_F(ButtonActionTypesTest, ResumeRestoresWhatTheSuspendKept) {
    MessageProbe* probe = Start(3);
    Window()->DoButtonAction(kButtonSuspend);
    Frame();
    ASSERT_EQ(Window()->Mode(), kModeSuspended);
    Window()->DoButtonAction(kButtonResume);
    EXPECT_EQ(Window()->Mode(), kModeTyping);
    EXPECT_EQ(Window()->GetState(), kStepTyping);
    EXPECT_EQ(Window()->GetCommand(), 0);
    EXPECT_EQ(probe->Firsts(kTaskMessageWindowControl), (std::vector<int>{4, 5}));
}

}  // namespace
}  // namespace msgwin_test
