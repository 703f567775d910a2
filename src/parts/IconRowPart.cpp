/*
 * Shows a number as a row of icons and lets a click change it. HitTest records the item under the
 * mouse in hoveredItem_, UpdateHover writes that index to the bound variable, and the next draw
 * reads the variable back.
 */
#include "parts/IconRowPart.h"

#include <algorithm>

IconRowPart::IconRowPart(Task* owner, int id) : MenuPart(owner, id) {
    clickable_ = 1;
}

std::int64_t IconRowPart::ParamWords(PartParams params) {
    return ParamInt(params, 2) > kMaxPartItems ? -1 : 9;
}

void IconRowPart::LoadParams(std::span<const std::uint32_t> params) {
    BindVariable(ParamInt(params, 0), ParamInt(params, 1));
    max_ = ParamInt(params, 2);
    iconCut_ = ParamInt(params, 3);
    baseCut_ = ParamInt(params, 4);
    itemW_ = ParamInt(params, 5);
    itemH_ = ParamInt(params, 6);
    dx_ = ParamInt(params, 7);
    dy_ = ParamInt(params, 8);
}

int IconRowPart::HitTest(int x, int y) {
    return HitItems(
        x, y, max_ < 0 ? 0 : max_ + 1,
        [this](int k, int px, int py) {
            return PartRect{WrapAdd(px, WrapMul(k, dx_)), WrapAdd(py, WrapMul(k, dy_)), itemW_,
                            itemH_};
        },
        hoveredItem_);
}

void IconRowPart::UpdateHover() {
    if (visible_ == 1 && LeftClicked()) {
        SetValue(hoveredItem_);
    }
}

void IconRowPart::DrawVisible() {
    int x = 0, y = 0;
    GetDrawPos(&x, &y);
    const int icons = std::min(GetValue(), max_);
    DrawCut(x, y, baseCut_);
    // Starts at 1 since the base cut fills place 0; a value of 0 or below draws no icons.
    for (int k = 1; k <= icons; ++k) {
        DrawCut(WrapAdd(x, WrapMul(k, dx_)), WrapAdd(y, WrapMul(k, dy_)), iconCut_);
    }
}
