// Type 5: a bar length x value / max pixels wide, the whole cut stretched to it; the high cut
// from max on, the low cut below. A max of 0 draws nothing.
#pragma once

#include "parts/MenuPart.h"
#include "parts/PartRecord.h"

class GaugePart : public StillPart {
public:
    using StillPart::StillPart;

    // kind, index, max, low cut, high cut, length
    static std::int64_t ParamWords(PartParams) { return 6; }
    void LoadParams(std::span<const std::uint32_t> params) override;

protected:
    void DrawVisible() override;

private:
    int max_ = 0;
    int lowCut_ = 0;
    int highCut_ = 0;
    int length_ = 0;
};
