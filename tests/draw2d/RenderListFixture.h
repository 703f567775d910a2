// A started device with the render list initialised, and writers of cut files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/ByteWriter.h"
#include "draw2d/RenderList.h"
#include "gfx/EngineDevice.h"
#include "gfx/Textures.h"
#include "platform_graphics/writers/ImageWriters.h"

namespace draw2d_test {

// One record of a cut file. CutFile writes the fields in this order as six 16-bit values, so a cut
// takes twelve bytes; only the offsets are signed.
struct CutRecord {
    std::uint16_t x, y, w, h;
    std::int16_t ox, oy;
};

// The count goes into the header as given and is not compared with the records, so a test can
// write a file whose count or signature disagrees with its contents.
inline std::vector<std::uint8_t> CutFile(const std::vector<CutRecord>& cuts, std::int32_t count,
                                         std::string_view signature = "QUILMAR_TEX_CUT_") {
    ByteWriter out;
    out.Append(signature);
    out.I32(count);
    for (const CutRecord& cut : cuts) {
        out.U16(cut.x);
        out.U16(cut.y);
        out.U16(cut.w);
        out.U16(cut.h);
        // The cast keeps the bit pattern: an offset of -1 is written as 0xFFFF.
        out.U16(static_cast<std::uint16_t>(cut.ox));
        out.U16(static_cast<std::uint16_t>(cut.oy));
    }
    return out.Bytes();
}

inline std::vector<std::uint8_t> CutFile(const std::vector<CutRecord>& cuts) {
    return CutFile(cuts, static_cast<std::int32_t>(cuts.size()));
}

class RenderListTest : public ::testing::Test {
protected:
    // Derived fixtures call this first, since their own set-up loads images and cuts into the list
    // initialised here.
    void SetUp() override {
        engine_.StartOrFail();
        ASSERT_EQ(list().Init(RenderList::kDrawPriority), 1);
        list().Update();
    }

    RenderList& list() { return GetRenderList(); }

    // A w x h image of one colour in the slot, loaded from a PNG file.
    void LoadImage(int slot, int width, int height, std::uint32_t colour = 0xFFFFFFFF) {
        const std::string name = "slot" + std::to_string(slot) + ".png";
        engine_.Folder().WriteHostFile(
            name, test_images::WritePng(width, height,
                                        test_images::Pixels(std::size_t(width) * height, colour),
                                        test_images::PngKind::kRgba));
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_EQ(list().LoadSlotTexture(slot, name), 1);
    }

    gfx_test::EngineDevice engine_;
};

}  // namespace draw2d_test
