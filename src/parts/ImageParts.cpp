/*
 * Draws one cut, fixed when the parameters load; both types share the drawing.
 */
#include "parts/ImageParts.h"

void ImagePart::DrawVisible() {
    int x = 0, y = 0;
    GetDrawPos(&x, &y);
    DrawCut(x, y, cut_);
}

void TaggedImagePart::LoadParams(std::span<const std::uint32_t> params) {
    tag_ = ParamInt(params, 0);
    cut_ = ParamInt(params, 1);
}
