// The demo's lettered menu screens, each a texture with its cut table: the title menu's
// buttons, the options screen's headings, labels and choices, and the save and load list's
// slot frames with their digits. The gauges, icons and marks come from the menu atlas.
#pragma once

#include <vector>

#include "demoassets/AssetFiles.h"
#include "demoassets/Canvas.h"

namespace demoassets {

// "title_menu.png", 512 x 256: buttons of 160 x 36, start, load, options and quit, each in the
// looks normal, hovered and pressed: cut = 3 × button + look; then the message window's buttons
// of 64 x 22, skip, auto, backlog back and forward and voice replay: cut = 12 + 3 × button + look.
Canvas PaintTitleMenu();
std::vector<Cut> TitleMenuCuts();

// "options.png", 512 x 512. The labels are lettered from their left edge, the rest centred.
enum OptionsCut {
    kOptionsBack = 0,             // back button, 96 x 28: normal, hovered, pressed
    kOptionsHeadingSettings = 3,  // headings, 192 x 36: settings, save, load
    kOptionsHeadingSave = 4,
    kOptionsHeadingLoad = 5,
    kOptionsLabelMusic = 6,   // labels, 160 x 28: music, effects, voice, speed, font, screen
    kOptionsChoiceSlow = 12,  // choices, 96 x 28, each normal, hovered, selected: slow,
                              // normal, fast, gothic, mincho, windowed, full screen
    kOptionsSaveFailed = 33,  // the notice of a failed save, 320 x 56
    kOptionsCutCount = 34,
};
Canvas PaintOptionsAtlas();
std::vector<Cut> OptionsCuts();

// "saveload.png", 512 x 256: slot frames of 480 x 36 (saved, hovered, empty, empty and hovered)
// with "No.", the date and time separators and the scene label lettered in, then the digits 0
// to 9 (12 x 16). Digit places within a frame, each number from its lowest digit: slot 60, 48;
// year 136 to 100; month 174, 162; day 212, 200; hour 262, 250; minute 300, 288; second 338,
// 326; scene 432, 420; all at y 10.
enum SaveLoadCut {
    kSlotFrame = 0,
    kSlotDigit0 = 4,
    kSaveLoadCutCount = 14,
};
Canvas PaintSaveLoadAtlas();
std::vector<Cut> SaveLoadCuts();

// "choice.png", 256 x 128: the boxes of text choices, 240 x 40 and centred on their point:
// cut 0 the hovered one, cut 1 the others.
Canvas PaintChoiceBoxes();
std::vector<Cut> ChoiceBoxCuts();

}  // namespace demoassets
