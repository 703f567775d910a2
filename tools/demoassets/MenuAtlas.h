// The demo's menu pieces in one 256 x 512 texture with its cut table: buttons in three looks,
// seven-segment digits, gauge bars, save-list rows, icons, option marks and switch lamps.
// Shapes only; lettering is drawn by the engine.
#pragma once

#include <vector>

#include "demoassets/AssetFiles.h"
#include "demoassets/Canvas.h"

namespace demoassets {

// Cut numbers of the atlas.
enum MenuAtlasCut {
    kMenuButton = 0,  // normal, hovered, pressed: 96 x 28
    kMenuButtonHover = 1,
    kMenuButtonPressed = 2,
    kMenuDigit0 = 3,     // digits 0 to 9: 12 x 16
    kMenuGaugeLow = 13,  // bars 128 x 10
    kMenuGaugeHigh = 14,
    kMenuRow = 15,  // save-list rows, 200 x 36: saved, hovered, empty, empty and hovered
    kMenuRowHover = 16,
    kMenuRowEmpty = 17,
    kMenuRowEmptyHover = 18,
    kMenuIcon = 19,  // 16 x 16: a filled dot, the speaker that leads an icon row
    kMenuIconBase = 20,
    kMenuOption = 21,  // option marks, 24 x 24: normal, hovered, selected
    kMenuOptionHover = 22,
    kMenuOptionSelected = 23,
    kMenuLampOn = 24,  // switch lamps, 24 x 24
    kMenuLampOff = 25,
    kMenuIconRowBase = 26,  // 176 x 16: the speaker and ten empty dots 16 pixels apart, the
                            // base of a row of ten icon dots
    kMenuCutCount = 27,
};

Canvas PaintMenuAtlas();
std::vector<Cut> MenuAtlasCuts();

// A button face of the atlas's style filling the cut's rectangle: look 0 normal, 1 hovered,
// 2 pressed.
void PaintMenuButton(Canvas& c, const Cut& at, int look);
// A save-list row filling the cut's rectangle: look 0 saved, 1 hovered, 2 empty, 3 empty and
// hovered.
void PaintMenuRow(Canvas& c, const Cut& at, int look);
// A seven-segment digit of the atlas, 12 x 16, with its top-left corner at (x, y).
void PaintMenuDigit(Canvas& c, int x, int y, int digit);

}  // namespace demoassets
