// What the button, switch image, number, icon row, gauge and option list draw for their bound
// value (game variable 10) and the mouse, and what their clicks do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parts/PartsFixture.h"

namespace parts_test {
namespace {

class SimplePartsTest : public PartsFixture {
protected:
    // One part at (100, 50) from the record's words; a click's label counts in r3 and waits
    // for the next click.
    ScriptTask& Make(const std::string& words) {
        ScriptTask& task =
            Start(WaitingScript("part 1, 100, 50, record", "record:\n.word " + words));
        Frames(2);
        EXPECT_EQ(Parts().size(), 1u);
        return task;
    }

    // The sprites of a new frame with the bound value.
    std::vector<Sprite> DrawnWith(int value) {
        GameVar(10) = value;
        Frame();
        return Sprites();
    }

    static std::vector<float> Xs(const std::vector<Sprite>& sprites) {
        std::vector<float> xs;
        for (const Sprite& sprite : sprites) {
            xs.push_back(sprite.x);
        }
        return xs;
    }
    static std::vector<int> CutsOf(const std::vector<Sprite>& sprites) {
        std::vector<int> cuts;
        for (const Sprite& sprite : sprites) {
            cuts.push_back(sprite.cut);
        }
        return cuts;
    }
};

using Ints = std::vector<int>;
using Floats = std::vector<float>;

TEST_F(SimplePartsTest, AClickedButtonShowsItsPressedCutForEightFrames) {
    ScriptTask& task = Make("0, 10, 4, 40, 20,   0, 1, 2, picked");
    EXPECT_EQ(Cuts(), (Ints{0}));
    MoveTo(120, 60);
    EXPECT_EQ(Cuts(), (Ints{1}));
    ClickAt(120, 60);
    EXPECT_EQ(Cuts(), (Ints{1}));
    for (int frame = 1; frame <= 8; ++frame) {
        Frame();
        EXPECT_EQ(Cuts(), (Ints{2})) << frame;
    }
    Frame();
    EXPECT_EQ(Cuts(), (Ints{1}));
    EXPECT_EQ(task.Machine().GetRegisterMain(3), 1u);
    MoveTo(10, 10);
    EXPECT_EQ(Cuts(), (Ints{0}));
    // A sprite's position and depth: priority 10 of 0x100000.
    ASSERT_EQ(Sprites().size(), 1u);
    EXPECT_EQ(Sprites()[0].x, 100.0f);
    EXPECT_EQ(Sprites()[0].y, 50.0f);
    EXPECT_EQ(Sprites()[0].alpha, 255);
    EXPECT_FLOAT_EQ(Sprites()[0].z, (0x100000 - 10) / 1048576.0f);
}

// A script that runs again disables its parts before they update: the button under the mouse
// is hit in that frame but, disabled, takes no click.
TEST_F(SimplePartsTest, AButtonDisabledInTheFrameOfAClickTakesNoClick) {
    ScriptTask& task = Start(R"(
            part 1, 100, 50, record
        wait:
            result 4
            .word 0
            jmp wait
        picked:
            add r3, 1
            jmp wait
        record:
            .word 0, 10, 4, 40, 20,   0, 1, 2, picked
    )");
    Frames(2);
    MoveTo(120, 60);
    ASSERT_EQ(Parts().size(), 1u);
    MenuPart& button = *Parts().front();
    ASSERT_EQ(button.IsEnabled(), 1);
    task.SetCommand(2);
    ClickAt(120, 60);
    EXPECT_EQ(button.IsMouseHit(), 1);
    EXPECT_EQ(button.IsEnabled(), 0);
    Frames(3);
    EXPECT_EQ(button.IsEnabled(), 1);
    EXPECT_EQ(task.Machine().GetRegisterMain(3), 0u);
}

TEST_F(SimplePartsTest, AButtonWithoutAHoverCutDrawsNothingWhileHovered) {
    Make("0, 10, 4, 40, 20,   0, -1, 2, picked");
    MoveTo(120, 60);
    EXPECT_TRUE(Cuts().empty());
}

TEST_F(SimplePartsTest, ASwitchImageShowsTheCutItsValueNames) {
    Make("1, 1, 4, 10, 10,   1, 10, 3, 5, -1, 7");
    const struct {
        int value;
        Ints cuts;
    } cases[] = {{0, {5}}, {1, {}}, {2, {7}}, {3, {}}, {-1, {}}, {0x7FFFFFFF, {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(CutsOf(DrawnWith(c.value)), c.cuts) << c.value;
    }
}

TEST_F(SimplePartsTest, ANumberPutsItsDigitsStepTimesDigitsLessOneApart) {
    // digits 3, step -8: each further digit 16 pixels to the left; digit d is cut 10 + d.
    Make("2, 1, 4, 10, 10,   1, 10, 3, -8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19");
    const struct {
        int value;
        Ints cuts;
        Floats xs;
    } cases[] = {
        {42, {12, 14}, {100, 84}},           {7, {17}, {100}},
        {1234, {14, 13, 12}, {100, 84, 68}}, {0, {10}, {100}},
        {100, {10, 10, 11}, {100, 84, 68}},  {-5, {}, {}},
        {-2147483647 - 1, {}, {}},
    };
    for (const auto& c : cases) {
        const std::vector<Sprite> sprites = DrawnWith(c.value);
        EXPECT_EQ(CutsOf(sprites), c.cuts) << c.value;
        EXPECT_EQ(Xs(sprites), c.xs) << c.value;
    }
}

TEST_F(SimplePartsTest, ANumberOfNoDigitsShowsNothing) {
    Make("2, 1, 4, 10, 10,   1, 10, 0, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19");
    EXPECT_TRUE(DrawnWith(5).empty());
}

TEST_F(SimplePartsTest, AnIconRowShowsTheBaseAndUpToMaxIconsAndAClickSetsTheItem) {
    // max 5, icon cut 20, base cut 21, items 8 x 8 every 10 pixels to the right
    Make("4, 10, 4, 100, 10,   1, 10, 5, 20, 21, 8, 8, 10, 0");
    const struct {
        int value;
        Ints cuts;
    } cases[] = {{9, {21, 20, 20, 20, 20, 20}}, {2, {21, 20, 20}}, {0, {21}}, {-3, {21}}};
    for (const auto& c : cases) {
        EXPECT_EQ(CutsOf(DrawnWith(c.value)), c.cuts) << c.value;
    }
    EXPECT_EQ(Xs(DrawnWith(9)), (Floats{100, 110, 120, 130, 140, 150}));
    const struct {
        int x, value;  // the value after a click at (x, 54); -1: unchanged
    } clicks[] = {{104, 0}, {134, 3}, {154, 5}, {100, -1}, {108, -1}, {164, -1}};
    for (const auto& click : clicks) {
        GameVar(10) = -1;
        ClickAt(click.x, 54);
        EXPECT_EQ(GameVar(10), click.value) << click.x;
    }
    EXPECT_EQ(Parts().front()->GetCommand(), 0);  // no notify, no press
}

TEST_F(SimplePartsTest, AGaugeStretchesItsCutToLengthTimesValueOverMax) {
    // max 100, low cut 30, high cut 31, length 200
    Make("5, 1, 4, 10, 10,   1, 10, 100, 30, 31, 200");
    const struct {
        int value, cut;
        float width;
    } cases[] = {{50, 30, 100}, {100, 31, 200}, {0, 30, 0}, {150, 31, 300}, {1, 30, 2}};
    for (const auto& c : cases) {
        const std::vector<Sprite> sprites = DrawnWith(c.value);
        ASSERT_EQ(sprites.size(), 1u) << c.value;
        EXPECT_EQ(sprites[0].cut, c.cut) << c.value;
        EXPECT_EQ(sprites[0].w, c.width) << c.value;
        EXPECT_EQ(sprites[0].h, kCutH) << c.value;
        EXPECT_EQ(sprites[0].x, 100.0f) << c.value;
    }
}

TEST_F(SimplePartsTest, AGaugeOfMaxZeroDrawsNothing) {
    Make("5, 1, 4, 10, 10,   1, 10, 0, 30, 31, 200");
    EXPECT_TRUE(DrawnWith(0).empty());
    EXPECT_TRUE(DrawnWith(5).empty());
}

TEST_F(SimplePartsTest, AnOptionListShowsTheSelectedAndHoveredItemsAndAClickPicksOne) {
    // count 3; item i: cuts 40 + 3i (normal), 41 + 3i (hover), 42 + 3i (selected), 30 x 10,
    // the next item 20 lower (and item 0's successor also 5 to the right)
    ScriptTask& task = Make(
        "9, 10, 4, 10, 10,   1, 10, 3, picked,"
        " 40, 41, 42, 30, 10, 5, 20,"
        " 43, 44, 45, 30, 10, 0, 20,"
        " 46, 47, 48, 30, 10, 0, 20");
    GameVar(10) = 1;
    MoveTo(10, 10);
    EXPECT_EQ(Cuts(), (Ints{40, 45, 46}));
    const std::vector<Sprite> sprites = Sprites();
    EXPECT_EQ(sprites[1].x, 105.0f);
    EXPECT_EQ(sprites[2].y, 90.0f);
    MoveTo(110, 75);  // item 1: selected even while hovered
    EXPECT_EQ(Cuts(), (Ints{40, 45, 46}));
    MoveTo(110, 95);
    EXPECT_EQ(Cuts(), (Ints{40, 45, 47}));
    ClickAt(110, 95);
    EXPECT_EQ(GameVar(10), 2);
    Frame();
    EXPECT_EQ(task.Machine().GetRegisterMain(3), 1u);
    EXPECT_EQ(Cuts(), (Ints{40, 43, 48}));
    for (int value : {3, -1}) {
        GameVar(10) = value;
        MoveTo(10, 10);
        EXPECT_EQ(Cuts(), (Ints{40, 43, 46})) << value;
    }
}

TEST_F(SimplePartsTest, ImagesShowTheirCut) {
    Make("3, 1, 4, 10, 10,   6");
    EXPECT_EQ(Cuts(), (Ints{6}));
    DeleteAllTasks();
    Make("7, 1, 4, 10, 10,   99, 8");
    EXPECT_EQ(Cuts(), (Ints{8}));
}

}  // namespace
}  // namespace parts_test
