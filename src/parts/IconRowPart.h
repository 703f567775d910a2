// Type 4: a base cut and as many icons after it as the bound variable says (at most max); a
// click on item k (0 to max) sets the variable to k. It sends no notify.
#pragma once

#include "parts/MenuPart.h"
#include "parts/PartRecord.h"

class IconRowPart : public MenuPart {
public:
    IconRowPart(Task* owner, int id);

    // kind, index, max, icon cut, base cut, w, h, dx, dy; a max above the item limit is
    // refused (a negative one gives no items)
    static std::int64_t ParamWords(PartParams params);
    void LoadParams(std::span<const std::uint32_t> params) override;
    // Items k = 0 to max, each w x h at the position plus (k dx, k dy).
    int HitTest(int x, int y) override;
    void UpdateNormal() override {}
    void UpdateHover() override;

    int HoveredItem() const { return hoveredItem_; }

protected:
    void DrawVisible() override;

private:
    int max_ = 0;
    int iconCut_ = 0;
    int baseCut_ = 0;
    int itemW_ = 0;
    int itemH_ = 0;
    int dx_ = 0;
    int dy_ = 0;
    int hoveredItem_ = 0;
};
