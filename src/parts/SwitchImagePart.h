// Type 1: one of n cuts chosen by the bound variable's value; a value outside 0..n-1, or an
// entry of -1, shows nothing.
#pragma once

#include <vector>

#include "parts/MenuPart.h"
#include "parts/PartRecord.h"

class SwitchImagePart : public StillPart {
public:
    using StillPart::StillPart;

    // kind, index, n, then n cuts
    static std::int64_t ParamWords(PartParams params) { return CountedParamWords(params, 3, 2, 1); }
    void LoadParams(std::span<const std::uint32_t> params) override;

protected:
    void DrawVisible() override;

private:
    std::vector<int> cuts_;
};
