/*
 * Lays out a list by adding up the items' dx and dy, in the same way for hit testing and for
 * drawing. HitTest hands hoveredItem_ to the search as the place for its result; UpdateHover
 * writes that index to the bound variable on a click, and DrawVisible picks the hover cut by it.
 */
#include "parts/OptionListPart.h"

#include <algorithm>

OptionListPart::OptionListPart(Task* owner, int id) : MenuPart(owner, id) {
    clickable_ = 1;
}

void OptionListPart::LoadParams(std::span<const std::uint32_t> params) {
    BindVariable(ParamInt(params, 0), ParamInt(params, 1));
    // The cast and the reserve rely on CreateMenuPart having refused a count below 0 or above
    // 4096.
    const auto count = static_cast<std::size_t>(ParamInt(params, 2));
    notifyValue_ = ParamInt(params, 3);
    items_.clear();
    items_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 4 + i * kItemWords;
        items_.push_back(OptionItem{ParamInt(params, at), ParamInt(params, at + 1),
                                    ParamInt(params, at + 2), ParamInt(params, at + 3),
                                    ParamInt(params, at + 4), ParamInt(params, at + 5),
                                    ParamInt(params, at + 6)});
    }
}

int OptionListPart::HitTest(int x, int y) {
    int ix = 0, iy = 0;
    return HitItems(
        x, y, static_cast<int>(items_.size()),
        [&](int k, int px, int py) {
            // The position builds up from call to call, so items must be asked for in order from
            // 0; item 0 restarts it at the part's position.
            if (k == 0) {
                ix = px;
                iy = py;
            }
            const OptionItem& option = items_[static_cast<std::size_t>(k)];
            const PartRect rect{ix, iy, option.w, option.h};
            ix = WrapAdd(ix, option.dx);
            iy = WrapAdd(iy, option.dy);
            return rect;
        },
        hoveredItem_);
}

void OptionListPart::UpdateHover() {
    if (visible_ == 1 && LeftClicked()) {
        Notify(0, notifyValue_, 0, 0, 0);
        SetValue(hoveredItem_);
    }
}

void OptionListPart::DrawVisible() {
    int x = 0, y = 0;
    GetDrawPos(&x, &y);
    // With 3 items a value of 7 becomes 3, which matches no index, so no item shows selected; a
    // negative value matches none either.
    const int selected = std::min(GetValue(), static_cast<int>(items_.size()));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const OptionItem& item = items_[i];
        const int index = static_cast<int>(i);
        const int cut = index == selected       ? item.selectedCut
                        : index == hoveredItem_ ? item.hoverCut
                                                : item.normalCut;
        // An item with cut -1 is invisible but still moves the position on for those after it.
        if (cut != -1) {
            DrawCut(x, y, cut);
        }
        x = WrapAdd(x, item.dx);
        y = WrapAdd(y, item.dy);
    }
}
