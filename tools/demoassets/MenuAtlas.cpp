/*
 * Paints the menu pieces into one texture and gives out the rectangles they lie in. Both halves
 * rest on a single table, kCuts: PaintMenuAtlas reads where to paint from it and MenuAtlasCuts
 * returns a copy, so a piece is moved by changing its entry. The button, row and digit painters
 * take their place as an argument and keep no state, which lets another texture reuse the same
 * style elsewhere.
 */
#include "demoassets/MenuAtlas.h"

#include <iterator>

namespace demoassets {

namespace {

// The gradient has square corners, so its alpha is multiplied by that of a white rounded
// rectangle: where the mask's alpha is 128 the pixel gets 255 * 128 / 255 = 128. Put replaces
// whatever lay in the rectangle, transparent corners included, and the edge is blended on last.
void PaintButtonFace(Canvas& c, const Cut& at, Rgba top, Rgba bottom, Rgba edge) {
    Canvas face(at.w, at.h);
    face.FillRoundRect(0, 0, at.w, at.h, 8, {255, 255, 255, 255});
    Canvas shade(at.w, at.h);
    shade.VerticalGradient(0, 0, at.w, at.h, top, bottom);
    for (int y = 0; y < at.h; ++y) {
        for (int x = 0; x < at.w; ++x) {
            Rgba pixel = shade.At(x, y);
            pixel.a = static_cast<std::uint8_t>(pixel.a * face.At(x, y).a / 255);
            c.Put(at.x + x, at.y + y, pixel);
        }
    }
    c.StrokeRoundRect(at.x, at.y, at.w, at.h, 8, 2, edge);
}

// Entries stand in the order of MenuAtlasCut, whose values index this table. Dropping one from the
// middle still compiles: the later entries move up by one and the last becomes all zeros.
const Cut kCuts[kMenuCutCount] = {
    {0, 0, 96, 28, 0, 0},    {0, 32, 96, 28, 0, 0},    {0, 64, 96, 28, 0, 0},
    {100, 0, 12, 16, 0, 0},  {112, 0, 12, 16, 0, 0},   {124, 0, 12, 16, 0, 0},
    {136, 0, 12, 16, 0, 0},  {148, 0, 12, 16, 0, 0},   {160, 0, 12, 16, 0, 0},
    {172, 0, 12, 16, 0, 0},  {184, 0, 12, 16, 0, 0},   {196, 0, 12, 16, 0, 0},
    {208, 0, 12, 16, 0, 0},  {100, 20, 128, 10, 0, 0}, {100, 34, 128, 10, 0, 0},
    {0, 100, 200, 36, 0, 0}, {0, 140, 200, 36, 0, 0},  {0, 180, 200, 36, 0, 0},
    {0, 220, 200, 36, 0, 0}, {100, 50, 16, 16, 0, 0},  {120, 50, 16, 16, 0, 0},
    {100, 70, 24, 24, 0, 0}, {128, 70, 24, 24, 0, 0},  {156, 70, 24, 24, 0, 0},
    {204, 50, 24, 24, 0, 0}, {204, 74, 24, 24, 0, 0},  {0, 260, 176, 16, 0, 0},
};

// The speaker that leads an icon row, in the 16 x 16 square at (x, y).
void PaintSpeaker(Canvas& c, int x, int y) {
    const Rgba ink{230, 230, 240, 255};
    c.FillRect(x + 2, y + 5, 4, 6, ink);
    // The cone widens from the box's 6 rows at its left edge to 14 at its right. The corners go
    // round in order and the shape is convex, as FillPolygon needs.
    c.FillPolygon(
        {{x + 6.0, y + 5.0}, {x + 12.0, y + 1.0}, {x + 12.0, y + 15.0}, {x + 6.0, y + 11.0}}, ink);
}

}  // namespace

void PaintMenuDigit(Canvas& c, int x, int y, int digit) {
    // Segments a to g of the digits 0 to 9, bit 0 for a.
    static constexpr int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                          0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const Rgba ink{250, 240, 200, 255};
    const struct {
        int x, y, w, h;
    } segments[7] = {{3, 1, 6, 2}, {9, 3, 2, 5}, {9, 9, 2, 5}, {3, 14, 6, 2},
                     {1, 9, 2, 5}, {1, 3, 2, 5}, {3, 7, 6, 2}};
    for (int s = 0; s < 7; ++s) {
        // The shift binds tighter than the mask, so this tests bit s: digit 1 is 0x06, bits 1 and
        // 2, which fills the two right-hand bars. The digit must be 0 to 9, being the table's
        // index.
        if (kSegments[digit] & 1 << s) {
            c.FillRect(x + segments[s].x, y + segments[s].y, segments[s].w, segments[s].h, ink);
        }
    }
}

void PaintMenuButton(Canvas& c, const Cut& at, int look) {
    static const struct {
        Rgba top, bottom, edge;
    } kLooks[3] = {
        {{90, 100, 170, 255}, {50, 56, 110, 255}, {200, 210, 255, 255}},
        {{130, 150, 230, 255}, {70, 84, 160, 255}, {255, 255, 255, 255}},
        {{40, 44, 90, 255}, {80, 90, 160, 255}, {255, 220, 120, 255}},
    };
    const auto& colours = kLooks[look];
    PaintButtonFace(c, at, colours.top, colours.bottom, colours.edge);
}

void PaintMenuRow(Canvas& c, const Cut& at, int look) {
    static const struct {
        Rgba fill, edge;
    } kLooks[4] = {
        {{30, 40, 80, 220}, {150, 170, 240, 255}},
        {{60, 80, 150, 230}, {255, 255, 255, 255}},
        {{30, 30, 40, 150}, {90, 90, 110, 200}},
        {{50, 50, 70, 180}, {200, 200, 220, 230}},
    };
    // Fill and edge share a rectangle one pixel inside the cut, 198 x 34 for a 200 x 36 row, and
    // are blended over what is already there, unlike a button face.
    c.FillRoundRect(at.x + 1, at.y + 1, at.w - 2, at.h - 2, 6, kLooks[look].fill);
    c.StrokeRoundRect(at.x + 1, at.y + 1, at.w - 2, at.h - 2, 6, 2, kLooks[look].edge);
}

Canvas PaintMenuAtlas() {
    Canvas c(256, 512);
    for (int look = 0; look < 3; ++look) {
        PaintMenuButton(c, kCuts[kMenuButton + look], look);
    }
    for (int digit = 0; digit < 10; ++digit) {
        const Cut& at = kCuts[kMenuDigit0 + digit];
        PaintMenuDigit(c, at.x, at.y, digit);
    }
    const Cut& low = kCuts[kMenuGaugeLow];
    c.VerticalGradient(low.x, low.y, low.w, low.h, {120, 220, 140, 255}, {40, 140, 70, 255});
    const Cut& high = kCuts[kMenuGaugeHigh];
    c.VerticalGradient(high.x, high.y, high.w, high.h, {250, 200, 90, 255}, {200, 110, 40, 255});
    for (int look = 0; look < 4; ++look) {
        PaintMenuRow(c, kCuts[kMenuRow + look], look);
    }
    const Cut& icon = kCuts[kMenuIcon];
    c.FillCircle(icon.x + 8, icon.y + 8, 6, {255, 150, 170, 255});
    PaintSpeaker(c, kCuts[kMenuIconBase].x, kCuts[kMenuIconBase].y);
    // The row's empty dots lie where the icons cover them; the rings edge the icons too.
    const Cut& row = kCuts[kMenuIconRowBase];
    PaintSpeaker(c, row.x, row.y);
    // Dot 1 is centred 24 pixels from the row's left edge and dot 10 at 168, so the last dot's
    // 16-pixel square ends at 176, the cut's width.
    for (int dot = 1; dot <= 10; ++dot) {
        c.StrokeCircle(row.x + 16 * dot + 8, row.y + 8, 6, 1.5, {200, 196, 220, 230});
    }
    const Rgba ring{200, 210, 250, 255};
    for (int look = 0; look < 3; ++look) {
        const Cut& at = kCuts[kMenuOption + look];
        // A disc of radius 8 over one of radius 10 leaves a ring 2 pixels wide. The selected look
        // keeps the normal look's dark middle and adds a smaller disc on it.
        c.FillCircle(at.x + 12, at.y + 12, 10, ring);
        c.FillCircle(at.x + 12, at.y + 12, 8,
                     look == 1 ? Rgba{70, 90, 170, 255} : Rgba{30, 36, 70, 255});
        if (look == 2) {
            c.FillCircle(at.x + 12, at.y + 12, 5, {255, 220, 110, 255});
        }
    }
    const Cut& on = kCuts[kMenuLampOn];
    c.FillRoundRect(on.x + 2, on.y + 2, 20, 20, 5, {90, 230, 120, 255});
    const Cut& off = kCuts[kMenuLampOff];
    c.FillRoundRect(off.x + 2, off.y + 2, 20, 20, 5, {80, 80, 90, 255});
    return c;
}

std::vector<Cut> MenuAtlasCuts() {
    return std::vector<Cut>(std::begin(kCuts), std::end(kCuts));
}

}  // namespace demoassets
