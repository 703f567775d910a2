// Type 9: a list of items, each with normal, hover and selected cuts; the item the bound
// variable names shows selected. A click notifies, then sets the variable to the item.
#pragma once

#include <vector>

#include "parts/MenuPart.h"
#include "parts/PartRecord.h"

struct OptionItem {
    int normalCut, hoverCut, selectedCut;
    int w, h;
    int dx, dy;  // from this item to the next
};

class OptionListPart : public MenuPart {
public:
    static constexpr std::size_t kItemWords = 7;

    OptionListPart(Task* owner, int id);

    // kind, index, count, notify value, then count items of 7 words
    static std::int64_t ParamWords(PartParams params) {
        return CountedParamWords(params, 4, 2, kItemWords);
    }
    void LoadParams(std::span<const std::uint32_t> params) override;
    // Item 0 at the position, item i + 1 at item i's position plus item i's (dx, dy). No item
    // under the mouse leaves the hovered item as it was.
    int HitTest(int x, int y) override;
    void UpdateNormal() override { hoveredItem_ = -1; }
    void UpdateHover() override;

    int HoveredItem() const { return hoveredItem_; }

protected:
    void DrawVisible() override;

private:
    int notifyValue_ = 0;
    int hoveredItem_ = -1;
    std::vector<OptionItem> items_;
};
