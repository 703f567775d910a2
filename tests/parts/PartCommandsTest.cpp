// Parts made and commanded by assembled scene scripts: a click jumps the script to the label
// its record names; records that do not hold their type's words make nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "parts/ButtonPart.h"
#include "parts/PartsFixture.h"

namespace parts_test {
namespace {

using PartCommandsTest = PartsFixture;

// Waits for a click; the button's label counts the clicks in r1 and waits again.
constexpr char kClickCounter[] = R"(
        mov r1, 0
        part 4, 100, 50, button
    wait:
        result 4
        .word 0
    clicked:
        add r1, 1
        jmp wait
    button:
        .word 0, 10, 4, 40, 20,   0, 1, 2, clicked
)";

// Follows one click from the mouse to the script's register. The record gives type 0, priority 10,
// texture slot 4, the size 40 x 20, three cuts and the label to jump to.
TEST_F(PartCommandsTest, AClickNotifiesTheScriptWhichJumpsToTheButtonsLabel) {
    ScriptTask& task = Start(kClickCounter);
    Frames(2);
    ASSERT_EQ(Parts().size(), 1u);
    MenuPart& button = *Parts().front();
    EXPECT_EQ(button.Id(), 4);
    EXPECT_EQ(button.Priority(), 10);
    EXPECT_EQ(button.TextureSlot(), kSlot);
    EXPECT_EQ(button.Rect().w, 40);
    // Hovering alone must not count, so r1 is still 0 before the button goes down.
    MoveTo(120, 60);
    EXPECT_EQ(task.Machine().GetRegisterMain(1), 0u);
    ClickAt(120, 60);
    // The click reaches the script in its frame; the script runs from the label in the next.
    EXPECT_EQ(task.GetCommand(), 2);
    Frame();
    EXPECT_EQ(task.Machine().GetRegisterMain(1), 1u);
    // Within that one frame the script has counted, jumped back to its wait and stopped at the
    // result again, which state 2 shows.
    EXPECT_EQ(task.GetState(), 2);
    // The same button must take a second click after the script has returned to its wait, so the
    // count reaches 2.
    Frames(10);
    ClickAt(120, 60);
    Frame();
    EXPECT_EQ(task.Machine().GetRegisterMain(1), 2u);
}

TEST_F(PartCommandsTest, AClickOutsideOrWhileTheScriptRunsJumpsNowhere) {
    ScriptTask& task = Start(kClickCounter);
    Frames(2);
    // One pixel left of the button, whose left edge is at x 100.
    ClickAt(99, 60);
    Frames(2);
    EXPECT_EQ(task.Machine().GetRegisterMain(1), 0u);
    // Stands in for a running script, which disables the parts as well. The click then lands on
    // the button's area but must not reach the label.
    task.BroadcastPartCommand(-1, kPartCommandDisable, 0, 0, 0, 0);
    ClickAt(120, 60);
    Frames(2);
    EXPECT_EQ(task.Machine().GetRegisterMain(1), 0u);
}

// Each command on parts 1 and 2 (two parts share id 2), run one frame at a time.
TEST_F(PartCommandsTest, ThePartCommandsReachTheirIds) {
    ScriptTask& task = Start(R"(
        part 1, 0, 0, image
        part 2, 0, 0, image
        part 2, 0, 0, image
        waitcount 1
        result 10
        .word 0
        hideparts 2
        result 10
        .word 0
        showparts -1
        result 10
        .word 0
        disableparts 1
        result 10
        .word 0
        enableparts 2
        result 10
        .word 0
        partoffset 2, 5, -6
        result 10
        .word 0
        closeparts 2
        result 5
        .word 0
    image:
        .word 3, 1, 4, 10, 10,   7
    )");
    struct Expect {
        int visible[3], enabled[3];
    };
    // Parts in the order 1, 2, 2; a command runs every second frame, after the script's run
    // has disabled every part.
    const Expect expects[] = {
        {{1, 1, 1}, {0, 0, 0}}, {{1, 0, 0}, {0, 0, 0}}, {{1, 1, 1}, {1, 1, 1}},
        {{1, 1, 1}, {0, 0, 0}}, {{1, 1, 1}, {0, 1, 1}},
    };
    // Row by row these are the states after the parts are made and after hideparts, showparts,
    // disableparts and enableparts. showparts leaves the parts enabled as well as shown, unlike
    // kPartCommandShow sent to a part, which keeps the enabled flag as it was.
    for (const Expect& expect : expects) {
        Frame();
        std::vector<MenuPart*> parts = Parts();
        ASSERT_EQ(parts.size(), 3u);
        // Parts() returns the newest first, so sorting by id brings the parts into the order 1, 2,
        // 2 of the table. The two with id 2 always expect the same, so their own order does not
        // matter.
        std::stable_sort(parts.begin(), parts.end(),
                         [](MenuPart* a, MenuPart* b) { return a->Id() < b->Id(); });
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(parts[i]->IsShown(), expect.visible[i]) << i;
            EXPECT_EQ(parts[i]->IsEnabled(), expect.enabled[i]) << i;
        }
        Frame();
    }
    Frame();
    int moved = 0;
    for (const Sprite& sprite : Sprites()) {
        // The parts were made at (0, 0), so a sprite at (5, -6) has taken the offset. Both parts
        // with id 2 must move and part 1 must not.
        moved += sprite.x == 5.0f && sprite.y == -6.0f ? 1 : 0;
    }
    EXPECT_EQ(moved, 2);
    // Time for closeparts 2 to remove both parts of that id, leaving part 1 and a script stopped
    // at its last result.
    Frames(2);
    const std::vector<MenuPart*> left = Parts();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front()->Id(), 1);
    EXPECT_EQ(task.GetState(), 2);
}

// The script pushes id, x, y and record, and partpop takes them in reverse.
TEST_F(PartCommandsTest, PartPopTakesTheRecordYXAndIdFromTheStack) {
    ScriptTask& task = Start(R"(
        push 5
        push 100
        push 200
        push image
        partpop
        push 9
        result 5
        .word 0
    image:
        .word 3, 1, 4, 10, 10,   7
    )");
    Frame();
    ASSERT_EQ(Parts().size(), 1u);
    MenuPart& part = *Parts().front();
    EXPECT_EQ(part.Id(), 5);
    EXPECT_EQ(part.Rect().x, 100);
    EXPECT_EQ(part.Rect().y, 200);
    // The 9 was pushed after partpop. With it gone the stack must give 0; if partpop had taken
    // fewer than four values, a leftover such as the id 5 would appear here.
    EXPECT_EQ(task.Machine().Pop(task.Machine().Main()), 9u);
    EXPECT_EQ(task.Machine().Pop(task.Machine().Main()), 0u);
}

TEST_F(PartCommandsTest, RecordsThatDoNotHoldTheirWordsMakeNothing) {
    struct Case {
        const char* name;
        std::string record;  // the words at the label "record", the last of the code
        bool made;
    };
    // Five header words come first, then those of the type. A button needs 4 more, a switch n
    // cuts, a number ten cuts, and an option list 7 words for each option, so n = 2 with 7 words
    // is short. Counts such as -1, 0x7FFFFFFF or 5000 are refused as well; the last has all its
    // words.
    const Case cases[] = {
        {"button", ".word 0, 1, 4, 10, 10, 0, 1, 2, 3", true},
        {"button one word short", ".word 0, 1, 4, 10, 10, 0, 1, 2", false},
        {"header only", ".word 3, 1, 4, 10", false},
        {"type 10", ".word 10, 1, 4, 10, 10, 0, 0, 0, 0, 0, 0", false},
        {"type -1", ".word -1, 1, 4, 10, 10, 0, 0, 0, 0, 0, 0", false},
        {"switch with its 2 cuts", ".word 1, 1, 4, 10, 10, 1, 0, 2, 5, 6", true},
        {"switch 3 cuts short", ".word 1, 1, 4, 10, 10, 1, 0, 3, 5, 6", false},
        {"switch n -1", ".word 1, 1, 4, 10, 10, 1, 0, -1, 5, 6", false},
        {"switch n huge", ".word 1, 1, 4, 10, 10, 1, 0, 0x7FFFFFFF, 5, 6", false},
        {"number", ".word 2, 1, 4, 10, 10, 1, 0, 3, 8, 0,1,2,3,4,5,6,7,8,9", true},
        {"number a cut short", ".word 2, 1, 4, 10, 10, 1, 0, 3, 8, 0,1,2,3,4,5,6,7,8", false},
        {"icon row", ".word 4, 1, 4, 10, 10, 1, 0, 5, 1, 2, 8, 8, 10, 0", true},
        {"icon row max too big", ".word 4, 1, 4, 10, 10, 1, 0, 5000, 1, 2, 8, 8, 10, 0", false},
        {"gauge short", ".word 5, 1, 4, 10, 10, 1, 0, 100, 1, 2", false},
        {"option list of 1", ".word 9, 1, 4, 10, 10, 1, 0, 1, 0, 1, 2, 3, 8, 8, 0, 10", true},
        {"option list 2 short", ".word 9, 1, 4, 10, 10, 1, 0, 2, 0, 1, 2, 3, 8, 8, 0, 10", false},
        {"option list -3", ".word 9, 1, 4, 10, 10, 1, 0, -3, 0", false},
        {"tagged image", ".word 7, 1, 4, 10, 10, 99, 3", true},
        {"animated button short", ".word 8, 1, 4, 10, 10, 0, 0, 0", false},
    };
    for (const Case& c : cases) {
        // The record must stay the last thing in the code: a word missing from it then lies past
        // the end, where a following line would otherwise supply it.
        Start("part 1, 0, 0, record\nresult 5\n.word 0\nrecord:\n" + c.record + "\n");
        Frame();
        EXPECT_EQ(Parts().size(), c.made ? 1u : 0u) << c.name;
        DeleteAllTasks();
    }
}

TEST_F(PartCommandsTest, ARecordAddressOutsideTheCodeMakesNothing) {
    // One address far past this short code, one before its start, and a label at the very end,
    // where not a single header word follows.
    for (const char* address : {"0x10000", "-4", "end"}) {
        Start(std::string("part 1, 0, 0, ") + address + "\nresult 5\n.word 0\nend:\n");
        Frame();
        EXPECT_TRUE(Parts().empty()) << address;
        DeleteAllTasks();
    }
}

TEST_F(PartCommandsTest, WithoutTheFactoryTheCommandsReadTheirOperandsAndMakeNothing) {
    // Empty hooks replace the factory that SetUp installed.
    SetPartFactoryHooks({});
    ScriptTask& task = Start(R"(
        part 1, 0, 0, image
        mov r2, 3
        result 5
        .word 0
    image:
        .word 3, 1, 4, 10, 10,   7
    )");
    Frame();
    EXPECT_TRUE(Parts().empty());
    // r2 gets its 3 only if the part command stepped over all of its operands, so that the script
    // goes on at the mov.
    EXPECT_EQ(task.Machine().GetRegisterMain(2), 3u);
}

}  // namespace
}  // namespace parts_test
