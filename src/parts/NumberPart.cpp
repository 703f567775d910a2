/*
 * Loads a number display's parameters and draws its bound value by splitting decimal digits off
 * the low end.
 */
#include "parts/NumberPart.h"

void NumberPart::LoadParams(std::span<const std::uint32_t> params) {
    BindVariable(ParamInt(params, 0), ParamInt(params, 1));
    digits_ = ParamInt(params, 2);
    step_ = ParamInt(params, 3);
    advance_ = WrapMul(step_, WrapAdd(digits_, -1));
    for (std::size_t i = 0; i < digitCuts_.size(); ++i) {
        digitCuts_[i] = ParamInt(params, 4 + i);
    }
}

void NumberPart::DrawVisible() {
    int value = GetValue();
    if (digits_ <= 0 || value < 0) {
        return;
    }
    int x = 0, y = 0;
    GetDrawPos(&x, &y);
    // With digits_ at 3, the value 1234 draws 4, 3 and 2, then stops. The test follows the draw,
    // so 0 still shows one digit.
    for (int drawn = 1;; ++drawn) {
        DrawCut(x, y, digitCuts_[static_cast<std::size_t>(value % 10)]);
        if (value < 10 || drawn >= digits_) {
            break;
        }
        x = WrapAdd(x, advance_);
        value /= 10;
    }
}
