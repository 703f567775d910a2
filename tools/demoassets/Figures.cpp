/*
 * Paints a standing character from flat shapes on a transparent 256 x 448 canvas, with two colour
 * sets to choose from. It works from back to front, from the hair behind the body to the fringe
 * over the face, so moving a call changes what hides what.
 */
#include "demoassets/Pictures.h"

namespace demoassets {

Canvas PaintCharacter(int which) {
    struct Palette {
        Rgba hair, hairShade, dress, dressShade, ribbon;
    };
    const Palette palettes[] = {
        {{70, 44, 40, 255},
         {46, 28, 26, 255},
         {230, 120, 150, 255},
         {190, 86, 120, 255},
         {250, 230, 110, 255}},
        {{190, 200, 236, 255},
         {140, 150, 200, 255},
         {80, 120, 200, 255},
         {52, 86, 160, 255},
         {240, 100, 100, 255}},
    };
    // Even numbers take the first palette and odd ones the second. The number must not be
    // negative, since the remainder of -1 would index before the array.
    const Palette& p = palettes[which % 2];
    const Rgba skin{252, 226, 206, 255}, skinShade{236, 196, 176, 255};
    Canvas c(256, 448);
    // Hair behind the body.
    c.FillRoundRect(70, 60, 116, 190, 50, p.hairShade);
    // Dress and arms.
    c.FillPolygon({{128, 170}, {196, 430}, {60, 430}}, p.dress);
    // Shares the apex and left edge of the dress, so the lighter colour remains only on the right,
    // from x = 150 to 196 at the hem.
    c.FillPolygon({{128, 170}, {150, 430}, {60, 430}}, p.dressShade);
    c.FillRoundRect(96, 160, 64, 90, 20, p.dress);
    c.FillRoundRect(72, 180, 22, 120, 10, skinShade);
    c.FillRoundRect(162, 180, 22, 120, 10, skin);
    // Neck, head, face.
    c.FillRect(118, 140, 20, 26, skinShade);
    c.FillCircle(128, 104, 46, skin);
    c.FillCircle(112, 110, 5, {60, 50, 70, 255});
    c.FillCircle(144, 110, 5, {60, 50, 70, 255});
    c.FillCircle(110, 108, 1.6, {255, 255, 255, 255});
    c.FillCircle(142, 108, 1.6, {255, 255, 255, 255});
    c.FillRoundRect(120, 128, 16, 4, 2, {210, 110, 110, 255});
    // Alpha 110 lets the skin show through, which tints the cheeks instead of covering them.
    c.FillCircle(100, 124, 7, {250, 170, 170, 110});
    c.FillCircle(156, 124, 7, {250, 170, 170, 110});
    // Fringe and ribbon.
    c.FillPolygon(
        {{80, 100}, {90, 60}, {128, 48}, {166, 60}, {176, 100}, {150, 80}, {128, 92}, {104, 80}},
        p.hair);
    c.FillPolygon({{150, 52}, {178, 36}, {176, 66}}, p.ribbon);
    c.FillPolygon({{150, 52}, {170, 74}, {140, 70}}, p.ribbon);
    // Feet.
    c.FillRoundRect(96, 428, 26, 14, 6, {80, 60, 60, 255});
    c.FillRoundRect(134, 428, 26, 14, 6, {80, 60, 60, 255});
    return c;
}

}  // namespace demoassets
