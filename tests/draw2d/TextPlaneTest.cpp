// Text surfaces and their planes through the render list, with the synthetic glyph source (at
// height 24 a one-byte character is a full box 12 wide and 18 high from the line's top).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "draw2d/RenderListFixture.h"
#include "gfx/Texture.h"
#include "platform/glyphs/SyntheticGlyphSource.h"
#include "support/InstalledGlyphs.h"

namespace {

using draw2d_test::RenderListTest;

constexpr int kHeight = 24;
// Has to equal the bytes Prefill writes, alpha first, since the tests compare untouched pixels
// with it.
constexpr std::uint32_t kPrefill = 0xFF102030;

// Draws on the canvas in slot 0 with glyphs of known size, so that positions can be computed. An
// 'A' is a solid box, and the 'B' defined here has an alpha of its own that MarkAt can find.
class TextPlanes : public RenderListTest {
protected:
    void SetUp() override {
        RenderListTest::SetUp();
        // 'B' at level 40 (alpha 160) marks where the text ends.
        platform::SyntheticGlyphSource::Glyph mark;
        mark.metrics = platform::GlyphMetrics{12, 18, 0, 18, 12, 0};
        mark.levels.assign(12 * 18, 40);
        glyphs().Define('B', mark);
    }

    platform::SyntheticGlyphSource& glyphs() { return glyphs_.Glyphs(); }
    // Looks the handle up on each call, so it follows a canvas that is replaced in its slot.
    Texture& canvas() { return *GetTexture(list().GetSlotTextureHandle(0)); }

    void Prefill() {
        FillTextureRect(list().GetSlotTextureHandle(0), 0, 0, 512, 512, 0x10, 0x20, 0x30, 0xFF);
    }

    std::uint32_t Pixel(int x, int y) { return gfx_test::ArgbPixel(canvas(), x, y); }

    // The left edge of the 'B' on the canvas row, or -1.
    int MarkAt(int row) {
        // Solid glyphs have alpha 255 and cleared pixels 0, so 160 belongs to the mark alone. The
        // scan runs from the left and stops at the first match, which is the glyph's left edge.
        for (int x = 0; x < 512; ++x) {
            if (Pixel(x, row) >> 24 == 160) {
                return x;
            }
        }
        return -1;
    }

    test_support::InstalledGlyphs<platform::SyntheticGlyphSource> glyphs_;
};

// The plane is clipped to the 512 x 512 canvas, but its cut keeps the rectangle asked for and an
// offset of minus half the size, rounded toward zero: 7 x 9 gives (-3, -4). In the first case the
// right edge 540 is cut to 512, leaving a width of 12, and the rows -10 to 20 leave a height of
// 20.
TEST_F(TextPlanes, PlanesAreClippedOnEverySideAndEachKeepsItsCut) {
    const struct {
        const char* label;
        int x, y, w, h;
        struct {
            int x, y, w, h;
        } clipped;
        struct {
            int x, y, w, h, ox, oy;
        } cut;
    } cases[] = {
        {"right and top", 500, -10, 40, 30, {500, 0, 12, 20}, {500, -10, 40, 30, -20, -15}},
        {"inside, odd width", 10, 20, 7, 9, {10, 20, 7, 9}, {10, 20, 7, 9, -3, -4}},
        {"both sides", -10, -20, 600, 600, {0, 0, 512, 512}, {-10, -20, 600, 600, -300, -300}},
        {"wholly left", -50, 0, 30, 10, {0, 0, 0, 10}, {-50, 0, 30, 10, -15, -5}},
        {"wholly right: the cut is refused", 600, 0, 10, 10, {512, 0, 0, 10}, {0, 0, 0, 0, 0, 0}},
        {"negative size: the cut is refused", 5, 5, -3, 4, {5, 5, 0, 4}, {0, 0, 0, 0, 0, 0}},
        {"after refused cuts", 1, 2, 3, 4, {1, 2, 3, 4}, {1, 2, 3, 4, -1, -2}},
    };
    int index = 0;
    // The cases add to one surface, so their order matters: a refused cut still takes a number as
    // an entry of zeros, and the last case shows that the numbers stay in step after two of them.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(list().AddTextPlane(0, c.x, c.y, c.w, c.h, kHeight, "face"), index);
        const TextPlane* plane = list().Surface(0).Plane(index);
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->x, c.clipped.x);
        EXPECT_EQ(plane->y, c.clipped.y);
        EXPECT_EQ(plane->w, c.clipped.w);
        EXPECT_EQ(plane->h, c.clipped.h);
        EXPECT_EQ(plane->textX, c.clipped.x);
        EXPECT_EQ(plane->textY, c.clipped.y);
        EXPECT_TRUE(plane->text.empty());
        ASSERT_EQ(list().CutCount(0), index + 1) << "plane and cut numbers stay alike";
        const TextureCut& cut = *list().GetCut(0, index);
        EXPECT_EQ(cut.x, c.cut.x);
        EXPECT_EQ(cut.y, c.cut.y);
        EXPECT_EQ(cut.w, c.cut.w);
        EXPECT_EQ(cut.h, c.cut.h);
        EXPECT_EQ(cut.ox, c.cut.ox);
        EXPECT_EQ(cut.oy, c.cut.oy);
        ++index;
    }
    EXPECT_EQ(list().CutCount(1), 0) << "the other surface's slot";
}

// Planes and cuts have to be emptied together, or a new plane 0 would no longer match cut 0. Only
// surfaces 0 and 1 exist; other numbers give -1.
TEST_F(TextPlanes, ClearingTheSurfaceStartsTheNumbersAgain) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(list().AddTextPlane(1, 10 * i, 0, 10, 10, kHeight, "face"), i);
    }
    EXPECT_EQ(list().CutCount(1), 3);
    list().ClearSurface(1);
    EXPECT_EQ(list().Surface(1).PlaneCount(), 0);
    EXPECT_EQ(list().CutCount(1), 0);
    EXPECT_EQ(list().AddTextPlane(1, 0, 0, 10, 10, kHeight, "face"), 0);
    EXPECT_EQ(list().Surface(1).TextureHandle(), list().GetSlotTextureHandle(1));
    EXPECT_EQ(list().AddTextPlane(2, 0, 0, 10, 10, kHeight, "face"), -1);
    EXPECT_EQ(list().AddTextPlane(-1, 0, 0, 10, 10, kHeight, "face"), -1);
}

TEST_F(TextPlanes, SettingTextClearsThePlaneAndDrawsAtItsOrigin) {
    // The coloured canvas tells pixels that were cleared, which become 0, from pixels that were
    // never touched.
    Prefill();
    const int plane = list().AddTextPlane(0, 100, 50, 60, 48, kHeight, "face");
    list().SetTextPlaneText(0, plane, "AB", 0x40, 0x80, 0xC0, 1, 0, 1);
    EXPECT_EQ(Pixel(100, 50), 0xFF4080C0u);
    // The 'A' is 12 wide, so the 'B' starts at 100 + 12.
    EXPECT_EQ(MarkAt(50), 112);
    EXPECT_EQ(Pixel(100, 50 + 20), 0u) << "inside the plane, below the glyphs: cleared";
    EXPECT_EQ(Pixel(99, 50), kPrefill) << "outside the plane";
    // Column 160 is the first one right of the plane, 100 + 60, and row 97 its last row, 50 + 48 -
    // 1.
    EXPECT_EQ(Pixel(160, 97), kPrefill);
    // A reference to the surface's own record, so the checks after ClearTextPlane see its changes.
    const TextPlane& record = *list().Surface(0).Plane(plane);
    EXPECT_EQ(record.text, "AB");
    EXPECT_EQ(record.red, 0x40);
    EXPECT_EQ(record.italic, 1);
    EXPECT_EQ(record.strikeOut, 1);

    list().ClearTextPlane(0, plane);
    EXPECT_EQ(Pixel(100, 50), 0u);
    EXPECT_EQ(MarkAt(50), -1);
    EXPECT_TRUE(record.text.empty());
    EXPECT_EQ(record.red, 0x40) << "the colour stays";
    list().RedrawSurface(0);
    EXPECT_EQ(Pixel(100, 50), 0u) << "an empty plane stays transparent";
    EXPECT_EQ(Pixel(99, 50), kPrefill);
}

TEST_F(TextPlanes, SettingBreaksOnlyAtLineFeedsAndTheRedrawAlsoAtTheWidth) {
    const int plane = list().AddTextPlane(0, 0, 0, 60, 100, kHeight, "face");
    list().SetTextPlaneText(0, plane, "AAAAB", 255, 255, 255, 0, 0, 0);
    // Four glyphs of 12 put the 'B' at 48.
    EXPECT_EQ(MarkAt(0), 48);
    // The redraw: after the fourth A the pen is at 48 and 48 + 24 > 60.
    list().RedrawSurface(0);
    EXPECT_EQ(MarkAt(0), -1);
    // The room needed is the font height, not the glyph's width of 12. The fourth 'A' stays on the
    // first line because 36 + 24 = 60 does not exceed 60; the 'B' moves to the next line, 24 rows
    // down.
    EXPECT_EQ(MarkAt(kHeight), 0);
}

TEST_F(TextPlanes, TheFaceChangesForTheNextDrawingOnly) {
    const int plane = list().AddTextPlane(0, 0, 0, 100, 30, kHeight, "first");
    list().SetTextPlaneText(0, plane, "A", 255, 255, 255, 0, 0, 0);
    const int drawn = glyphs().GlyphsDrawn();
    list().SetSurfaceFont(0, "second");
    // Setting the face draws nothing by itself; the redraw then asks for the new face at the
    // plane's old height.
    EXPECT_EQ(glyphs().GlyphsDrawn(), drawn);
    list().RedrawSurface(0);
    EXPECT_EQ(glyphs().Requests().front().face, "first");
    EXPECT_EQ(glyphs().Requests().back().face, "second");
    EXPECT_EQ(glyphs().Requests().back().height, kHeight);
}

TEST_F(TextPlanes, PlanesThatDoNotExistOrHoldNothingDrawNothing) {
    Prefill();
    // The right edge is -50 + 30 = -20, so clipping leaves a width of 0. The plane still exists as
    // number 0, and 1 is the first number without one.
    const int outside = list().AddTextPlane(0, -50, 0, 30, 10, kHeight, "face");
    list().SetTextPlaneText(0, outside, "A", 255, 255, 255, 0, 0, 0);
    for (const int plane : {-1, 1, 1000}) {
        list().SetTextPlaneText(0, plane, "A", 255, 255, 255, 0, 0, 0);
    }
    list().SetTextPlaneText(2, 0, "A", 255, 255, 255, 0, 0, 0);
    list().SetTextPlaneText(-1, 0, "A", 255, 255, 255, 0, 0, 0);
    list().RedrawSurface(0);
    list().RedrawSurface(5);
    EXPECT_EQ(glyphs().GlyphsDrawn(), 0);
    EXPECT_EQ(Pixel(0, 0), kPrefill) << "a plane with nothing left draws over no neighbour";
}

TEST_F(TextPlanes, ACanvasReplacedInItsSlotIsTheOneTheSurfaceDrawsOn) {
    // A failed load into the canvas's slot frees its handle, which the next texture takes.
    EXPECT_EQ(list().LoadSlotTexture(0, "missing.png"), 0);
    // Filled with the prefill colour, so that any drawing through the old handle would show in
    // this image.
    LoadImage(5, 64, 64, 0xFF102030);
    Texture& other = *GetTexture(list().GetSlotTextureHandle(5));
    const int plane = list().AddTextPlane(0, 0, 0, 60, 30, kHeight, "face");
    list().SetTextPlaneText(0, plane, "B", 255, 255, 255, 0, 0, 0);
    list().RedrawSurface(0);
    EXPECT_EQ(gfx_test::ArgbPixel(other, 0, 0), kPrefill) << "another slot's image is untouched";
    // Row 25 is below the 18 rows of a glyph but inside the plane, so this pixel would catch a
    // clearing of the plane as well.
    EXPECT_EQ(gfx_test::ArgbPixel(other, 20, 25), kPrefill);
    EXPECT_EQ(glyphs().GlyphsDrawn(), 0);

    // A canvas made again in the slot takes the text.
    ASSERT_EQ(list().CreateSlotTexture(0, 512, 512), 1);
    EXPECT_EQ(list().Surface(0).TextureHandle(), list().GetSlotTextureHandle(0));
    // The plane was added while the slot had no canvas; its record is kept and can be drawn once
    // there is one.
    list().SetTextPlaneText(0, plane, "B", 255, 255, 255, 0, 0, 0);
    EXPECT_EQ(MarkAt(0), 0);
    EXPECT_EQ(gfx_test::ArgbPixel(other, 0, 0), kPrefill);
}

}  // namespace
