/*
 * Checks what the sprite calls leave in the render list, without drawing a frame: the screen quads
 * taken from the pool, their vertices, and the entries of bucket 0. A ScreenPart call takes a
 * quad, fills it and submits its index with a depth key, and the tests read both sides back.
 * Refused calls must leave the pool and the buckets as they were. The pool holds 512 quads and is
 * refilled by the list's Update. The last test covers the conversion of priorities to depths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "draw2d/RenderListFixture.h"
#include "draw2d/ScreenPart.h"

namespace {

using draw2d_test::RenderListTest;

class Sprites : public RenderListTest {
protected:
    void SetUp() override {
        RenderListTest::SetUp();
        LoadImage(4, 48, 24);
        // The offset is minus half the 16 x 8 size, so this cut is drawn centred on the sprite's
        // position.
        ASSERT_EQ(list().SetCut(4, 0, 16, 8, 16, 8, -8, -4), 1);
    }

    // The pool indices of bucket 0, farthest first, with their keys.
    std::vector<std::pair<int, float>> Bucket0() {
        std::vector<std::pair<int, float>> entries;
        DepthEntry entry;
        // Taking an entry removes it, so a test can read the bucket only once.
        while (list().Bucket(0).TakeFarthest(entry)) {
            entries.emplace_back(entry.index, entry.key);
        }
        return entries;
    }

    ScreenPart part_;
};

TEST_F(Sprites, DrawSpritePlacesTheCutAtItsOffset) {
    part_.DrawSprite(100, 50, 4, 0, 300, 0.25f);
    ASSERT_EQ(list().ScreenQuadsTaken(), 1);
    const ScreenQuadItem& quad = list().ScreenQuad(0);
    EXPECT_EQ(quad.TextureSlot(), 4);
    EXPECT_EQ(quad.BlendMode(), kBlendAlpha);
    // The quad's own key is the scaled integer 0.25 * 0x70000 = 0x1C000, while the bucket entry
    // checked at the end is keyed by the plain z.
    EXPECT_EQ(quad.GetDepthKey(), static_cast<int>(0.25 * 0x70000));
    const TextureCut& cut = *list().GetCut(4, 0);
    // The left edge is 100 - 8 = 92 and the right 92 + 16 = 108; the top is 50 - 4 = 46 and the
    // bottom 46 + 8 = 54.
    const float expected[4][4] = {{92, 46, cut.uLeft, cut.vTop},
                                  {108, 46, cut.uRight, cut.vTop},
                                  {92, 54, cut.uLeft, cut.vBottom},
                                  {108, 54, cut.uRight, cut.vBottom}};
    for (int i = 0; i < 4; ++i) {
        const ScreenVertex& v = quad.Vertices()[i];
        EXPECT_EQ(v.x, expected[i][0]) << i;
        EXPECT_EQ(v.y, expected[i][1]) << i;
        EXPECT_EQ(v.u, expected[i][2]) << i;
        EXPECT_EQ(v.v, expected[i][3]) << i;
        EXPECT_EQ(v.z, 0.25f);
        EXPECT_EQ(v.rhw, 1.0f);
        // The alpha is not clamped: 300 keeps its low eight bits, 300 - 256 = 44 = 0x2C.
        EXPECT_EQ(v.colour, 0x2CFFFFFFu);
    }
    EXPECT_EQ(Bucket0(), (std::vector<std::pair<int, float>>{{0, 0.25f}}));
}

TEST_F(Sprites, ASlotOrCutOutOfRangeDrawsNothingAndTakesNoQuad) {
    part_.DrawSprite(0, 0, 4, 1, 255, 0.5f);
    part_.DrawSprite(0, 0, 4, -1, 255, 0.5f);
    part_.DrawSprite(0, 0, 16, 0, 255, 0.5f);
    part_.DrawSprite(0, 0, -1, 0, 255, 0.5f);
    part_.DrawSprite(0, 0, 7, 0, 255, 0.5f);  // a slot without cuts
    const ScreenVertex corners[4] = {};
    part_.DrawVertexSprite(corners, 16, 0xFFFFFFFF, 0.5f, 0, 0);
    // The first bad negative slot is -2 here, because -1 asks for an untextured quad; in
    // DrawSprite -1 is refused.
    part_.DrawVertexSprite(corners, -2, 0xFFFFFFFF, 0.5f, 0, 0);
    EXPECT_EQ(list().ScreenQuadsTaken(), 0);
    EXPECT_EQ(list().Bucket(0).Count(), 0);
}

// The 513th sprite gets no quad and therefore no bucket entry either. Update makes the whole pool
// free again, and numbering restarts at 0.
TEST_F(Sprites, OnlyFiveHundredTwelveAFrame) {
    for (int i = 0; i < 513; ++i) {
        part_.DrawSprite(i, 0, 4, 0, 255, 0.5f);
    }
    EXPECT_EQ(list().ScreenQuadsTaken(), 512);
    EXPECT_EQ(list().Bucket(0).Count(), 512);
    int index = -1;
    EXPECT_EQ(list().AllocScreenQuad(&index), nullptr);
    EXPECT_EQ(index, -1);
    list().Update();
    EXPECT_NE(list().AllocScreenQuad(&index), nullptr);
    EXPECT_EQ(index, 0);
}

TEST_F(Sprites, TheLastScreenQuadHasIndex511) {
    int index = -1;
    for (int i = 0; i < 512; ++i) {
        ASSERT_NE(list().AllocScreenQuad(&index), nullptr);
    }
    EXPECT_EQ(index, 511);
}

TEST_F(Sprites, VertexSpritesSortAsTheFarthestAndSpanTheImage) {
    part_.DrawSprite(0, 0, 4, 0, 255, 0.5f);
    // The values 9 for z and 7 for u and v are there to be overwritten by the call; the rhw of 2
    // has to survive it.
    const ScreenVertex corners[4] = {{0, 0, 9, 2, 0, 7, 7},
                                     {64, 0, 9, 2, 0, 7, 7},
                                     {0, 32, 9, 2, 0, 7, 7},
                                     {64, 32, 9, 2, 0, 7, 7}};
    part_.DrawVertexSprite(corners, 4, 0x80112233u, 0.1f, 10.5f, -2);
    const ScreenQuadItem& quad = list().ScreenQuad(1);
    const float uvs[4][2] = {{0, 0}, {0.75f, 0}, {0, 0.75f}, {0.75f, 0.75f}};  // 48 x 24 of 64 x 32
    for (int i = 0; i < 4; ++i) {
        const ScreenVertex& v = quad.Vertices()[i];
        EXPECT_EQ(v.x, corners[i].x + 10.5f);
        EXPECT_EQ(v.y, corners[i].y - 2);
        EXPECT_EQ(v.z, 0.1f);
        EXPECT_EQ(v.rhw, 2);  // the caller's
        EXPECT_EQ(v.colour, 0x80112233u);
        EXPECT_EQ(v.u, uvs[i][0]);
        EXPECT_EQ(v.v, uvs[i][1]);
    }
    EXPECT_EQ(quad.TextureSlot(), 4);
    // Drawn before the sprite of key 0.5 although its z is nearer.
    EXPECT_EQ(Bucket0(), (std::vector<std::pair<int, float>>{{1, 1.0f}, {0, 0.5f}}));
}

// Slot -1 is valid for a vertex sprite: a quad is taken and gets the argument's colour.
TEST_F(Sprites, AnUntexturedVertexSpriteReadsNoSlot) {
    const ScreenVertex corners[4] = {};
    part_.DrawVertexSprite(corners, -1, 0xFF00FF00u, 0.5f, 0, 0);
    ASSERT_EQ(list().ScreenQuadsTaken(), 1);
    EXPECT_EQ(list().ScreenQuad(0).TextureSlot(), -1);
    EXPECT_EQ(list().ScreenQuad(0).Vertices()[3].u, 0);
    EXPECT_EQ(list().ScreenQuad(0).Vertices()[3].colour, 0xFF00FF00u);
}

// SubmitSprite returns nothing, so a refusal shows only in the buckets' counts. Index 0 is the one
// quad handed out, which makes 1 the first bad index.
TEST_F(Sprites, SubmittingToABadBucketOrIndexDoesNothing) {
    int index = 0;
    list().AllocScreenQuad(&index);
    list().SubmitSprite(3, index, 0.5f);
    list().SubmitSprite(-1, index, 0.5f);
    list().SubmitSprite(0, 1, 0.5f);  // not handed out this frame
    list().SubmitSprite(0, -1, 0.5f);
    for (int bucket = 0; bucket < RenderList::kBucketCount; ++bucket) {
        EXPECT_EQ(list().Bucket(bucket).Count(), 0);
    }
}

// The values fit (0x100000 - priority) / 0x100000: for 0xF0000 that is 0x10000 / 0x100000 =
// 0.0625. One past 0x100000 the difference wraps to 0xFFFFFFFF, and the quotient rounds to 4096 as
// a float.
TEST(DepthOfPriority, NearerForLargerPriorities) {
    EXPECT_EQ(DepthOfPriority(0), 1.0f);
    EXPECT_EQ(DepthOfPriority(0xFFFFF), 1.0f / 1048576);
    EXPECT_EQ(DepthOfPriority(0xF0000), 0.0625f);
    EXPECT_EQ(DepthOfPriority(0xC000), 0.953125f);
    EXPECT_EQ(DepthOfPriority(0x100001), 4096.0f);  // the difference wraps unsigned
}

}  // namespace
