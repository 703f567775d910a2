/*
 * Checks how an attribute map is loaded from a file and looked up by layer, column and row. The
 * fixture writes the given bytes to a temporary program folder and has one MapAttributes object
 * read them, which yields 1 on success and 0 on refusal. Tests load into that same object
 * repeatedly, because what becomes of the earlier layers is part of what they check. Lookups
 * outside the loaded cells are expected to give -1.
 */
#include <gtest/gtest.h>

#include <climits>

#include "SceneStateFixtures.h"
#include "scene/MapAttributes.h"

namespace {

using scene_test::Bytes;
using scene_test::MapFile;

class MapAttributesTest : public ::testing::Test {
protected:
    int Load(const Bytes& file) {
        folder_.WriteHostFile("map.atb", file);
        return map_.Load("map.atb");
    }

    test_support::TempProgramFolder folder_;
    MapAttributes map_;
};

TEST_F(MapAttributesTest, TwoByTwoCellsAreReadRowByRowAndBoundedByTheLayer) {
    ASSERT_EQ(Load(MapFile(2, 2, 1, {1, 2, 3, 255})), 1);
    EXPECT_EQ(map_.LayerCount(), 1u);
    struct Case {
        unsigned layer;
        int x, y, value;
    };
    // With width 2 the cell at (x, y) is entry y * 2 + x, so (0, 1) is entry 2 and holds 3.
    for (const Case& c : std::vector<Case>{{0, 0, 0, 1},
                                           {0, 1, 0, 2},
                                           {0, 0, 1, 3},
                                           {0, 1, 1, 255},  // a byte of 255 is not "none"
                                           {0, 2, 0, -1},
                                           {0, 0, 2, -1},
                                           {0, -1, 0, -1},
                                           {0, 0, -1, -1},
                                           {0, INT_MIN, INT_MIN, -1},
                                           {1, 0, 0, -1}}) {
        EXPECT_EQ(map_.Get(c.layer, c.x, c.y), c.value) << c.layer << " " << c.x << " " << c.y;
    }
}

TEST_F(MapAttributesTest, ASecondLoadReplacesEveryLayer) {
    ASSERT_EQ(Load(MapFile(2, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8})), 1);
    // Layers follow one another in the file: layer 1 starts at entry 4, and (1, 1) is entry 4 + 2
    // + 1 = 7, which holds 8.
    EXPECT_EQ(map_.Get(1, 1, 1), 8);
    ASSERT_EQ(Load(MapFile(3, 1, 1, {9, 10, 11})), 1);
    EXPECT_EQ(map_.LayerCount(), 1u);
    EXPECT_EQ(map_.Get(0, 2, 0), 11);
    EXPECT_EQ(map_.Get(0, 0, 1), -1);  // the old layer's height is gone with it
    EXPECT_EQ(map_.Get(1, 0, 0), -1);
}

TEST_F(MapAttributesTest, ZeroLayersLoadAndLeaveNoLayer) {
    ASSERT_EQ(Load(MapFile(2, 2, 1, {1, 2, 3, 4})), 1);
    EXPECT_EQ(Load(MapFile(4, 4, 0, {})), 1);
    EXPECT_EQ(map_.LayerCount(), 0u);
    EXPECT_EQ(map_.Get(0, 0, 0), -1);
    EXPECT_EQ(map_.Width(), 4);
}

// Unlike a damaged file, a missing one keeps the cells loaded before.
TEST_F(MapAttributesTest, AMissingFileChangesNothing) {
    ASSERT_EQ(Load(MapFile(2, 2, 1, {1, 2, 3, 4})), 1);
    EXPECT_EQ(map_.Load("absent.atb"), 0);
    EXPECT_EQ(map_.Get(0, 1, 1), 4);
}

// Every refused file leaves the grid without layers and is never read past its end.
TEST_F(MapAttributesTest, DamagedFilesAreRefusedAndEmptyTheGrid) {
    const Bytes fourCells = {1, 2, 3, 4};
    struct Case {
        const char* what;
        Bytes file;
    };
    // Some sizes are picked to pass a careless check: -2 x -2 gives 4, just the cells supplied,
    // and INT_MAX x INT_MAX wraps to 1 in 32 bits.
    const std::vector<Case> cases = {
        {"wrong signature", MapFile(2, 2, 1, fourCells, "QUILMAR_MAP_ATBX")},
        {"header cut short",
         [] {
             Bytes header = MapFile(2, 2, 1, {});
             header.pop_back();
             return header;
         }()},
        {"cells cut short", MapFile(2, 2, 1, {1, 2, 3})},
        {"second layer cut short", MapFile(2, 2, 2, {1, 2, 3, 4, 5, 6, 7})},
        {"negative width", MapFile(-2, -2, 1, fourCells)},
        {"negative height", MapFile(2, -1, 1, fourCells)},
        {"huge layer count", MapFile(2, 2, INT_MAX, fourCells)},
        {"huge size", MapFile(INT_MAX, INT_MAX, 1, fourCells)},
        {"huge size and count", MapFile(INT_MAX, INT_MAX, INT_MAX, fourCells)},
    };
    for (const Case& c : cases) {
        // A good map goes in first, so the empty grid below is the work of the refused load.
        ASSERT_EQ(Load(MapFile(1, 1, 1, {7})), 1) << c.what;
        EXPECT_EQ(Load(c.file), 0) << c.what;
        EXPECT_EQ(map_.LayerCount(), 0u) << c.what;
        EXPECT_EQ(map_.Get(0, 0, 0), -1) << c.what;
    }
}

// Zero width needs no cell bytes however many layers are claimed, so the load succeeds but reports
// 0 layers.
TEST_F(MapAttributesTest, CellessLayersOfAnyCountCostNothing) {
    EXPECT_EQ(Load(MapFile(0, 5, INT_MAX, {})), 1);
    EXPECT_EQ(map_.LayerCount(), 0u);
    EXPECT_EQ(map_.Get(0, 0, 0), -1);
}

}  // namespace
