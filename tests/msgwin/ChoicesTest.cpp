/*
 * Drives choice menus from message scripts: each test opens a script, moves the cursor and clicks,
 * then reads the outcome from read flags. Every label a choice can jump to in the text menus sets
 * a flag of its own, so the flag tells which branch ran. The live item tasks in the task list show
 * how many choices are on offer and whether the menu has gone. Text, image, point and default
 * choices are covered, along with extreme layout steps and loop counts.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "MessageWindowFixture.h"
#include "msgwin/ChoiceItems.h"

namespace msgwin_test {
namespace {

using Event = platform::headless::InputEvent;

class ChoicesTest : public MessageWindowTest {
protected:
    // Collects the live tasks of one item type by walking the global task list. Tasks that are no
    // longer alive can still be in the list, so they are left out; otherwise a finished menu could
    // still seem to have items.
    template <class Item>
    static std::vector<Item*> Items() {
        std::vector<Item*> items;
        for (Task* task : GetTaskList()) {
            if (auto* item = dynamic_cast<Item*>(task); item && item->IsAlive()) {
                items.push_back(item);
            }
        }
        return items;
    }
    // The cursor moves in a frame of its own, so the item is already hovered when the button goes
    // down. The two frames afterwards give the choice time to jump and its label time to run.
    void ClickAt(int x, int y) {
        Frame({Event{Event::Type::Cursor, x, y}});
        Click(0);
        Frames(2);
    }
};

// Builds a menu of count text choices in which choice i jumps to take<i>, and that label sets read
// flag 10 + i. With a count of 2, flag 11 set and flag 10 clear means the second choice was taken.
// Each label ends with its own result 2, so one branch can't run on into the next.
std::string TextChoices(int count) {
    std::string source = "beginchoices\n";
    for (int i = 0; i < count; ++i) {
        source += "textchoice \"c" + std::to_string(i) + "\", take" + std::to_string(i) + "\n";
    }
    source += "result 4\n.word 0\n";
    for (int i = 0; i < count; ++i) {
        source += "take" + std::to_string(i) + ": setread " + std::to_string(10 + i) +
                  "\nresult 2\n.word 0\n";
    }
    return source;
}

TEST_F(ChoicesTest, AClickOnAHoveredTextChoiceJumpsToItsLabel) {
    Open(TextChoices(2));
    Frame();
    ASSERT_EQ(Window()->Mode(), kModeChoice);
    std::vector<TextChoiceItem*> items = Items<TextChoiceItem>();
    ASSERT_EQ(items.size(), 2u);
    Frame({Event{Event::Type::Cursor, 120, 150}});
    Frame();
    // The sum over both items catches a hover that selects neither of them as well as one that
    // selects both.
    int selected = 0;
    for (TextChoiceItem* item : items) {
        selected += item->Selected();
    }
    EXPECT_EQ(selected, 1);
    ClickAt(120, 150);
    EXPECT_EQ(IsRead(11), 1);
    EXPECT_EQ(IsRead(10), 0);
    EXPECT_TRUE(Items<TextChoiceItem>().empty());
}

TEST_F(ChoicesTest, AClickOutsideEveryItemWithoutADefaultLeavesTheMenuUp) {
    Open(TextChoices(2));
    Frame();
    ClickAt(500, 20);
    EXPECT_EQ(Window()->Mode(), kModeChoice);
    EXPECT_EQ(Items<TextChoiceItem>().size(), 2u);
}

// Eight planes make eight items; the ninth record has none.
TEST_F(ChoicesTest, AMenuHoldsEightChoicesAtTheMost) {
    Open(TextChoices(9));
    Frame();
    EXPECT_EQ(Items<TextChoiceItem>().size(), 8u);
}

// Steps and sizes from the scene script as large as they come wrap around instead of
// overflowing.
TEST_F(ChoicesTest, AMenuLaidOutWithTheLargestStepsStillTakesItsFirstItem) {
    *VarPtr(kVariableSystem, 39) = INT_MAX;
    *VarPtr(kVariableSystem, 45) = INT_MAX;
    *VarPtr(kVariableSystem, 24) = 1;
    *VarPtr(kVariableSystem, 26) = INT_MAX;
    Open(TextChoices(3));
    Frame();
    ASSERT_EQ(Items<TextChoiceItem>().size(), 3u);
    ClickAt(120, 110);
    EXPECT_EQ(IsRead(10), 1);
}

TEST_F(ChoicesTest, ASingleChoiceWithoutRecordsTakesTheDefaultAtOnce) {
    // No choice is declared between beginchoices and result 4, so there is nothing to click. Flag
    // 1 sits directly after the menu and would be set if the script simply ran on instead of
    // jumping to other.
    Open(
        "beginchoices\n singlechoice\n choicedefault other\n result 4\n .word 0\n"
        "setread 1\n other: setread 2\n result 2\n .word 0\n");
    Frame();
    EXPECT_EQ(IsRead(2), 1);
    EXPECT_EQ(IsRead(1), 0);
    EXPECT_TRUE(Items<TextChoiceItem>().empty());
}

TEST_F(ChoicesTest, APointChoiceOutsideTheMapTakesTheMissLabel) {
    // The code at hit runs on into miss, so flag 2 alone would prove nothing. Flag 1 staying clear
    // shows that the jump went straight to miss.
    Open(
        "beginpoint\n region 3, hit\n mapmiss miss\n result 5\n .word 0\n"
        "hit: setread 1\n miss: setread 2\n result 2\n .word 0\n");
    Frame();
    ASSERT_EQ(Window()->Mode(), kModePointChoice);
    ClickAt(50, 50);
    EXPECT_EQ(IsRead(1), 0);
    EXPECT_EQ(IsRead(2), 1);
}

// Only text choices need one of the eight planes: a menu of ten pictures offers all ten.
TEST_F(ChoicesTest, AMenuOfMoreThanEightImageChoicesOffersThemAll) {
    std::string source = "beginchoices\n";
    for (int i = 0; i < 10; ++i) {
        // Items are 50 wide and start 60 apart, which leaves a gap of 10, so a click can't fall on
        // two of them.
        const std::string x = std::to_string(10 + 60 * i);
        source += "imagechoice take" + std::to_string(i) + ", " + x +
                  ", 100, 50, 50, 0, 0, idle, idle, idle, idle\n";
    }
    source += "result 4\n.word 0\nidle: .word 0\n";
    for (int i = 0; i < 10; ++i) {
        source += "take" + std::to_string(i) + ": setread " + std::to_string(10 + i) +
                  "\nresult 2\n.word 0\n";
    }
    Open(source);
    Frame();
    EXPECT_EQ(Items<ImageChoiceItem>().size(), 10u);
    // The tenth item starts at x = 10 + 60 * 9 = 550, so its middle is (575, 125). Its label take9
    // sets flag 19.
    ClickAt(10 + 60 * 9 + 25, 125);
    EXPECT_EQ(IsRead(19), 1);
}

// A loop of the lowest count wraps around to the highest rather than overflowing.
TEST_F(ChoicesTest, AnImageChoiceLoopOfTheLowestCountRunsOn) {
    // As a signed 32-bit number 0x80000000 is -2147483648, the one value from which 1 can't be
    // subtracted without overflow.
    Open(R"(
        beginchoices
        imagechoice done, 100, 100, 50, 50, 0, 0, idle, idle, idle, idle
        result 4
        .word 0
done:   result 2
        .word 0
idle:   .word 6, 0x80000000, 1, 10, 3, 1, 0, 7, 0
)");
    Frames(3);
    std::vector<ImageChoiceItem*> items = Items<ImageChoiceItem>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->Cut(), 10);
}

// The chosen item plays on after the file it came from has been replaced.
TEST_F(ChoicesTest, AnImageChoiceKeepsItsProgramAfterTheFileIsReplaced) {
    // This file has to exist before the click, because the label done jumps into it.
    WriteMessage("next.bin", "setread 5\n result 2\n .word 0\n");
    Open(R"(
        beginchoices
        imagechoice done, 100, 100, 50, 50, 0, 0, idle, idle, chosen, chosen
        result 4
        .word 0
done:   jumpfile "next.bin"
idle:   .word 6, 3, 1, 10, 3, 2, 0, 7, 0
chosen: .word 3, 6, 0, 5, 1, 0
)");
    Frame();
    std::vector<ImageChoiceItem*> items = Items<ImageChoiceItem>();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->Cut(), 10);
    ClickAt(120, 120);
    // Flag 5 is set by next.bin, so the new file has already run while the clicked item is still
    // alive and playing the words at chosen.
    EXPECT_EQ(IsRead(5), 1);
    ASSERT_EQ(Items<ImageChoiceItem>().size(), 1u);
    Frames(6);
    EXPECT_TRUE(Items<ImageChoiceItem>().empty());
}

}  // namespace
}  // namespace msgwin_test
