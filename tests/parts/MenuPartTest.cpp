// The part base: the hit rule, what makes a part active, the mouse order, the part commands
// with the state stack, message 14's filter, the drawing offset, bindings and depth.
#include "parts/MenuPart.h"

#include <gtest/gtest.h>

#include <string>

#include "parts/PartsFixture.h"

namespace parts_test {
namespace {

// Two buttons: id 1 in front (priority 10) at (100, 50), 40 x 20, over id 2 (priority 5),
// 200 x 200 at (0, 0); an image of id 3 at (300, 300). The script waits for a click.
constexpr char kTwoButtons[] = R"(
        part 2, 0, 0, back
        part 1, 100, 50, front
        part 3, 300, 300, picture
        result 4
        .word 0
    front:
        .word 0, 10, 4, 40, 20,   0, 1, 2, 0
    back:
        .word 0, 5, 4, 200, 200,  3, 4, 5, 0
    picture:
        .word 3, 20, 4, 40, 20,   6
)";

// Works on live parts made by kTwoButtons. SetUp files them by id, HoveredAt runs a frame with the
// cursor moved and asks who took it, and Send goes through the script task's broadcast as a
// script's own part command would.
class MenuPartTest : public PartsFixture {
protected:
    void SetUp() override {
        PartsFixture::SetUp();
        task_ = &Start(kTwoButtons);
        Frames(2);  // made, then enabled by the wait for a click
        // Parts() lists the newest first, so the parts are filed by their own id and the tests
        // need not know the creation order.
        for (MenuPart* part : Parts()) {
            parts_[part->Id()] = part;
        }
        ASSERT_NE(parts_[1], nullptr);
        ASSERT_NE(parts_[2], nullptr);
        ASSERT_NE(parts_[3], nullptr);
    }

    // Which part took the mouse at (x, y) in a new frame: its id, 0 for none.
    int HoveredAt(int x, int y) {
        MoveTo(x, y);
        // The ids are asked in ascending order and the first part to answer 1 is returned.
        for (int id = 1; id <= 3; ++id) {
            if (parts_[id]->IsMouseHit() == 1) {
                return id;
            }
        }
        return 0;
    }

    // An id of -1 addresses every part. a and b are the command's first two arguments, such as the
    // x and y of an offset; the other two stay 0.
    void Send(int id, int command, int a = 0, int b = 0) {
        task_->BroadcastPartCommand(id, command, a, b, 0, 0);
    }

    ScriptTask* task_ = nullptr;
    // Ids 1 to 3 index the array directly; entry 0 stays null.
    MenuPart* parts_[4] = {};
};

// A point is inside when left < x < left + width, and likewise for y. The front button at x 100,
// 40 wide, takes 101 to 139; at 100 and 140 the mouse falls through to the back button, and at x 0
// or 200 to nothing.
TEST_F(MenuPartTest, EveryEdgeIsOutsideTheLastPixelInside) {
    struct Case {
        int x, y, hovered;
    };
    const Case cases[] = {
        {100, 60, 2}, {101, 60, 1}, {139, 60, 1}, {140, 60, 2}, {120, 50, 2},  {120, 51, 1},
        {120, 69, 1}, {120, 70, 2}, {0, 10, 0},   {10, 0, 0},   {199, 199, 2}, {200, 150, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HoveredAt(c.x, c.y), c.hovered) << c.x << ", " << c.y;
    }
}

TEST_F(MenuPartTest, OnlyAVisibleEnabledClickablePartTakesTheMouse) {
    struct Case {
        int visible, enabled, front;  // front: the front button takes the mouse, else the back
    };
    const Case cases[] = {{1, 1, 1}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}};
    // Each case sends both a visibility and an enabling command, so nothing carries over from the
    // case before. A front button that drops out leaves (120, 60) to the back one.
    for (const Case& c : cases) {
        Send(1, c.visible ? kPartCommandShow : kPartCommandHide);
        Send(1, c.enabled ? kPartCommandEnable : kPartCommandDisable);
        EXPECT_EQ(HoveredAt(120, 60), c.front ? 1 : 2) << c.visible << c.enabled;
    }
    // The image is visible and enabled but never clickable.
    EXPECT_EQ(parts_[3]->IsActive(), 0);
    // The point lies inside the image and beyond the back button, which ends at 200, so the 0
    // comes from the image refusing the mouse.
    EXPECT_EQ(HoveredAt(310, 310), 0);
}

// The first frame makes the parts, shown but disabled; the second enables them. The pointers in
// parts_ belong to the deleted tasks, so this test reads Parts() instead.
TEST_F(MenuPartTest, TheNewPartStartsDisabledAndTheScriptsRunDisablesAgain) {
    DeleteAllTasks();
    task_ = &Start(kTwoButtons);
    Frame();
    for (MenuPart* part : Parts()) {
        EXPECT_EQ(part->IsShown(), 1);
        EXPECT_EQ(part->IsEnabled(), 0);
    }
    Frame();
    EXPECT_EQ(Parts().front()->IsEnabled(), 1);
    // 2 is the command a click leaves on the task, so the next frame runs the script without any
    // mouse input.
    task_->SetCommand(2);
    Frame();
    EXPECT_EQ(Parts().front()->IsEnabled(), 0);
}

// Setting a priority places the part behind those that already have that value, so going from 10
// to 3 and back to 10 costs the front button its place.
TEST_F(MenuPartTest, EqualPrioritiesGoInRegistrationOrder) {
    parts_[2]->SetPriority(10);  // placed behind the front button, which has 10 already
    EXPECT_EQ(HoveredAt(120, 60), 1);
    parts_[1]->SetPriority(3);
    EXPECT_EQ(HoveredAt(120, 60), 2);
    parts_[1]->SetPriority(10);  // now behind the back button
    EXPECT_EQ(HoveredAt(120, 60), 2);
}

TEST_F(MenuPartTest, CommandsWithTheStateStack) {
    MenuPart& part = *parts_[1];
    struct Step {
        int command, result, visible, enabled;
        std::size_t depth;
    };
    // The stack already holds one entry here. A push saves both flags, then hides and disables; a
    // pop restores the saved pair. The push after Show saves (1, 0), which the next pop brings
    // back. A pop on an empty stack returns 1 and changes nothing, while an unknown command
    // returns 0.
    const Step steps[] = {
        {kPartCommandHide, 1, 0, 1, 1},
        {kPartCommandPush, 1, 0, 0, 2},
        {kPartCommandShow, 1, 1, 0, 2},
        {kPartCommandPush, 1, 0, 0, 3},
        {kPartCommandPop, 1, 1, 0, 2},
        {kPartCommandPop, 1, 0, 1, 1},
        {kPartCommandPop, 1, 1, 1, 0},
        {kPartCommandHide, 1, 0, 1, 0},
        {kPartCommandPop, 1, 0, 1, 0},
        {kPartCommandDisable, 1, 0, 0, 0},
        {kPartCommandEnable, 1, 0, 1, 0},
        {8, 0, 0, 1, 0},
        {-1, 0, 0, 1, 0},
    };
    for (const Step& step : steps) {
        const PartCommandRecord record{-1, step.command, {}};
        EXPECT_EQ(part.Command(record), step.result) << step.command;
        EXPECT_EQ(part.IsShown(), step.visible) << step.command;
        EXPECT_EQ(part.IsEnabled(), step.enabled) << step.command;
        EXPECT_EQ(part.StateStackDepth(), step.depth) << step.command;
    }
    // Close comes last because the part is no longer alive after it.
    const PartCommandRecord close{-1, kPartCommandClose, {}};
    EXPECT_EQ(part.Command(close), 1);
    EXPECT_FALSE(part.IsAlive());
}

TEST_F(MenuPartTest, Message14ReachesItsIdOrEveryPartAndOnlyAtItsSize) {
    const auto hideRecord = [](int id) { return PartCommandRecord{id, kPartCommandHide, {}}; };
    const PartCommandRecord toFront = hideRecord(1);
    // The record names this very part, but a size other than that of the record makes the message
    // return 0 without effect.
    EXPECT_EQ(parts_[1]->SendMessage(kTaskMessagePartCommand, &toFront, 20), 0);
    EXPECT_EQ(parts_[1]->IsShown(), 1);
    const PartCommandRecord toOther = hideRecord(2);
    parts_[1]->SendMessage(kTaskMessagePartCommand, &toOther, sizeof(toOther));
    EXPECT_EQ(parts_[1]->IsShown(), 1);
    parts_[1]->SendMessage(kTaskMessagePartCommand, &toFront, sizeof(toFront));
    EXPECT_EQ(parts_[1]->IsShown(), 0);

    Send(-1, kPartCommandPush);
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(parts_[id]->StateStackDepth(), 2u) << id;
    }
    Send(2, kPartCommandPop);
    EXPECT_EQ(parts_[1]->StateStackDepth(), 2u);
    EXPECT_EQ(parts_[2]->StateStackDepth(), 1u);
}

// The button at (100, 50) is drawn at (130, 43), yet (101, 51) still hits it. (135, 45) lies on
// the moved picture but above the old top edge, so the back button takes it.
TEST_F(MenuPartTest, TheOffsetMovesTheSpritesButNotTheHitArea) {
    Send(1, kPartCommandOffset, 30, -7);
    EXPECT_EQ(HoveredAt(101, 51), 1);
    EXPECT_EQ(HoveredAt(135, 45), 2);
    bool found = false;
    for (const Sprite& sprite : Sprites()) {
        // Cuts 0 and 1 belong to the front button's record alone. The found flag keeps the test
        // from passing when no such sprite was drawn.
        if (sprite.cut == 0 || sprite.cut == 1) {
            EXPECT_EQ(sprite.x, 130.0f);
            EXPECT_EQ(sprite.y, 43.0f);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(MenuPartTest, APartFollowsItsOwnerAndDrawsAtItsPriorityDepth) {
    task_->SetPos(20, 30);
    EXPECT_EQ(HoveredAt(121, 81), 1);
    int x = 0, y = 0;
    parts_[1]->GetPos(x, y);
    EXPECT_EQ(x, 120);
    EXPECT_EQ(y, 80);
    // The depth is (0x100000 - priority) / 0x100000, so half of the range gives 0.5 and the full
    // range gives 0.
    parts_[1]->SetPriority(0x80000);
    EXPECT_EQ(parts_[1]->GetDepth(), 0.5f);
    parts_[1]->SetPriority(0x100000);
    EXPECT_EQ(parts_[1]->GetDepth(), 0.0f);
}

TEST_F(MenuPartTest, ABindingToNoVariableReadsZeroAndDropsWrites) {
    MenuPart& part = *parts_[1];
    for (int kind : {-1, 3, 1000}) {
        part.BindVariable(kind, 0);
        part.SetValue(5);
        EXPECT_EQ(part.GetValue(), 0) << kind;
    }
    part.BindVariable(kVariableGame, 7);
    part.SetValue(5);
    EXPECT_EQ(GameVar(7), 5);
    EXPECT_EQ(part.GetValue(), 5);
}

}  // namespace
}  // namespace parts_test
