// Frames the device did not change reach the presenter marked unchanged, and clears that
// would write what the buffers already hold are skipped; neither may lose a drawn pixel.
#include "platform_graphics/DeviceFixture.h"

namespace graphics_test {
namespace {

class FrameChange : public DeviceTest {
public:
    // For the steps of a table.
    using DeviceTest::device_;
    using DeviceTest::DrawQuad;

protected:
    void SetUp() override {
        DeviceTest::SetUp();
        CreateDevice(WindowedParameters(D3DFMT_D16));
        UseQuadStates();
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
    }

    // Whether the frame of this present was marked changed.
    bool PresentChanged() {
        const int before = graphics_->ChangedPresentCount();
        EXPECT_EQ(device_->EndScene(), D3D_OK);
        EXPECT_EQ(device_->Present(nullptr, nullptr, kNoWindow, nullptr), D3D_OK);
        EXPECT_EQ(device_->BeginScene(), D3D_OK);
        return graphics_->ChangedPresentCount() > before;
    }

public:
    void Clear(std::uint32_t colour, float z = 1) {
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, colour, z, 0),
                  D3D_OK);
    }
};

TEST_F(FrameChange, OnlyWritesToTheBackBufferChangeTheFrame) {
    struct Step {
        const char* name;
        void (*act)(FrameChange&);
        bool changed;
    };
    const Step steps[] = {
        {"the first frame", [](FrameChange&) {}, true},
        {"nothing", [](FrameChange&) {}, false},
        {"a clear to the black it holds", [](FrameChange& t) { t.Clear(0); }, false},
        {"a clear to red", [](FrameChange& t) { t.Clear(0xFFFF0000u); }, true},
        {"a clear to red again", [](FrameChange& t) { t.Clear(0x00FF0000u); }, false},
        {"a quad", [](FrameChange& t) { t.DrawQuad(Quad(10, 10, 20, 20, 0xFF00FF00u)); }, true},
        {"a clear to red after the quad", [](FrameChange& t) { t.Clear(0xFFFF0000u); }, true},
        {"a corner cleared to red",
         [](FrameChange& t) {
             const D3DRECT corner{0, 0, 8, 8};
             t.device_->Clear(1, &corner, D3DCLEAR_TARGET, 0xFFFF0000u, 1, 0);
         },
         true},
        {"a clear to red after a partial clear", [](FrameChange& t) { t.Clear(0xFFFF0000u); },
         true},
        {"a clear by a rectangle over the whole target",
         [](FrameChange& t) {
             const D3DRECT all{-5, -5, 700, 500};
             t.device_->Clear(1, &all, D3DCLEAR_TARGET, 0xFFFF0000u, 1, 0);
         },
         false},
        {"a reset",
         [](FrameChange& t) {
             D3DPRESENT_PARAMETERS params = WindowedParameters(D3DFMT_D16);
             t.device_->Reset(&params);
             t.device_->BeginScene();
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act(*this);
        EXPECT_EQ(PresentChanged(), step.changed);
    }
}

TEST_F(FrameChange, ASkippedClearLeavesNoDrawnPixelBehind) {
    Clear(0xFFFF0000u);
    // A quad drawn with depth writes at z 0.5, then both buffers cleared to what they held.
    device_->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    device_->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESS);
    ASSERT_EQ(DrawQuad(Quad(10, 10, 20, 20, 0xFF00FF00u, 0, 0, 1, 1, 0.5f)), D3D_OK);
    EXPECT_EQ(Pixel(15, 15), 0xFF00FF00u);
    Clear(0xFFFF0000u);
    EXPECT_EQ(Pixel(15, 15), 0xFFFF0000u);
    // The depth clear ran too: a quad behind the first one's depth now passes.
    ASSERT_EQ(DrawQuad(Quad(10, 10, 20, 20, 0xFF0000FFu, 0, 0, 1, 1, 0.7f)), D3D_OK);
    EXPECT_EQ(Pixel(15, 15), 0xFF0000FFu);
    // An unchanged frame presented again is still the whole frame.
    PresentChanged();
    PresentChanged();
    EXPECT_EQ(graphics_->LastFrame()[15 * 640 + 15], 0xFF0000FFu);
    EXPECT_EQ(graphics_->LastFrame()[0], 0xFFFF0000u);
}

}  // namespace
}  // namespace graphics_test
