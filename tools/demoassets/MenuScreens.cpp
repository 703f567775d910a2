/*
 * Paints the textures of the lettered menu screens, each through a pair of functions: one builds
 * the cut table, the other calls it and paints into the rectangles it returns, so picture and
 * table cannot drift apart. The order in which cuts are pushed matters as much as their places,
 * because the painters and the header's enumerators find a cut by its index. Frames are painted
 * before their text, which is blended on top.
 */
#include "demoassets/MenuScreens.h"

#include <algorithm>
#include <string>

#include "demoassets/Lettering.h"
#include "demoassets/MenuAtlas.h"

namespace demoassets {
namespace {

// A u8 literal is an array of char8_t, which std::string does not accept. Its bytes are UTF-8
// already, so they are read as char without conversion.
std::string Utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

const Rgba kInk{255, 255, 255, 255};
const Rgba kGold{255, 220, 120, 255};
const Rgba kShadow{10, 8, 30, 160};

// Lettering with a one-pixel shadow, centred from top to bottom and moved down by drop pixels.
void LetterAt(Canvas& c, int x, const Cut& at, int height, const std::string& utf8, Rgba ink,
              int drop) {
    // Text 20 pixels high in a 36-pixel button starts 8 pixels down, or 9 with a drop of 1. The
    // shadow is written first so that the ink covers it where they overlap.
    const int y = at.y + (at.h - height) / 2 + drop;
    Letter(c, x + 1, y + 1, height, utf8, kShadow);
    Letter(c, x, y, height, utf8, ink);
}

// Lettering centred in the rectangle.
void Label(Canvas& c, const Cut& at, int height, const char8_t* text, Rgba ink, int drop = 0) {
    const std::string utf8 = Utf8(text);
    LetterAt(c, at.x + (at.w - LetteringWidth(height, utf8)) / 2, at, height, utf8, ink, drop);
}

// Lettering from a margin inside the rectangle's left edge, so a column of them lines up.
void LeftLabel(Canvas& c, const Cut& at, int height, const char8_t* text, Rgba ink) {
    constexpr int kMargin = 8;
    LetterAt(c, at.x + kMargin, at, height, Utf8(text), ink, 0);
}

// Cuts laid out left to right from (0, top), wrapping at the texture's width.
class Flow {
public:
    Flow(int width, int top) : width_(width), x_(0), y_(top) {}
    Cut Next(int w, int h) {
        // The wrap is decided before the cut is placed and moves down by the finished row's
        // tallest cut plus a gap of 4. At width 512, cuts 96 wide start at 0, 100, 200, 300 and
        // 400; a sixth would end at 596, so it opens a new row.
        if (x_ + w > width_) {
            x_ = 0;
            y_ += rowHeight_ + 4;
            rowHeight_ = 0;
        }
        const Cut cut{x_, y_, w, h, 0, 0};
        x_ += w + 4;
        rowHeight_ = std::max(rowHeight_, h);
        return cut;
    }

private:
    int width_, x_, y_;
    int rowHeight_ = 0;
};

const char8_t* const kTitleButtons[] = {u8"はじめから", u8"つづきから", u8"設定", u8"終了"};
const char8_t* const kWindowButtons[] = {u8"スキップ", u8"オート", u8"前へ", u8"次へ", u8"音声"};
const char8_t* const kHeadings[] = {u8"設定", u8"セーブ", u8"ロード"};
const char8_t* const kLabels[] = {u8"音楽の音量", u8"効果音の音量", u8"音声の音量",
                                  u8"文字の速さ", u8"書体",         u8"画面"};
const char8_t* const kChoices[] = {u8"遅い", u8"普通",       u8"速い",  u8"ゴシック",
                                   u8"明朝", u8"ウィンドウ", u8"全画面"};

// A choice's look: 0 normal, 1 hovered, 2 selected.
void PaintChoice(Canvas& c, const Cut& at, const char8_t* text, int look) {
    static const struct {
        Rgba fill, edge, ink;
    } kLooks[3] = {
        {{20, 24, 50, 170}, {110, 120, 170, 220}, {190, 194, 215, 255}},
        {{50, 64, 130, 210}, {230, 235, 255, 255}, kInk},
        {{70, 54, 30, 220}, kGold, kGold},
    };
    c.FillRoundRect(at.x, at.y, at.w, at.h, 6, kLooks[look].fill);
    c.StrokeRoundRect(at.x, at.y, at.w, at.h, 6, 2, kLooks[look].edge);
    if (*text != 0) {
        Label(c, at, 16, text, kLooks[look].ink);
    }
}

}  // namespace

std::vector<Cut> TitleMenuCuts() {
    std::vector<Cut> cuts;
    for (int button = 0; button < 4; ++button) {
        for (int look = 0; look < 3; ++look) {
            cuts.push_back({look * 168, button * 40, 160, 36, 0, 0});
        }
    }
    // Here the looks run down the texture and the buttons across, but the look still varies
    // fastest in the table: button 1 in its normal look is cut 12 + 3 = 15, at (68, 164).
    for (int button = 0; button < 5; ++button) {
        for (int look = 0; look < 3; ++look) {
            cuts.push_back({button * 68, 164 + look * 26, 64, 22, 0, 0});
        }
    }
    return cuts;
}

Canvas PaintTitleMenu() {
    Canvas c(512, 256);
    const std::vector<Cut> cuts = TitleMenuCuts();
    for (int button = 0; button < 4; ++button) {
        for (int look = 0; look < 3; ++look) {
            const Cut& at = cuts[static_cast<std::size_t>(button * 3 + look)];
            PaintMenuButton(c, at, look);
            Label(c, at, 20, kTitleButtons[button], look == 2 ? kGold : kInk, look == 2 ? 1 : 0);
        }
    }
    for (int button = 0; button < 5; ++button) {
        for (int look = 0; look < 3; ++look) {
            const Cut& at = cuts[static_cast<std::size_t>(12 + button * 3 + look)];
            PaintMenuButton(c, at, look);
            Label(c, at, 12, kWindowButtons[button], look == 2 ? kGold : kInk, look == 2 ? 1 : 0);
        }
    }
    return c;
}

std::vector<Cut> OptionsCuts() {
    std::vector<Cut> cuts;
    Flow flow(512, 0);
    for (int look = 0; look < 3; ++look) {
        cuts.push_back(flow.Next(96, 28));
    }
    // Each group has its own Flow with a fixed top, which must clear the rows of the group above.
    // Two headings fit a row, so the third lies at y 72 and ends at 108, just above the labels at
    // 112. More or larger cuts in a group call for moving the tops below it.
    Flow headings(512, 32);
    for (int i = 0; i < 3; ++i) {
        cuts.push_back(headings.Next(192, 36));
    }
    Flow labels(512, 112);
    for (int i = 0; i < 6; ++i) {
        cuts.push_back(labels.Next(160, 28));
    }
    // Five of these fit a row, so the 21 cuts take five rows and end at 336 + 28 = 364, above the
    // notice at 372.
    Flow choices(512, 208);
    for (int i = 0; i < 7; ++i) {
        for (int look = 0; look < 3; ++look) {
            cuts.push_back(choices.Next(96, 28));
        }
    }
    cuts.push_back({0, 372, 320, 56, 0, 0});
    return cuts;
}

Canvas PaintOptionsAtlas() {
    Canvas c(512, 512);
    const std::vector<Cut> cuts = OptionsCuts();
    for (int look = 0; look < 3; ++look) {
        const Cut& at = cuts[static_cast<std::size_t>(kOptionsBack + look)];
        PaintMenuButton(c, at, look);
        Label(c, at, 16, u8"戻る", look == 2 ? kGold : kInk, look == 2 ? 1 : 0);
    }
    for (int i = 0; i < 3; ++i) {
        Label(c, cuts[static_cast<std::size_t>(kOptionsHeadingSettings + i)], 28, kHeadings[i],
              kInk);
    }
    for (int i = 0; i < 6; ++i) {
        LeftLabel(c, cuts[static_cast<std::size_t>(kOptionsLabelMusic + i)], 18, kLabels[i], kInk);
    }
    for (int i = 0; i < 7; ++i) {
        for (int look = 0; look < 3; ++look) {
            // Look 2 means selected here, while for the back button above it means pressed. The
            // last choice selected is cut 12 + 3 * 6 + 2 = 32, right before the notice.
            PaintChoice(c, cuts[static_cast<std::size_t>(kOptionsChoiceSlow + 3 * i + look)],
                        kChoices[i], look);
        }
    }
    const Cut& notice = cuts[kOptionsSaveFailed];
    c.FillRoundRect(notice.x, notice.y, notice.w, notice.h, 10, {40, 16, 24, 235});
    c.StrokeRoundRect(notice.x, notice.y, notice.w, notice.h, 10, 2, kGold);
    Label(c, notice, 20, u8"セーブできませんでした", kInk);
    return c;
}

std::vector<Cut> SaveLoadCuts() {
    std::vector<Cut> cuts;
    for (int look = 0; look < 4; ++look) {
        cuts.push_back({0, look * 40, 480, 36, 0, 0});
    }
    for (int digit = 0; digit < 10; ++digit) {
        cuts.push_back({digit * 14, 164, 12, 16, 0, 0});
    }
    return cuts;
}

Canvas PaintSaveLoadAtlas() {
    Canvas c(512, 256);
    const std::vector<Cut> cuts = SaveLoadCuts();
    for (int look = 0; look < 4; ++look) {
        const Cut& at = cuts[static_cast<std::size_t>(kSlotFrame + look)];
        PaintMenuRow(c, at, look);
        const Rgba ink = look < 2 ? kInk : Rgba{170, 170, 190, 255};
        Letter(c, at.x + 12, at.y + 9, 16, "No.", ink);
        if (look < 2) {
            // The separators sit in the gaps between the digit places listed in the header: the
            // year's lowest digit covers 136 to 148 and the month starts at 162, so the slash goes
            // at 150. Shifting one means shifting the digit places around it too.
            Letter(c, at.x + 150, at.y + 9, 16, "/", ink);
            Letter(c, at.x + 188, at.y + 9, 16, "/", ink);
            Letter(c, at.x + 276, at.y + 9, 16, ":", ink);
            Letter(c, at.x + 314, at.y + 9, 16, ":", ink);
            Letter(c, at.x + 372, at.y + 9, 16, Utf8(u8"場面"), ink);
        } else {
            // An empty slot shows no date, so its text starts at 100, where the year's highest
            // digit would stand.
            Letter(c, at.x + 100, at.y + 9, 16, Utf8(u8"空き"), ink);
        }
    }
    for (int digit = 0; digit < 10; ++digit) {
        const Cut& at = cuts[static_cast<std::size_t>(kSlotDigit0 + digit)];
        PaintMenuDigit(c, at.x, at.y, digit);
    }
    return c;
}

std::vector<Cut> ChoiceBoxCuts() {
    // The offsets are minus half of 240 and minus half of 40, which puts the box's centre on its
    // point.
    return {{0, 0, 240, 40, -120, -20}, {0, 44, 240, 40, -120, -20}};
}

Canvas PaintChoiceBoxes() {
    Canvas c(256, 128);
    const std::vector<Cut> cuts = ChoiceBoxCuts();
    // The table puts the hovered box first, but PaintChoice numbers hovered as 1 and normal as 0,
    // so the looks run opposite to the cut numbers.
    PaintChoice(c, cuts[0], u8"", 1);
    PaintChoice(c, cuts[1], u8"", 0);
    return c;
}

}  // namespace demoassets
