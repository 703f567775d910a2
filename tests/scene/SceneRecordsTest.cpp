/*
 * Checks the scene state's plain records and lookups without drawing anything: backlog entries,
 * choices, map attributes, button slides and flags, layers and the right-click switch. The tests
 * write through the setters and read back through the getters, then repeat this with indexes
 * outside the range. Rejected reads differ by getter: some return -1 or null, others leave the
 * caller's variables alone, so those are given known values first.
 */
#include <gtest/gtest.h>

#include <climits>

#include "SceneStateFixtures.h"

namespace {

using scene_test::MapFile;

class SceneRecordsTest : public scene_test::SceneStateTest {};

TEST_F(SceneRecordsTest, BacklogEntriesOutOfRangeGiveNoText) {
    scene().AddBacklogEntry(10, -1, 11);
    int text = 0, voice = 5, name = 6;
    scene().GetBacklogEntry(0, &text, &voice, &name);
    EXPECT_EQ(text, 10);
    EXPECT_EQ(voice, -1);
    EXPECT_EQ(name, 11);
    // Only the text is set to -1 for a missing entry. Voice and name keep what the caller had, so
    // a caller has to check the text first.
    for (int i : {1, -1, INT_MIN}) {
        voice = 5, name = 6;
        scene().GetBacklogEntry(i, &text, &voice, &name);
        EXPECT_EQ(text, -1) << i;
        EXPECT_EQ(voice, 5) << i;
        EXPECT_EQ(name, 6) << i;
    }
}

TEST_F(SceneRecordsTest, ChoiceRecordsAndTheirLookups) {
    scene().AddTextChoice(20, 0x100);
    // The label comes first in the call. The two animation numbers, 50 and 60, stand in the middle
    // of the arguments but are stored behind the eight others, as words 8 and 9.
    scene().AddImageChoice(0x200, 1, 2, 3, 4, 50, 60, 7, 8, 9, 10);
    ASSERT_EQ(scene().ChoiceCount(), 2);
    EXPECT_EQ(scene().GetChoiceType(0), 0);
    EXPECT_EQ(scene().GetChoiceLabel(0), 0x100);
    EXPECT_EQ(scene().GetChoiceData(0)[0], 20);
    EXPECT_EQ(scene().GetChoiceData(0)[9], 0);
    const std::int32_t* image = scene().GetChoiceData(1);
    EXPECT_EQ(std::vector<int>(image, image + 10),
              (std::vector<int>{1, 2, 3, 4, 7, 8, 9, 10, 50, 60}));
    int p = 0, q = 0;
    scene().GetChoiceAnims(1, &p, &q);
    EXPECT_EQ(p, 50);
    EXPECT_EQ(q, 60);
    for (int i : {2, -1}) {
        EXPECT_EQ(scene().GetChoiceType(i), -1);
        EXPECT_EQ(scene().GetChoiceLabel(i), -1);
        EXPECT_EQ(scene().GetChoiceData(i), nullptr);
        // Both start at 3, so a sum of 6 shows that a bad index writes to neither.
        p = q = 3;
        scene().GetChoiceAnims(i, &p, &q);
        EXPECT_EQ(p + q, 6);
    }
    scene().AddBacklogEntry(1, 1, 1);
    scene().ClearRecords();
    EXPECT_EQ(scene().ChoiceCount(), 0);
    EXPECT_EQ(scene().BacklogCount(), 0);
}

// Regions are text-type records keyed by a map value; an image choice's x must not pass for a
// key, and -1 (no record, no region) never matches.
TEST_F(SceneRecordsTest, FindChoiceByKeySearchesOneTypeAndNeverMatchesMinusOne) {
    // This record's first word is 3 as well, so only the type keeps it apart from the text choices
    // with key 3.
    scene().AddImageChoice(0x10, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    scene().AddTextChoice(-1, 0x20);
    scene().AddTextChoice(3, 0x30);
    scene().AddTextChoice(3, 0x40);
    struct Case {
        int type, key, label;
    };
    // Of the two text choices with key 3, the earlier one is found, giving 0x30 and not 0x40. Key
    // -1 finds nothing, although a record with that key exists.
    for (const Case& c : std::vector<Case>{
             {0, 3, 0x30}, {1, 3, 0x10}, {0, -1, -1}, {1, -1, -1}, {0, 4, -1}, {2, 3, -1}}) {
        EXPECT_EQ(scene().FindChoiceByKey(c.type, c.key), c.label) << c.type << " " << c.key;
    }
}

TEST_F(SceneRecordsTest, MapAttributeCellsAre16PixelsTruncatingTowardZero) {
    test_support::TempProgramFolder& folder = folder_;
    scene_test::Bytes cells(40 * 30, 0);
    cells[0] = 1;
    cells[1] = 2;
    // The last cell of the map, column 39 in row 29, is index 1199 and covers the pixels up to
    // (639, 479).
    cells[29 * 40 + 39] = 3;
    folder.WriteHostFile("m.atb", MapFile(40, 30, 1, cells));
    ASSERT_EQ(scene().LoadResource(MapAttributeFile, 0, "m.atb"), 1);
    struct Case {
        int x, y, value;
    };
    // Division cuts toward zero, so -15 / 16 is 0 and still reads the first cell, while -16 / 16
    // is -1 and lies outside. On the right, 640 / 16 = 40 is one column too far.
    for (const Case& c : std::vector<Case>{{0, 0, 1},
                                           {15, 15, 1},
                                           {16, 0, 2},
                                           {-1, 5, 1},
                                           {-15, -15, 1},
                                           {-16, 0, -1},
                                           {639, 479, 3},
                                           {640, 479, -1},
                                           {INT_MIN, 0, -1}}) {
        EXPECT_EQ(scene().MapAttribute(c.x, c.y), c.value) << c.x << " " << c.y;
    }
}

TEST_F(SceneRecordsTest, SceneMembersKeepTheirIndexesInRange) {
    scene().SetButtonSlide(15, 1, 2, 3, 4);
    scene().SetButtonSlide(16, 9, 9, 9, 9);
    scene().SetButtonSlide(-1, 9, 9, 9, 9);
    int a = 0, b = 0, c = 0, d = 0;
    scene().GetButtonSlide(15, &a, &b, &c, &d);
    EXPECT_EQ(std::vector<int>({a, b, c, d}), std::vector<int>({1, 2, 3, 4}));
    a = 7;
    scene().GetButtonSlide(16, &a, &b, &c, &d);
    EXPECT_EQ(a, 7);
    // These fields are still 0, so the rejected writes at 16 and -1 didn't spill into them.
    EXPECT_EQ(scene().Scene().reserved, 0);
    EXPECT_EQ(scene().Scene().backgroundId, 0);

    for (int i : {-1, 4, INT_MAX}) {
        scene().ShowLayer(i);
        scene().SetLayerPos(i, 1, 1);
        scene().SetLayerDepth(i, 1);
        scene().SetLayerFade(i, 1, 1);
    }
    for (const LayerRecord& layer : scene().Layers()) {
        EXPECT_EQ(layer.enabled | layer.x | layer.depth | layer.alpha, 0);
    }

    // The second argument chooses between setting and clearing the given bits: 1010 set and then
    // 0010 cleared leaves 1000. INT_MIN adds the top bit and keeps the rest.
    scene().SetButtonFlags(0b1010, 1);
    scene().SetButtonFlags(0b0010, 0);
    EXPECT_EQ(scene().GetButtonFlags(), 0b1000);
    scene().SetButtonFlags(INT_MIN, 1);
    EXPECT_EQ(scene().GetButtonFlags(), static_cast<int>(0x80000008u));
}

TEST_F(SceneRecordsTest, RightClickIsActiveWhenEnabledAndNotMaskedByTheWindow) {
    struct Case {
        int enabled, flags, active;
    };
    // Bit 0 of the window flags blocks the right click and bit 1 doesn't. An enabled value of 2
    // doesn't count as on.
    for (const Case& c : std::vector<Case>{{1, 0, 1}, {1, 2, 1}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}}) {
        scene().SetRightClickEnabled(c.enabled);
        scene().SetWindowFlags(c.flags);
        EXPECT_EQ(scene().IsRightClickActive(), c.active) << c.enabled << " " << c.flags;
    }
}

}  // namespace
