/*
 * Runs short message scripts through a real window and checks what they leave in the scene block,
 * the flags and the variables after a counted number of frames. The table tests hand each case to
 * one runner, which adds a page wait, opens the window, steps the frames, checks, and then clears
 * the shared state for the next case. The remaining tests step the window by hand, because they
 * check in which frame its mode and command change. Every frame count depends on the script
 * already running during the frame spent in Open.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "MessageWindowFixture.h"
#include "scene/ScriptTables.h"
#include "sound/SoundBuffer.h"
#include "sound/SoundBufferTable.h"

namespace msgwin_test {
namespace {

// One command (or a few) before a page wait, and the scene after a number of frames.
struct OpCase {
    const char* name;
    const char* source;
    // Counted from the frame in which the script runs, so 1 checks the scene straight after Open.
    int frames;
    std::function<void(const SceneBlock&)> check;
};

class NovelCommandsTest : public MessageWindowTest {
protected:
    void Run(const OpCase& c) {
        SCOPED_TRACE(c.name);
        std::string source = c.source;
        // The page wait keeps the window open while the frames pass. It also gives a label at the
        // very end of a source, such as "no:", an instruction to stand on.
        source += "\n        result 2\n        .word 0\n";
        Open(source);
        // Open has already spent the first frame.
        Frames(c.frames - 1);
        c.check(CurrentAVGVCPManager().Scene());
        // The next case opens the same file names again, so this one's tasks, loaded files and
        // scene state have to go first.
        DeleteAllTasks();
        ReleaseNovelFileMgrInfos();
        ResetSceneStates();
        BindSavedSets();
    }
};

// Alpha 255 in fixed point with 16 fraction bits: 255 << 16.
constexpr std::int32_t kOpaque = 0xFF0000;

TEST_F(NovelCommandsTest, BackgroundFadesAndCrossFadesEndExactly) {
    const OpCase cases[] = {
        {"fade in", "fadebg 255, 4", 4,
         [](const SceneBlock& s) {
             // The first step falls in the command's own frame. With 4 frames a step is 16711680 /
             // 4 = 4177920, so frame 3 stands at 12533760 and frame 4 at the full value.
             EXPECT_EQ(s.backgroundAlpha, kOpaque);
             EXPECT_EQ(s.backgroundFramesLeft, 0);
         }},
        {"fade under way", "fadebg 255, 4", 3,
         [](const SceneBlock& s) { EXPECT_EQ(s.backgroundAlpha, 3 * (kOpaque / 4)); }},
        {"fade of 0 frames", "fadebg 100, 0", 1,
         [](const SceneBlock& s) { EXPECT_EQ(s.backgroundAlpha, 100 << 16); }},
        {"fade of -3 frames", "bgalpha 200\n fadebg 10, -3", 1,
         [](const SceneBlock& s) {
             // A negative count acts like 0: the value jumps from 200 to 10 in the command's
             // frame, and no step is left to move it further.
             EXPECT_EQ(s.backgroundAlpha, 10 << 16);
             EXPECT_EQ(s.backgroundStep, 0);
         }},
        {"cross-fade", "bgalpha 255\n crossfadebg 1, 3", 3,
         [](const SceneBlock& s) {
             EXPECT_EQ(s.backgroundId, 1);
             // At the end the next background becomes the current one and its own slot goes back
             // to -1, for none. One frame earlier, as the case below shows, the ids are still 0
             // and 1.
             EXPECT_EQ(s.backgroundNextId, -1);
             EXPECT_EQ(s.backgroundAlpha, kOpaque);
         }},
        {"cross-fade under way", "bgalpha 255\n crossfadebg 1, 3", 2,
         [](const SceneBlock& s) {
             EXPECT_EQ(s.backgroundId, 0);
             EXPECT_EQ(s.backgroundNextId, 1);
         }},
        {"cross-fade of 0 frames", "crossfadeother 0", 1,
         [](const SceneBlock& s) {
             // The command names no picture: from background 0 it goes to 1, and it ends opaque
             // although the script sets no alpha.
             EXPECT_EQ(s.backgroundId, 1);
             EXPECT_EQ(s.backgroundAlpha, kOpaque);
         }},
        {"show and hide", "showbg 3\n hidebg", 1,
         [](const SceneBlock& s) {
             EXPECT_EQ(s.backgroundId, -1);
             EXPECT_EQ(s.backgroundNextId, -1);
         }},
    };
    for (const OpCase& c : cases) {
        Run(c);
    }
}

TEST_F(NovelCommandsTest, TintsAndShakesEndExactly) {
    const OpCase cases[] = {
        {"tint fade", "tint 0, 0\n fadetint 0, 200, 3", 3,
         [](const SceneBlock& s) {
             // 200 << 16 is 13107200, which 3 does not divide: three whole steps of 4369066 would
             // end 2 short. The last frame therefore has to land on the target itself.
             EXPECT_EQ(s.tintValue[0], 200 << 16);
             EXPECT_EQ(s.tintFramesLeft[0], 0);
         }},
        {"tint fade of 0 frames", "fadetint 1, 50, 0", 1,
         [](const SceneBlock& s) { EXPECT_EQ(s.tintValue[1], 50 << 16); }},
        {"tint colour", "tintcolour 1, 0x1FF, 2, 3\n tintcolour 2, 9, 9, 9", 1,
         [](const SceneBlock& s) {
             // Only the low byte of a colour operand is kept, so 0x1FF becomes 0xFF. The 9s meant
             // for tint 2 must not show up in tint 1.
             EXPECT_EQ(s.tintRed[1], 0xFF);
             EXPECT_EQ(s.tintGreen[1], 2);
             EXPECT_EQ(s.tintBlue[1], 3);
         }},
        {"shake under way", "shake 4, 10, 6, 30", 2,
         [](const SceneBlock& s) {
             EXPECT_EQ(s.shakeFramesLeft, 2);
             // The sum of squares is 0 only when both offsets are, so a shake along a single axis
             // passes too.
             EXPECT_NE(s.shakeX * s.shakeX + s.shakeY * s.shakeY, 0.0f);
         }},
        {"shake ended", "shake 4, 10, 6, 30", 4,
         [](const SceneBlock& s) {
             EXPECT_EQ(s.shakeFramesLeft, 0);
             EXPECT_EQ(s.shakeX, 0.0f);
             EXPECT_EQ(s.shakeY, 0.0f);
         }},
        {"shake of 0 frames", "shake 0, 10, 6, 30", 2,
         [](const SceneBlock& s) { EXPECT_EQ(s.shakeX, 0.0f); }},
        // The offsets are unsigned words.
        {"offset", "shakeoffset 3, -1", 1,
         [](const SceneBlock& s) {
             EXPECT_EQ(s.shakeX, 3.0f);
             // The operand -1 is read as 4294967295, which a float cannot hold exactly; it rounds
             // to 2^32.
             EXPECT_EQ(s.shakeY, 4294967296.0f);
         }},
    };
    for (const OpCase& c : cases) {
        Run(c);
    }
}

TEST_F(NovelCommandsTest, MasksFlagsAndVariables) {
    BindVariableName(4, "Slot", 0);
    // The read-jump case below needs this flag, so it has to outlast the clearing after each
    // earlier case.
    SetReadFlag(6, 1);
    // Where the clamp's lower bound 30 lies above its upper bound 20, the upper one wins: the
    // result is 20, not 30.
    const OpCase cases[] = {
        {"masks",
         "allowaction 2\n allowaction 7\n forbidaction 2\n allowaction 40\n skipblock 1\n"
         "passage 9\n rightclickon\n auxtext \"a\"",
         1,
         [](const SceneBlock& s) {
             // Action 2 is allowed and then forbidden again, which leaves bit 7. Action 40 lies
             // beyond the 32 bits and must add nothing; wrapped around, it would set bit 8.
             EXPECT_EQ(s.actionMask, 1 << 7);
             EXPECT_EQ(s.skipBlock, 1);
             EXPECT_EQ(s.passage, 9);
             EXPECT_EQ(s.rightClickEnabled, 1);
         }},
        {"clamp", "pushrandom 50, 1\n clamptop 0, 20\n popvar 4", 1,
         [](const SceneBlock&) { EXPECT_EQ(GetVariable(4, -1), 20); }},
        {"clamp with lo above hi", "pushrandom 5, 1\n clamptop 30, 20\n popvar 4", 1,
         [](const SceneBlock&) { EXPECT_EQ(GetVariable(4, -1), 20); }},
        {"unbound variables", "pushvar 99\n popvar 4\n pushrandom 7, 1\n popvar 98", 1,
         [](const SceneBlock&) {
             // Reading an unbound variable pushes 0, which the pop stores in variable 4. Popping
             // into unbound 98 drops the value and creates no variable.
             EXPECT_EQ(GetVariable(4, -1), 0);
             EXPECT_EQ(VarPtr(kVariableSetting, 98), nullptr);
         }},
        {"read jumps", "jread 6, yes\n setread 1\n yes: jnotread 6, no\n setcg 3\n no:", 1,
         [](const SceneBlock&) {
             // Flag 6 is read, so the first jump skips setread 1, while the second does not jump
             // and setcg 3 runs.
             EXPECT_EQ(IsRead(1), 0);
             EXPECT_EQ(IsCgShown(3), 1);
         }},
        {"choices", "beginchoices\n textchoice \"a\", 40\n region 7, 44\n choicepos 5, 6", 1,
         [](const SceneBlock& s) {
             EXPECT_EQ(s.choiceX, 5);
             // Text choices and regions count in one list; the region is found by its key 7 and
             // gives its target 44.
             EXPECT_EQ(CurrentAVGVCPManager().ChoiceCount(), 2);
             EXPECT_EQ(CurrentAVGVCPManager().FindChoiceByKey(0, 7), 44);
         }},
        // Words the window does not know take no operand.
        {"unknown words", ".word 109\n .word 116\n .word 130\n setread 2", 1,
         [](const SceneBlock&) { EXPECT_EQ(IsRead(2), 1); }},
    };
    for (const OpCase& c : cases) {
        Run(c);
    }
}

TEST_F(NovelCommandsTest, APageWithoutAVoiceStopsTheLastOneAndTheWaitFramesCountDown) {
    WriteVoice("v_001.wav", 500);
    Open(R"(
        voicefolder "v"
        waitframes 3
        result 3
        .word 0
        speaker "s"
        page "p", "n"
        result 7
        .word 0
)");
    EXPECT_EQ(Window()->Mode(), kModeRunning);
    // Started by the test and not by the script, so that a voice is sounding when the page without
    // one arrives.
    Window()->PlayVoice(1);
    SoundBuffer* voice = GetSoundBuffer(SoundManager::Instance()->VoiceHandle());
    ASSERT_NE(voice, nullptr);
    // The frames count from the command's own frame.
    Frames(2);
    EXPECT_EQ(Window()->Mode(), kModeTimedWait);
    EXPECT_NE(Window()->GetCommand(), kStepRun);
    Frame();
    // The third frame uses up the count but only sets the command; the script runs on in the frame
    // after it.
    EXPECT_EQ(Window()->GetCommand(), kStepRun);
    // The voice must still be playing here, or the stop checked below would not be the page's
    // doing.
    ASSERT_EQ(Window()->VoicePlaying(), 1);
    ASSERT_EQ(voice->IsPlaying(), 1);
    Frame();
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 1);
    EXPECT_EQ(Window()->VoicePlaying(), 0);
    EXPECT_EQ(voice->IsPlaying(), 0);
}

// A count of 0 or below must not wait for ever; the lowest one does not wrap to the highest.
TEST_F(NovelCommandsTest, AWaitOfNoFramesEndsAtOnce) {
    for (const int frames : {0, -5, INT_MIN}) {
        SCOPED_TRACE(frames);
        Open("waitframes " + std::to_string(frames) +
             "\n result 3\n .word 0\n setread 4\n result 2\n .word 0\n");
        Frames(3);
        EXPECT_EQ(IsRead(4), 1);
        // Cleared so that the next count can pass only through its own script.
        SetReadFlag(4, 0);
        DeleteAllTasks();
        ReleaseNovelFileMgrInfos();
        BindSavedSets();
    }
}

// A step that runs no instruction leaves no wait code: the last one is not repeated.
TEST_F(NovelCommandsTest, AStepWithoutAnInstructionLeavesNoWaitCode) {
    Open(R"(
        waitframes 1
        result 3
        .word 0
        .word 0
        result 2
        .word 0
)");
    // The first frame uses up the wait of one frame, and the second runs the step that holds
    // nothing but its end word.
    Frames(2);
    EXPECT_EQ(Window()->Mode(), kModeRunning);
    Frames(2);
    EXPECT_EQ(Window()->Mode(), kModePageWait);
}

TEST_F(NovelCommandsTest, AnEmptyFileStackClosesTheWindow) {
    // Taken before the window opens, so the checks hold whatever else listens to the mouse.
    const int listeners = MouseListenerCount();
    Open("returnfile\n");
    EXPECT_EQ(MouseListenerCount(), listeners + 1);
    // The closed window leaves the mouse at once, and the task tree deletes it a frame later.
    Frame();
    EXPECT_EQ(MouseListenerCount(), listeners);
    Frame();
    EXPECT_EQ(MessageWindow::Current(), nullptr);
}

}  // namespace
}  // namespace msgwin_test
