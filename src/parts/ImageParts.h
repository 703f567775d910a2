// Types 3 and 7: one still cut. The tagged image carries a leading word that nothing reads.
#pragma once

#include "parts/MenuPart.h"
#include "parts/PartRecord.h"

class ImagePart : public MenuPart {
public:
    ImagePart(Task* owner, int id) : MenuPart(owner, id) {}

    // cut
    static std::int64_t ParamWords(PartParams) { return 1; }
    void LoadParams(std::span<const std::uint32_t> params) override { cut_ = ParamInt(params, 0); }
    void UpdateNormal() override {}
    void UpdateHover() override {}

protected:
    void DrawVisible() override;

    int cut_ = 0;
};

class TaggedImagePart : public ImagePart {
public:
    TaggedImagePart(Task* owner, int id) : ImagePart(owner, id) {}

    // tag, cut
    static std::int64_t ParamWords(PartParams) { return 2; }
    void LoadParams(std::span<const std::uint32_t> params) override;
    int Tag() const { return tag_; }

private:
    int tag_ = 0;
};
