/*
 * Follows window buttons from their declaration to the end of their slides. A button is declared
 * either by the scene script or by AddWindowButton, and Open then creates the window along with
 * its buttons. Commands sent through the window start a slide, and the tests run frames and
 * compare the positions reached. The slide flags read 1 while a button is out of view and 2 once
 * it has arrived.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "MessageWindowFixture.h"
#include "msgwin/MessageButton.h"

namespace msgwin_test {
namespace {

class MessageButtonTest : public MessageWindowTest {
protected:
    // The window's buttons in the order of their ids.
    static std::vector<MessageButton*> Buttons() {
        std::vector<MessageButton*> buttons;
        for (Task* task : GetTaskList()) {
            if (auto* button = dynamic_cast<MessageButton*>(task); button && button->IsAlive()) {
                buttons.push_back(button);
            }
        }
        // Tests pick a button by index, as in buttons[16], so the result must not depend on the
        // order of the task list.
        std::sort(buttons.begin(), buttons.end(),
                  [](MessageButton* a, MessageButton* b) { return a->Id() < b->Id(); });
        return buttons;
    }
    static void Position(Task* task, int& x, int& y) { task->GetPos(x, y); }
};

TEST_F(MessageButtonTest, AButtonScriptTalksToItsWindowAndSlidesInOverEightFrames) {
    WriteScene("b.bin", "windowcontrol 2, 0, 0, 0, 0\n result 5\n .word 0\n");
    Open(kPlainPages,
         "addbutton \"b.bin\", 1, 100, 400, 100, 520\n"
         "addbutton \"missing.bin\", 1, 0, 0, 0, 0\n");
    std::vector<MessageButton*> buttons = Buttons();
    // Two buttons were declared, but the one whose script file doesn't exist leaves no live button
    // behind.
    ASSERT_EQ(buttons.size(), 1u);
    MessageButton* button = buttons[0];
    EXPECT_EQ(Window()->SceneDrawingOn(), 0);
    EXPECT_EQ(button->SlideFlags(), 1);
    int x = 0, y = 0;
    Position(button, x, y);
    EXPECT_EQ(y, 520);

    // The slide runs from y = 520 to y = 400. After four of its eight frames the button must be
    // strictly between the two.
    Window()->SendButtonCommand(0, 0, 0, 0, 0, 0);
    Frames(4);
    Position(button, x, y);
    EXPECT_GT(y, 400);
    EXPECT_LT(y, 520);
    Frames(4);
    Position(button, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 400);
    EXPECT_EQ(button->SlideFlags(), 2);
    EXPECT_EQ(CurrentAVGVCPManager().GetButtonFlags() & 1, 1);

    // Another button's id, then this one's: only the second slides it out.
    Window()->SendButtonCommand(5, 1, 0, 0, 0, 0);
    Frames(8);
    EXPECT_EQ(button->SlideFlags(), 2);
    // The button answers to id 0, as the first command showed, yet -1 reaches it too.
    Window()->SendButtonCommand(-1, 1, 0, 0, 0, 0);
    Frames(8);
    Position(button, x, y);
    EXPECT_EQ(y, 520);
    EXPECT_EQ(button->SlideFlags(), 1);
}

// The scene state keeps the slides of sixteen buttons; the seventeenth slides by its own.
TEST_F(MessageButtonTest, ButtonsBeyondSixteenSlideByTheirOwnDeclaration) {
    WriteScene("b.bin", "result 5\n .word 0\n");
    for (int i = 0; i < 16; ++i) {
        // Both positions of these sixteen are the same point (i, i). If the seventeenth borrowed
        // one of their slides, it would end there and not at (50, 60).
        AddWindowButton("b.bin", 1, i, i, i, i);
    }
    AddWindowButton("b.bin", 1, 50, 60, 70, 80);
    Open(kPlainPages);
    std::vector<MessageButton*> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 17u);
    Window()->SendButtonCommand(16, 0, 0, 0, 0, 0);
    Frames(9);
    int x = 0, y = 0;
    Position(buttons[16], x, y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 60);
}

}  // namespace
}  // namespace msgwin_test
