// Type 2: the bound variable's value in digit cuts, lowest digit first, each further digit
// step x (digits - 1) pixels on from the one before, no leading zeros, at most digits digits.
// A negative value shows nothing.
#pragma once

#include <array>

#include "parts/MenuPart.h"
#include "parts/PartRecord.h"

class NumberPart : public StillPart {
public:
    using StillPart::StillPart;

    // kind, index, digits, step, then the cuts of the digits 0 to 9
    static std::int64_t ParamWords(PartParams) { return 14; }
    void LoadParams(std::span<const std::uint32_t> params) override;

protected:
    void DrawVisible() override;

private:
    int digits_ = 0;
    int step_ = 0;
    int advance_ = 0;
    std::array<int, 10> digitCuts_{};
};
