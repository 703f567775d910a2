// The animated button's programs, run once a frame: cuts, alphas and their steps, waits,
// loops, jumps and results; the hover and press programs; programs that run off the code or
// never yield.
#include "parts/AnimButtonPart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parts/PartsFixture.h"

namespace parts_test {
namespace {

// Cut 1, then a wait that outlasts every test.
constexpr char kHold[] = ".word 0, 1, 1, 0x7FFFFFFF, 3\n";
constexpr char kPressed[] = ".word 0, 2, 1, 3, 3, 4, 1, 3\n";

class AnimButtonPartTest : public PartsFixture {
protected:
    // A button at (100, 50), 40 x 20, with the three programs (assembler lines, labels
    // allowed); the first frame makes it and runs program 0 once.
    AnimButtonPart& Make(const std::string& normal, const std::string& hovered = kHold,
                         const std::string& pressed = kPressed) {
        task_ = &Start(WaitingScript(
            "part 1, 100, 50, record",
            "record:\n.word 8, 10, 4, 40, 20, normal, hovered, pressed, picked\nnormal:\n" +
                normal + "hovered:\n" + hovered + "pressed:\n" + pressed));
        Frame();
        EXPECT_EQ(Parts().size(), 1u);
        auto* part = dynamic_cast<AnimButtonPart*>(Parts().front());
        EXPECT_NE(part, nullptr);
        return *part;
    }

    // The cut after each of count further frames.
    std::vector<int> CutsOver(AnimButtonPart& part, int count) {
        std::vector<int> cuts;
        for (int i = 0; i < count; ++i) {
            Frame();
            cuts.push_back(part.Cut());
        }
        return cuts;
    }

    ScriptTask* task_ = nullptr;
};

using Ints = std::vector<int>;

TEST_F(AnimButtonPartTest, AStartLeavesTheCutDrawnAtAlphaZeroUntilTheProgramSetsIt) {
    AnimButtonPart& faint = Make(".word 0, 5, 3\n");
    EXPECT_EQ(faint.Cut(), 5);
    EXPECT_EQ(faint.Alpha(), 0xFF);
    Frame();
    ASSERT_EQ(Sprites().size(), 1u);
    EXPECT_EQ(Sprites()[0].alpha, 0);
    DeleteAllTasks();

    AnimButtonPart& opaque = Make(".word 7, 0xFF0000, 0, 6, 3\n.word 2, normal\n");
    EXPECT_EQ(opaque.Cut(), 6);
    EXPECT_EQ(opaque.Alpha(), 0xFF0000);
    Frame();
    ASSERT_EQ(Sprites().size(), 1u);
    EXPECT_EQ(Sprites()[0].cut, 6);
    EXPECT_EQ(Sprites()[0].alpha, 255);
}

TEST_F(AnimButtonPartTest, TheAlphaStepsEveryRunWaitingOrNotAndClampsWithTheStepStopped) {
    AnimButtonPart& part = Make(".word 7, 0, 8, 0x100000\nhold:\n.word 3, 2, hold\n");
    for (int run = 2; run <= 15; ++run) {
        Frame();
    }
    EXPECT_EQ(part.Alpha(), 15 * 0x100000);
    EXPECT_EQ(part.AlphaStep(), 0x100000);
    Frame();
    EXPECT_EQ(part.Alpha(), 0xFF0000);
    EXPECT_EQ(part.AlphaStep(), 0);
    DeleteAllTasks();

    AnimButtonPart& waiting = Make(".word 7, 0x20000, 8, -0x10000, 1, 10, 3\n");
    EXPECT_EQ(waiting.Alpha(), 0x10000);
    Frame();
    EXPECT_EQ(waiting.Alpha(), 0);
    Frame();
    EXPECT_EQ(waiting.Alpha(), 0);
    EXPECT_EQ(waiting.AlphaStep(), 0);
}

TEST_F(AnimButtonPartTest, AWaitResumesTheProgramInTheNthFrame) {
    AnimButtonPart& part = Make(".word 0, 1, 1, 5, 3, 0, 9, 3\n.word 2, normal\n");
    EXPECT_EQ(CutsOver(part, 6), (Ints{1, 1, 1, 1, 9, 1}));
}

TEST_F(AnimButtonPartTest, ALoopShowsTwoCutsByTurnsThreeTimesThenGivesOne) {
    const char* loop = ".word 5, 3, 0, 20, 1, 2, 3, 0, 21, 1, 2, 3, 6, 4, 1, 3\n";
    AnimButtonPart& part = Make(std::string(kHold), kHold, loop);
    part.SetCommand(3);  // the press, as after a click: program 2 runs in state 3
    Frame();
    std::vector<int> cuts = {part.Cut()};
    for (int frame = 2; frame <= 12; ++frame) {
        Frame();
        cuts.push_back(part.Cut());
        EXPECT_EQ(part.GetState(), 3) << frame;
        EXPECT_EQ(part.GetCommand(), 0) << frame;
    }
    EXPECT_EQ(cuts, (Ints{20, 20, 21, 21, 20, 20, 21, 21, 20, 20, 21, 21}));
    Frame();  // the 13th run gives 1: the press ends
    EXPECT_EQ(part.GetCommand(), 2);
    Frame();
    EXPECT_EQ(part.GetState(), 2);
    EXPECT_EQ(part.AnimationState(), 0);
    EXPECT_EQ(part.Cut(), 1);
}

TEST_F(AnimButtonPartTest, UnknownOpcodesAreOneWordEach) {
    AnimButtonPart& part = Make(".word 9, -1, 0x7FFFFFFF, 0, 7, 3\n");
    EXPECT_EQ(part.Cut(), 7);
}

TEST_F(AnimButtonPartTest, HoverClickAndPressRunTheirPrograms) {
    AnimButtonPart& part =
        Make(kHold, ".word 0, 11, 1, 0x7FFFFFFF, 3\n", ".word 0, 12, 1, 2, 3, 4, 1, 3\n");
    Frame();  // the script waits for a click now
    MoveTo(120, 60);
    EXPECT_EQ(part.AnimationState(), 1);
    EXPECT_EQ(part.Cut(), 11);
    ClickAt(120, 60);
    EXPECT_EQ(part.GetCommand(), 3);  // notified in the click's frame
    EXPECT_EQ(part.AnimationState(), 1);
    EXPECT_EQ(CutsOver(part, 3), (Ints{12, 12, 12}));
    EXPECT_EQ(part.AnimationState(), 2);
    EXPECT_EQ(part.GetCommand(), 2);  // the third run gave 1
    Frame();
    EXPECT_EQ(part.AnimationState(), 1);
    EXPECT_EQ(part.Cut(), 11);
    EXPECT_EQ(task_->Machine().GetRegisterMain(3), 1u);
    MoveTo(10, 10);
    EXPECT_EQ(part.AnimationState(), 0);
    EXPECT_EQ(part.Cut(), 1);
}

TEST_F(AnimButtonPartTest, APressThatNeverEndsKeepsTheButtonPressed) {
    AnimButtonPart& part = Make(kHold, kHold, ".word 0, 13\nhold:\n.word 3, 2, hold\n");
    part.SetCommand(3);
    Frames(50);
    EXPECT_EQ(part.GetState(), 3);
    EXPECT_EQ(part.Cut(), 13);
}

TEST_F(AnimButtonPartTest, AHiddenButtonRunsOnlyItsPressProgram) {
    AnimButtonPart& part = Make(".word 0, 1, 3, 0, 2, 3, 0, 3, 3\n");
    task_->BroadcastPartCommand(1, kPartCommandHide, 0, 0, 0, 0);
    Frames(3);
    EXPECT_EQ(part.Cut(), 1);
    EXPECT_TRUE(Sprites().empty());
    part.SetCommand(3);
    Frame();
    EXPECT_EQ(part.Cut(), 2);
}

// The code ends inside the program, or it jumps out of the code: the program stops there
// and later runs only step the alpha.
TEST_F(AnimButtonPartTest, AProgramThatRunsOffTheCodeStops) {
    const struct {
        const char* name;
        std::string program;
        int cut;
    } cases[] = {
        {"no yield at the end", ".word 0, 4, 0, 5", 5},
        {"an operand missing", ".word 0, 4, 0", 4},
        {"a jump past the end", ".word 0, 4, 2, 0x40000000, 0, 5, 3", 4},
    };
    for (const auto& c : cases) {
        // The pressed program stands last in the code.
        AnimButtonPart& last = Make(kHold, kHold, c.program + "\n");
        last.SetCommand(3);
        Frames(3);
        EXPECT_EQ(last.Cut(), c.cut) << c.name;
        EXPECT_EQ(last.GetState(), 3) << c.name;
        DeleteAllTasks();
    }
}

TEST_F(AnimButtonPartTest, AProgramThatNeverYieldsEndsEachRunAfterTheStepLimit) {
    // 10000 passes through opcode 6 take three runs of 4096 steps.
    static_assert(AnimButtonPart::kMaxRunSteps == 4096);
    AnimButtonPart& part = Make(".word 5, 10000, 6, 0, 9, 3\n");
    EXPECT_EQ(part.Cut(), -1);
    Frame();
    EXPECT_EQ(part.Cut(), -1);
    Frame();
    EXPECT_EQ(part.Cut(), 9);
}

}  // namespace
}  // namespace parts_test
