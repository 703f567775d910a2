// Types 3 and 7: one still cut. The tagged image carries a leading word that nothing reads.
#pragma once

#include "parts/MenuPart.h"
#include "parts/PartRecord.h"

class ImagePart : public StillPart {
public:
    using StillPart::StillPart;

    // cut
    static std::int64_t ParamWords(PartParams) { return 1; }
    void LoadParams(std::span<const std::uint32_t> params) override { cut_ = ParamInt(params, 0); }

protected:
    void DrawVisible() override;

    int cut_ = 0;
};

class TaggedImagePart : public ImagePart {
public:
    using ImagePart::ImagePart;

    // tag, cut
    static std::int64_t ParamWords(PartParams) { return 2; }
    void LoadParams(std::span<const std::uint32_t> params) override;
    int Tag() const { return tag_; }

private:
    int tag_ = 0;
};
