/*
 * Picks one cut from a loaded list, with the bound variable as the index.
 */
#include "parts/SwitchImagePart.h"

void SwitchImagePart::LoadParams(std::span<const std::uint32_t> params) {
    BindVariable(ParamInt(params, 0), ParamInt(params, 1));
    const auto n = static_cast<std::size_t>(ParamInt(params, 2));
    cuts_.assign(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        cuts_[i] = ParamInt(params, 3 + i);
    }
}

void SwitchImagePart::DrawVisible() {
    // As unsigned, -1 becomes 4294967295, so the single size comparison also rejects negative
    // values.
    const auto value = static_cast<std::uint32_t>(GetValue());
    if (value >= cuts_.size() || cuts_[value] == -1) {
        return;
    }
    int x = 0, y = 0;
    GetDrawPos(&x, &y);
    DrawCut(x, y, cuts_[value]);
}
