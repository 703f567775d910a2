// A headless graphics facility installed in the platform bundle, its interface object and a
// windowed 640 x 480 device with a 16-bit depth buffer, plus helpers to draw screen quads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/graphics/D3D8.h"
#include "platform/graphics/HeadlessGraphics.h"
#include "platform_graphics/WindowedParameters.h"

namespace graphics_test {

using namespace platform;

// The field order is the memory layout that kFvfScreenVertex announces: position with rhw, diffuse
// colour, one pair of texture coordinates. It takes 28 bytes, which DrawQuad passes as the stride.
// Reordering or adding fields would make the device read wrong values.
struct ScreenVertex {
    float x, y, z, rhw;
    std::uint32_t colour;
    float u, v;
};

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the graphics member is replaced; the rest of the bundle stays as it was. The bundle
        // has to be installed before Direct3DCreate8, which finds the facility through it.
        previous_ = Current();
        Platform bundle = previous_;
        bundle.graphics = graphics_.get();
        Install(bundle);
        d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
        ASSERT_NE(d3d_, nullptr);
    }

    // The counts of 0 make every test that leaks a reference to the device or the interface fail.
    // A test that releases device_ itself must set it to null, or it would be released twice. The
    // old bundle goes back in before graphics_ is destroyed, so the installed bundle does not keep
    // a dangling pointer.
    void TearDown() override {
        if (device_ != nullptr) {
            EXPECT_EQ(device_->Release(), 0u);
        }
        if (d3d_ != nullptr) {
            EXPECT_EQ(d3d_->Release(), 0u);
        }
        Install(previous_);
    }

    // The parameters are taken by value because device creation writes completed values back into
    // them. The result lands in device_, which TearDown releases.
    void CreateDevice(D3DPRESENT_PARAMETERS params = WindowedParameters()) {
        ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, kNoWindow,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &params, &device_),
                  D3D_OK);
    }

    // The default device, cleared to opaque black with depth 1, inside a scene.
    void BeginBlackScene() {
        CreateDevice();
        ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1, 0),
                  D3D_OK);
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
    }

    // A quad in the engine's corner order (top-left, top-right, bottom-left, bottom-right).
    static std::vector<ScreenVertex> Quad(float left, float top, float right, float bottom,
                                          std::uint32_t colour, float u0 = 0, float v0 = 0,
                                          float u1 = 1, float v1 = 1, float z = 0.5f) {
        // With rhw 1 the coordinates are final screen pixels and are not transformed. All four
        // corners share one depth and one colour.
        return {{left, top, z, 1, colour, u0, v0},
                {right, top, z, 1, colour, u1, v0},
                {left, bottom, z, 1, colour, u0, v1},
                {right, bottom, z, 1, colour, u1, v1}};
    }

    HRESULT DrawQuad(const std::vector<ScreenVertex>& quad) {
        // Both triangles run clockwise on the screen, 0-1-2 and 2-1-3, and share the edge from 1
        // to 2. The default culling of counter-clockwise faces therefore keeps them. The quad must
        // hold four vertices, as the draw call states that number.
        static const std::uint16_t kIndices[6] = {0, 1, 2, 2, 1, 3};
        device_->SetVertexShader(kFvfScreenVertex);
        return device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, kIndices,
                                               D3DFMT_INDEX16, quad.data(), sizeof(ScreenVertex));
    }

    // The screen-quad states: no culling, alpha blending, alpha test above 0, point sampling,
    // texture times diffuse.
    void UseQuadStates(std::uint32_t destBlend = D3DBLEND_INVSRCALPHA) {
        // A successful Reset puts the default states back, so a test that resets the device has to
        // call this again before drawing.
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device_->SetRenderState(D3DRS_DESTBLEND, destBlend);
        device_->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
        // With a reference of 0 and the comparison "greater", just the pixels with alpha 0 are
        // dropped; alpha 1 still gets through to blending.
        device_->SetRenderState(D3DRS_ALPHAREF, 0);
        device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    }

    // A managed A8R8G8B8 texture filled from 0xAARRGGBB texels.
    IDirect3DTexture8* MakeTexture(std::uint32_t width, std::uint32_t height,
                                   const std::vector<std::uint32_t>& texels) {
        // The caller owns the returned reference and must release it. The texel vector needs at
        // least width * height entries, row by row from the top.
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(
            device_->CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
            D3D_OK);
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        for (std::uint32_t y = 0; y < height; ++y) {
            // Pitch is in bytes and may be larger than width * 4, so the row address is computed
            // on a byte pointer before the cast.
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked.pBits) +
                                                         y * locked.Pitch);
            for (std::uint32_t x = 0; x < width; ++x) {
                row[x] = texels[y * width + x];
            }
        }
        EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        return texture;
    }

    // Reads the back buffer, not the last presented frame, and assumes the default width of 640.
    std::uint32_t Pixel(int x, int y) const { return graphics_->BackBuffer()[y * 640 + x]; }

    // The fixture owns the facility; the installed bundle only borrows the raw pointer.
    std::unique_ptr<HeadlessGraphics> graphics_ = CreateHeadlessGraphics();
    IDirect3D8* d3d_ = nullptr;
    IDirect3DDevice8* device_ = nullptr;

private:
    Platform previous_;
};

}  // namespace graphics_test
