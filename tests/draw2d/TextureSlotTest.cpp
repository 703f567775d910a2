/*
 * Checks how the render list keeps a texture and a table of cut rectangles for each numbered slot.
 * The tests make or load a texture in a slot, fill its table by hand or from a cut file, then read
 * back handles, sizes, offsets and texture coordinates. The two halves of a slot live apart:
 * losing or replacing the texture leaves the cuts, while cuts are tested against the image now in
 * the slot. Images are therefore loaded before cuts are set.
 */
#include <gtest/gtest.h>

#include "draw2d/RenderListFixture.h"

namespace {

using draw2d_test::CutFile;
using draw2d_test::CutRecord;
using draw2d_test::RenderListTest;

TEST_F(RenderListTest, InitMakesTheTwoTextCanvases) {
    for (int slot = 0; slot < 2; ++slot) {
        const int handle = list().GetSlotTextureHandle(slot);
        ASSERT_GE(handle, 0);
        EXPECT_EQ(GetTexture(handle)->LevelDesc().Format, platform::D3DFMT_A8R8G8B8);
        EXPECT_EQ(list().Surface(slot).TextureHandle(), handle);
        EXPECT_EQ(list().Surface(slot).ImageWidth(), 512);
        EXPECT_EQ(list().Surface(slot).TextureHeight(), 512);
    }
    // Slots from 2 up hold no texture until a test makes or loads one, and -1 stands for that.
    for (int slot = 2; slot < RenderList::kSlotCount; ++slot) {
        EXPECT_EQ(list().GetSlotTextureHandle(slot), -1);
    }
    EXPECT_EQ(list().ModelHandle(), -1);
    EXPECT_EQ(list().Priority(), 0x8000u);
}

// Does without the fixture, because both formats have to be ruled out before the engine starts and
// Init tries to make the canvases. Init then returns 0, and both the slot and its surface report
// handle -1.
TEST(RenderListInit, ReportsCanvasesThatCouldNotBeMade) {
    gfx_test::EngineDevice engine;
    // Neither format a canvas may take is usable.
    engine.Graphics().SetTextureFormatUsable(platform::D3DFMT_A8R8G8B8, false);
    engine.Graphics().SetTextureFormatUsable(platform::D3DFMT_A1R5G5B5, false);
    engine.StartOrFail();
    EXPECT_EQ(GetRenderList().Init(RenderList::kDrawPriority), 0);
    EXPECT_EQ(GetRenderList().GetSlotTextureHandle(0), -1);
    EXPECT_EQ(GetRenderList().Surface(0).TextureHandle(), -1);
}

TEST_F(RenderListTest, SlotsFallBackToA1R5G5B5) {
    engine_.Graphics().SetTextureFormatUsable(platform::D3DFMT_A8R8G8B8, false);
    // The device is reset and started again so that it comes up with the first format already
    // unusable.
    ResetDeviceModule();
    engine_.StartOrFail();
    ASSERT_EQ(list().CreateSlotTexture(3, 20, 10), 1);
    const Texture* texture = GetTexture(list().GetSlotTextureHandle(3));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->LevelDesc().Format, platform::D3DFMT_A1R5G5B5);
}

// The image size is what was loaded, and the surface size is what the texture really occupies.
// Here 300 x 200 sits on a 512 x 256 surface, the next powers of two.
TEST_F(RenderListTest, SlotSizesAreTheImageAndTheSurface) {
    LoadImage(4, 300, 200);
    int w = 0, h = 0;
    list().GetSlotImageSize(4, &w, &h);
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    list().GetSlotTextureSize(4, &w, &h);
    EXPECT_EQ(w, 512);
    EXPECT_EQ(h, 256);
}

// The slot has no texture, and no sizes of one.
void ExpectNoTexture(int slot) {
    const RenderList& list = GetRenderList();
    EXPECT_EQ(list.GetSlotTextureHandle(slot), -1);
    // Starting from -1 proves that the getters write zeros for a valid but empty slot, and do not
    // just leave the outputs alone.
    int w = -1, h = -1;
    list.GetSlotImageSize(slot, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    list.GetSlotTextureSize(slot, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
}

// The device of the last run released every texture: a slot keeps neither its handle nor the
// sizes of the image it held.
TEST_F(RenderListTest, InitForgetsTheSlotsOfTheLastRun) {
    LoadImage(6, 16, 16);
    ResetDeviceModule();
    ClearDrawList();
    engine_.StartOrFail();
    ASSERT_EQ(list().Init(RenderList::kDrawPriority), 1);
    ExpectNoTexture(6);
}

TEST_F(RenderListTest, AFailedLoadForgetsTheOldTextureAndItsSizes) {
    LoadImage(5, 16, 16);
    const int old = list().GetSlotTextureHandle(5);
    ASSERT_EQ(list().SetCut(5, 0, 0, 0, 16, 16, 0, 0), 1);
    EXPECT_EQ(list().LoadSlotTexture(5, "missing.png"), 0);
    // The old texture is released even though nothing replaces it, so a failed load does not fall
    // back to the previous picture.
    EXPECT_EQ(GetTexture(old), nullptr);
    ExpectNoTexture(5);
    // The next texture takes the freed handle; the slot must not draw it.
    ASSERT_EQ(list().CreateSlotTexture(6, 8, 8), 1);
    EXPECT_EQ(list().GetSlotTextureHandle(6), old);
    EXPECT_EQ(list().GetSlotTextureHandle(5), -1);
    EXPECT_EQ(list().CutCount(5), 1);  // the cut table stays
}

TEST_F(RenderListTest, SlotNumbersOutOfRangeDoNothing) {
    // The last value is the lowest int, written as a subtraction because 2147483648 does not fit
    // an int literal.
    for (int slot : {-1, 16, 1000, -2147483647 - 1}) {
        EXPECT_EQ(list().CreateSlotTexture(slot, 8, 8), 0);
        EXPECT_EQ(list().LoadSlotTexture(slot, "x.png"), 0);
        EXPECT_EQ(list().LoadCuts(slot, "x.cut"), 0);
        EXPECT_EQ(list().SetCut(slot, 0, 0, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(list().GetSlotTextureHandle(slot), -1);
        EXPECT_EQ(list().CutCount(slot), 0);
        list().ClearCuts(slot);
        list().RefreshSlotSizes(slot);
        int w = 7, h = 7;
        list().GetSlotImageSize(slot, &w, &h);
        // A slot number out of range leaves the outputs as they were, unlike a valid empty slot,
        // which sets them to 0.
        EXPECT_EQ(w, 7);
        EXPECT_EQ(list().GetCutSize(slot, 0, &w, &h), 0);
    }
}

// Both edges are moved by half a texel and divided by the surface size, not the image size. For
// the cut at x 10 with width 30, left is 10.5 / 512 and right is (10 + 30 + 0.5) / 512 = 40.5 /
// 512.
TEST_F(RenderListTest, CutCoordinatesAreHalfATexelInOfTheSurface) {
    LoadImage(4, 300, 200);
    ASSERT_EQ(list().SetCut(4, 0, 0, 0, 300, 200, 0, 0), 1);
    ASSERT_EQ(list().SetCut(4, 1, 10, 20, 30, 40, -5, 6), 1);
    const TextureCut* whole = list().GetCut(4, 0);
    // Exact comparison works because the surface sides are powers of two, so these quotients fit a
    // float without rounding.
    EXPECT_EQ(whole->uLeft, static_cast<float>(0.5 / 512));
    EXPECT_EQ(whole->uRight, static_cast<float>(300.5 / 512));
    EXPECT_EQ(whole->vTop, static_cast<float>(0.5 / 256));
    EXPECT_EQ(whole->vBottom, static_cast<float>(200.5 / 256));
    const TextureCut* part = list().GetCut(4, 1);
    EXPECT_EQ(part->uLeft, static_cast<float>(10.5 / 512));
    EXPECT_EQ(part->uRight, static_cast<float>(40.5 / 512));
    EXPECT_EQ(part->vTop, static_cast<float>(20.5 / 256));
    EXPECT_EQ(part->vBottom, static_cast<float>(60.5 / 256));

    float uv[7 * 4] = {};  // four 28-byte vertices, u at float 5 of each
    // The pointer is to the first vertex's u, not to the vertex itself, and the step to the next
    // comes from the vertex format. Corner 2 is thus written to uv[19] and uv[20].
    ASSERT_EQ(list().SetCutUVs(4, 1, &uv[5], platform::kFvfScreenVertex), 1);
    const float expected[4][2] = {{part->uLeft, part->vTop},
                                  {part->uRight, part->vTop},
                                  {part->uLeft, part->vBottom},
                                  {part->uRight, part->vBottom}};
    for (int corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(uv[5 + 7 * corner], expected[corner][0]) << corner;
        EXPECT_EQ(uv[6 + 7 * corner], expected[corner][1]) << corner;
    }
    EXPECT_EQ(uv[0], 0);
    float untouched[2] = {9, 9};
    // The table holds cuts 0 and 1, so index 2 is one past the end. A refused index must write
    // nothing.
    EXPECT_EQ(list().SetCutUVs(4, 2, untouched, platform::kFvfScreenVertex), 0);
    EXPECT_EQ(list().SetCutUVs(4, -1, untouched, platform::kFvfScreenVertex), 0);
    EXPECT_EQ(untouched[0], 9);
}

struct SetCutCase {
    const char* name;
    int x, y, w, h;
    // Serves as both the expected return value and the expected count: the table starts empty, so
    // an accepted cut leaves 1 and a refused one 0.
    int stored;
};

class SetCutEdges : public RenderListTest, public ::testing::WithParamInterface<SetCutCase> {};

TEST_P(SetCutEdges, AcceptOrReject) {
    LoadImage(4, 300, 200);
    const SetCutCase& c = GetParam();
    EXPECT_EQ(list().SetCut(4, 0, c.x, c.y, c.w, c.h, 0, 0), c.stored);
    EXPECT_EQ(list().CutCount(4), c.stored);
}

// The start is held to the 300 x 200 image, not to the 512 x 256 surface: x 300 is taken and 301
// refused. Negative starts are allowed down to the lowest int, but negative sizes are not.
INSTANTIATE_TEST_SUITE_P(Rectangles, SetCutEdges,
                         ::testing::Values(SetCutCase{"AtTheRightEdge", 300, 0, 0, 5, 1},
                                           SetCutCase{"PastTheRightEdge", 301, 0, 0, 5, 0},
                                           SetCutCase{"AtTheBottomEdge", 0, 200, 5, 0, 1},
                                           SetCutCase{"PastTheBottomEdge", 0, 201, 5, 0, 0},
                                           SetCutCase{"NegativeStart", -10, -10, 5, 5, 1},
                                           SetCutCase{"NegativeWidth", 0, 0, -1, 5, 0},
                                           SetCutCase{"NegativeHeight", 0, 0, 5, -1, 0},
                                           SetCutCase{"LowestStart", -2147483647 - 1, 0, 5, 5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// An index inside the table overwrites that cut. Any other index, past the end or negative,
// appends a single cut at the end without filling a gap, so index 5 on an empty table lands at 0.
TEST_F(RenderListTest, SetCutOverwritesOrAppendsOne) {
    LoadImage(4, 64, 64);
    EXPECT_EQ(list().SetCut(4, 5, 1, 1, 1, 1, 0, 0), 1);
    EXPECT_EQ(list().CutCount(4), 1);
    EXPECT_EQ(list().GetCut(4, 0)->x, 1);
    EXPECT_EQ(list().SetCut(4, -3, 2, 2, 2, 2, 0, 0), 1);
    EXPECT_EQ(list().CutCount(4), 2);
    EXPECT_EQ(list().SetCut(4, 0, 3, 3, 3, 3, 7, 8), 1);
    EXPECT_EQ(list().CutCount(4), 2);
    int ox = 0, oy = 0;
    EXPECT_EQ(list().GetCutOffset(4, 0, &ox, &oy), 1);
    EXPECT_EQ(ox, 7);
    EXPECT_EQ(oy, 8);
    list().ClearCuts(4);
    EXPECT_EQ(list().CutCount(4), 0);
}

struct CutFileCase {
    const char* name;
    std::vector<std::uint8_t> file;
    int result;
    // Tells apart a refusal that leaves the table, which stays at 3, from a load that replaced
    // some or all of it.
    int cutsAfter;  // the table held 3 cuts before
};

class CutFiles : public RenderListTest, public ::testing::WithParamInterface<CutFileCase> {};

TEST_P(CutFiles, LoadIntoTheTable) {
    LoadImage(4, 100, 100);
    for (int i = 0; i < 3; ++i) {
        list().SetCut(4, i, 0, 0, 1, 1, 0, 0);
    }
    engine_.Folder().WriteHostFile("table.cut", GetParam().file);
    EXPECT_EQ(list().LoadCuts(4, "table.cut"), GetParam().result);
    EXPECT_EQ(list().CutCount(4), GetParam().cutsAfter);
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

const std::vector<CutRecord> kTwoCuts = {{0, 0, 10, 10, 0, 0}, {10, 0, 10, 10, -5, -5}};

// A file too short for its count is refused before the table is touched, so 3 cuts remain. A
// record starting beyond the 100 x 100 image is found later: the two before it have already
// replaced the table, and the load still returns 0. The truncated sizes follow the layout of a
// 20-byte header and 12-byte records: 20 + 12 + 6 ends halfway through the second record, and 18
// ends inside the header.
INSTANTIATE_TEST_SUITE_P(
    Files, CutFiles,
    ::testing::Values(
        CutFileCase{"Two", CutFile(kTwoCuts), 1, 2},
        CutFileCase{"CountZeroEmpties", CutFile({}), 1, 0},
        CutFileCase{"NegativeCountEmpties", CutFile({}, -4), 1, 0},
        CutFileCase{"ThirdBeyondTheImageKeepsTwo",
                    CutFile({kTwoCuts[0], kTwoCuts[1], {101, 0, 1, 1, 0, 0}}), 0, 2},
        CutFileCase{"CountBeyondTheData", CutFile(kTwoCuts, 3), 0, 3},
        CutFileCase{"HugeCount", CutFile(kTwoCuts, 0x7FFFFFFF), 0, 3},
        CutFileCase{"RecordCutShort", Truncated(CutFile(kTwoCuts), 20 + 12 + 6), 0, 3},
        CutFileCase{"NoCount", Truncated(CutFile(kTwoCuts), 18), 0, 3},
        CutFileCase{"WrongSignature", CutFile(kTwoCuts, 2, "QUILMAR_TEX_CUTX"), 0, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// Sizes are read as unsigned 16-bit values and offsets as signed ones, so 0xFFFF is a width of
// 65535 while -8 stays -8. The width reaches far past the 100-pixel image and still loads, since
// only the start is limited.
TEST_F(RenderListTest, CutFieldsAreWidenedWithAndWithoutSign) {
    LoadImage(4, 100, 100);
    engine_.Folder().WriteHostFile("wide.cut", CutFile({{1, 2, 0xFFFF, 3, -8, 0x7FFF}}));
    ASSERT_EQ(list().LoadCuts(4, "wide.cut"), 1);
    int ox = 0, oy = 0, w = 0, h = 0;
    list().GetCutOffset(4, 0, &ox, &oy);
    list().GetCutSize(4, 0, &w, &h);
    EXPECT_EQ(ox, -8);
    EXPECT_EQ(oy, 32767);
    EXPECT_EQ(w, 65535);
    EXPECT_EQ(h, 3);
}

TEST_F(RenderListTest, AMissingCutFileLeavesTheTable) {
    LoadImage(4, 100, 100);
    list().SetCut(4, 0, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(list().LoadCuts(4, "missing.cut"), 0);
    EXPECT_EQ(list().CutCount(4), 1);
}

// Cuts belong to the slot and not to its texture, so loading another image keeps them.
TEST_F(RenderListTest, ANewTextureKeepsTheOldCuts) {
    LoadImage(4, 100, 100);
    list().SetCut(4, 0, 0, 0, 10, 10, 0, 0);
    LoadImage(4, 50, 50);
    EXPECT_EQ(list().CutCount(4), 1);
}

}  // namespace
