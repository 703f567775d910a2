/*
 * Paints the mouse pointer and the message window by layering shapes on transparent canvases.
 */
#include "demoassets/Pictures.h"

namespace demoassets {

Canvas PaintCursor() {
    Canvas c(32, 32);
    c.FillPolygon({{0, 0}, {0, 24}, {6.5, 18}, {11, 28}, {15, 26}, {10.5, 16.5}, {18, 16.5}},
                  {30, 30, 40, 255});
    // Lies within the dark shape, whose uncovered rim becomes the outline.
    c.FillPolygon(
        {{1.5, 3.5}, {1.5, 20.5}, {7, 15.5}, {11.5, 25}, {13, 24.3}, {8.5, 15}, {14.5, 15}},
        {255, 255, 255, 255});
    return c;
}

Canvas PaintMessageWindow() {
    Canvas c(640, 160);
    // Alpha 190 keeps the panel about three quarters opaque.
    c.FillRoundRect(8, 4, 624, 152, 14, {16, 20, 44, 190});
    c.StrokeRoundRect(8, 4, 624, 152, 14, 3, {220, 226, 255, 230});
    c.StrokeRoundRect(14, 10, 612, 140, 10, 1, {160, 170, 230, 160});
    return c;
}

}  // namespace demoassets
