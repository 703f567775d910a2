// What a click or the script takes from a menu: a point choice's region under the mouse, the
// default label outside every item, a single choice's one record.
#include <gtest/gtest.h>

#include <string>

#include "MessageWindowFixture.h"
#include "msgwin/ChoiceItems.h"
#include "scene/SceneStateFixtures.h"

namespace msgwin_test {
namespace {

using Event = platform::headless::InputEvent;

class ChoiceTakingTest : public MessageWindowTest {
protected:
    static int LiveTextItems() {
        int count = 0;
        for (Task* task : GetTaskList()) {
            if (auto* item = dynamic_cast<TextChoiceItem*>(task); item && item->IsAlive()) {
                ++count;
            }
        }
        return count;
    }
    void ClickAt(int x, int y) {
        Frame({Event{Event::Type::Cursor, x, y}});
        Click(0);
        Frames(2);
    }
    void Restart() {
        // The release of the last click stands queued a frame ahead of the next frame's input.
        UpdateInput();
        for (int flag = 0; flag < 20; ++flag) {
            SetReadFlag(flag, 0);
        }
        DeleteAllTasks();
        ReleaseNovelFileMgrInfos();
        ResetSceneStates();
        BindSavedSets();
    }
};

// Each label sets its own read flag and waits for a page.
constexpr const char* kLabels = R"(
hit:    setread 1
        result 2
        .word 0
zero:   setread 2
        result 2
        .word 0
miss:   setread 3
        result 2
        .word 0
other:  setread 4
        result 2
        .word 0
)";

// Cells of 16 pixels: attribute 3, then 0, then 9; the map ends at x 48.
TEST_F(ChoiceTakingTest, APointChoiceTakesTheRegionUnderTheClickAndAttributeZeroIsNoRegion) {
    engine_.Folder().WriteHostFile("map.atb", scene_test::MapFile(3, 1, 1, {3, 0, 9}));
    const std::string script = std::string(R"(
        loadmap "map.atb"
        beginpoint
        region 0, zero
        region 3, hit
        mapmiss miss
        result 5
        .word 0
)") + kLabels;
    struct Case {
        int x, y;
        int flag;
    };
    const Case cases[] = {{8, 8, 1}, {15, 15, 1}, {20, 8, 3}, {40, 8, 3}, {8, 20, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        Open(script);
        Frame();
        ASSERT_EQ(Window()->Mode(), kModePointChoice);
        ClickAt(c.x, c.y);
        for (int flag = 1; flag <= 4; ++flag) {
            EXPECT_EQ(IsRead(flag), flag == c.flag ? 1 : 0) << flag;
        }
        EXPECT_EQ(Window()->Mode(), kModePageWait);
        Restart();
    }
}

TEST_F(ChoiceTakingTest, AClickOutsideEveryItemTakesTheDefaultLabelAndDismissesTheItems) {
    Open(std::string(R"(
        beginchoices
        choicedefault other
        textchoice "c0", hit
        textchoice "c1", zero
        result 4
        .word 0
)") + kLabels);
    Frame();
    ASSERT_EQ(LiveTextItems(), 2);
    ClickAt(500, 20);
    EXPECT_EQ(IsRead(4), 1);
    EXPECT_EQ(IsRead(1) + IsRead(2), 0);
    EXPECT_EQ(LiveTextItems(), 0);
    EXPECT_EQ(Window()->Mode(), kModePageWait);
}

// With the single-choice flag, no record or one is taken at once without a menu; two make a
// menu as usual.
TEST_F(ChoiceTakingTest, ASingleChoiceTakesItsOneRecordOrTheDefaultWithoutAMenu) {
    struct Case {
        const char* records;
        const char* fallback;
        int flag;  // 0: the script ran on behind the wait
        int items;
    };
    const Case cases[] = {
        {"textchoice \"c0\", hit\n", "choicedefault other\n", 1, 0},
        {"textchoice \"c0\", hit\n", "", 1, 0},
        {"", "choicedefault other\n", 4, 0},
        {"", "", 0, 0},
        {"textchoice \"c0\", hit\n textchoice \"c1\", zero\n", "choicedefault other\n", -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.records << c.fallback);
        Open(std::string("beginchoices\n singlechoice\n") + c.fallback + c.records +
             " result 4\n .word 0\n setread 5\n result 2\n .word 0\n" + kLabels);
        Frames(2);
        EXPECT_EQ(LiveTextItems(), c.items);
        for (int flag = 1; flag <= 4; ++flag) {
            EXPECT_EQ(IsRead(flag), flag == c.flag ? 1 : 0) << flag;
        }
        EXPECT_EQ(IsRead(5), c.flag == 0 ? 1 : 0);
        EXPECT_EQ(Window()->Mode(), c.items == 0 ? kModePageWait : kModeChoice);
        Restart();
    }
}

}  // namespace
}  // namespace msgwin_test
