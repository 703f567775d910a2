/*
 * Draws a bar whose width follows the bound variable, read afresh at each draw.
 */
#include "parts/GaugePart.h"

void GaugePart::LoadParams(std::span<const std::uint32_t> params) {
    BindVariable(ParamInt(params, 0), ParamInt(params, 1));
    max_ = ParamInt(params, 2);
    lowCut_ = ParamInt(params, 3);
    highCut_ = ParamInt(params, 4);
    length_ = ParamInt(params, 5);
}

void GaugePart::DrawVisible() {
    if (max_ == 0) {
        return;
    }
    const int value = GetValue();
    const int cut = value >= max_ ? highCut_ : lowCut_;
    // Divided as floats, since 30 / 100 in integers would be 0: with a length of 200 the bar is 60
    // wide.
    const float width =
        static_cast<float>(length_) * (static_cast<float>(value) / static_cast<float>(max_));
    int x = 0, y = 0;
    GetDrawPos(&x, &y);
    DrawSpriteWidth(x, y, textureSlot_, cut, 255, GetDepth(), width);
}
