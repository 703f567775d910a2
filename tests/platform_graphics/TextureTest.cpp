// Textures: sizes, lock rectangles, padded rows, and what each format's bytes read as when
// drawn; D3DXCreateTexture's rounding.
#include <cstring>

#include "platform/graphics/D3DX8.h"
#include "platform_graphics/DeviceFixture.h"

namespace graphics_test {
namespace {

// Each test gets a device but no open scene, so the tests that draw call BeginScene and EndScene
// themselves.
class TextureTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        CreateDevice();
    }

    // Gives back a managed single-level texture that the caller must release. A failed creation is
    // only recorded by the EXPECT, and the test runs on.
    IDirect3DTexture8* Create(std::uint32_t w, std::uint32_t h, D3DFORMAT format) {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(device_->CreateTexture(w, h, 1, 0, format, D3DPOOL_MANAGED, &texture), D3D_OK);
        return texture;
    }
};

TEST_F(TextureTest, CreationNeedsPowerOfTwoSidesWithinTheLimit) {
    struct Case {
        std::uint32_t w, h, levels, usage;
        D3DPOOL pool;
        HRESULT expected;
    };
    // Both sides must be powers of two, with 4096 accepted and 8192 too large. A level count of 0
    // is accepted like 1, and 2 is refused; a render target is taken in the default pool but not
    // in the managed one.
    const Case cases[] = {{512, 512, 1, 0, D3DPOOL_MANAGED, D3D_OK},
                          {1, 4096, 0, 0, D3DPOOL_DEFAULT, D3D_OK},
                          {100, 64, 1, 0, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
                          {8192, 8, 1, 0, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
                          {0, 8, 1, 0, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
                          {8, 8, 2, 0, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
                          {8, 8, 1, D3DUSAGE_RENDERTARGET, D3DPOOL_MANAGED, D3DERR_INVALIDCALL},
                          {8, 8, 1, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT, D3D_OK}};
    for (const Case& c : cases) {
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(
            device_->CreateTexture(c.w, c.h, c.levels, c.usage, D3DFMT_A8R8G8B8, c.pool, &texture),
            c.expected)
            << c.w << "x" << c.h;
        // The pointer is tested, not the expected result, so a texture created against expectation
        // is released too. A count of 0 shows the test held the only reference.
        if (texture != nullptr) {
            EXPECT_EQ(texture->Release(), 0u);
        }
    }
    // The arguments below are valid, so the error has to be the one planted here.
    graphics_->FailCalls(DeviceCall::kCreateTexture, E_OUTOFMEMORY);
    IDirect3DTexture8* texture = nullptr;
    EXPECT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture),
              E_OUTOFMEMORY);
}

TEST_F(TextureTest, D3DXCreateTextureRoundsUpToPowersOfTwo) {
    struct Case {
        std::uint32_t w, h, surfaceW, surfaceH;
    };
    // Each side goes up on its own to the next power of two: 640 becomes 1024 and 480 becomes 512,
    // while 512 stays.
    const Case cases[] = {
        {100, 50, 128, 64}, {512, 512, 512, 512}, {513, 1, 1024, 1}, {640, 480, 1024, 512}};
    for (const Case& c : cases) {
        IDirect3DTexture8* texture = nullptr;
        ASSERT_EQ(
            D3DXCreateTexture(device_, c.w, c.h, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_MANAGED, &texture),
            D3D_OK);
        D3DSURFACE_DESC desc;
        texture->GetLevelDesc(0, &desc);
        EXPECT_EQ(desc.Width, c.surfaceW);
        EXPECT_EQ(desc.Height, c.surfaceH);
        EXPECT_EQ(desc.Format, D3DFMT_A1R5G5B5);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(texture->Release(), 0u);
    }
    IDirect3DTexture8* texture = nullptr;
    // 5000 would round up to 8192, a side that CreateTexture refuses, so rounding does not rescue
    // it.
    EXPECT_EQ(D3DXCreateTexture(device_, 5000, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture),
              D3DERR_INVALIDCALL);
}

TEST_F(TextureTest, LockValidatesTheRectangle) {
    IDirect3DTexture8* texture = Create(64, 32, D3DFMT_A8R8G8B8);
    struct Case {
        RECT rect;
        HRESULT expected;
    };
    // Right and bottom are exclusive: (63, 31) to (64, 32) is the last texel alone, and 65 is one
    // column too many.
    const Case cases[] = {{{0, 0, 64, 32}, D3D_OK},
                          {{63, 31, 64, 32}, D3D_OK},
                          {{10, 10, 10, 20}, D3DERR_INVALIDCALL},  // empty
                          {{10, 20, 20, 10}, D3DERR_INVALIDCALL},  // inverted
                          {{-1, 0, 4, 4}, D3DERR_INVALIDCALL},
                          {{0, 0, 65, 4}, D3DERR_INVALIDCALL},
                          {{0, 30, 4, 33}, D3DERR_INVALIDCALL},
                          {{64, 0, 70, 4}, D3DERR_INVALIDCALL}};
    for (const Case& c : cases) {
        D3DLOCKED_RECT locked;
        EXPECT_EQ(texture->LockRect(0, &locked, &c.rect, 0), c.expected)
            << c.rect.left << "," << c.rect.top << "," << c.rect.right << "," << c.rect.bottom;
        // Only a successful lock is undone; a texture left locked would make the next rectangle
        // fail for the wrong reason.
        if (c.expected == D3D_OK) {
            EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
        }
    }
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);  // already locked
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    // The refused second lock added nothing, so a single unlock was enough and another has no lock
    // to end.
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->LockRect(1, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    graphics_->FailCalls(DeviceCall::kLockTexture, D3DERR_INVALIDCALL);
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL);
    // The planted failure applies to one call and leaves the texture unlocked, so the same request
    // now succeeds.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
    texture->UnlockRect(0);
    EXPECT_EQ(texture->Release(), 0u);
}

TEST_F(TextureTest, RowsArePaddedAndASubRectangleStartsAtItsCorner) {
    IDirect3DTexture8* texture = Create(16, 4, D3DFMT_R5G6B5);
    D3DLOCKED_RECT whole;
    ASSERT_EQ(texture->LockRect(0, &whole, nullptr, 0), D3D_OK);
    // 16 texels of 2 bytes fill 32 bytes; a larger pitch means that code must step by Pitch, not
    // by width.
    EXPECT_GT(whole.Pitch, 32);
    texture->UnlockRect(0);
    const RECT part{3, 2, 5, 4};
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, &part, 0), D3D_OK);
    EXPECT_EQ(locked.Pitch, whole.Pitch);
    // The corner (3, 2) lies two pitches plus 3 * 2 bytes in. whole.pBits is used only as an
    // address here, since that lock has ended; the comparison needs both locks to hand out the
    // same memory.
    EXPECT_EQ(static_cast<std::uint8_t*>(locked.pBits),
              static_cast<std::uint8_t*>(whole.pBits) + 2 * whole.Pitch + 3 * 2);
    texture->UnlockRect(0);
    EXPECT_EQ(texture->Release(), 0u);
}

// Each format's bytes as the engine writes them, and the colour the sampler reads from them.
TEST_F(TextureTest, EachFormatsBytesDrawAsTheirColour) {
    struct Case {
        D3DFORMAT format;
        std::vector<std::uint8_t> bytes;
        std::uint32_t drawn;  // over black, alpha-blended
    };
    // Bytes are lowest first, so 8-bit channels run blue, green, red. 0x1F, 0xF8 is the word
    // 0xF81F: red 31, green 0, blue 31, and 31 widens to 255. White with alpha 0x80 over black
    // leaves 128 in each channel.
    const Case cases[] = {
        {D3DFMT_R8G8B8, {0x30, 0x20, 0x10}, 0xFF102030u},
        {D3DFMT_X8R8G8B8, {0x30, 0x20, 0x10, 0x00}, 0xFF102030u},  // X byte 0 still opaque
        {D3DFMT_A8R8G8B8, {0xFF, 0xFF, 0xFF, 0x80}, 0xFF808080u},
        {D3DFMT_R5G6B5, {0x1F, 0xF8}, 0xFFFF00FFu},  // red and blue at full
        {D3DFMT_X1R5G5B5, {0xE0, 0x03}, 0xFF00FF00u},
        {D3DFMT_A1R5G5B5, {0x1F, 0x00}, 0xFF000000u},  // top bit clear: transparent
        {D3DFMT_A1R5G5B5, {0x1F, 0x80}, 0xFF0000FFu},
    };
    UseQuadStates();
    for (const Case& c : cases) {
        IDirect3DTexture8* texture = Create(4, 4, c.format);
        const RECT one{1, 2, 2, 3};
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, &one, 0), D3D_OK);
        // The lock covers one texel, so pBits already points at it and the copy is 2, 3 or 4 bytes
        // long.
        std::memcpy(locked.pBits, c.bytes.data(), c.bytes.size());
        ASSERT_EQ(texture->UnlockRect(0), D3D_OK);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1, 0);
        device_->BeginScene();
        device_->SetTexture(0, texture);
        // Texel (1, 2) of the 4 x 4 texture onto pixel (0, 0).
        ASSERT_EQ(DrawQuad(Quad(0, 0, 1, 1, 0xFFFFFFFFu, 1.5f / 4, 2.5f / 4, 2.5f / 4, 3.5f / 4)),
                  D3D_OK);
        device_->SetTexture(0, nullptr);
        device_->EndScene();
        EXPECT_EQ(Pixel(0, 0), c.drawn) << "format " << c.format;
        // A count of 0 after unbinding shows that the device kept no reference.
        EXPECT_EQ(texture->Release(), 0u);
    }
}

TEST_F(TextureTest, ReadOnlyLockLeavesTheSampledTexelsAlone) {
    IDirect3DTexture8* texture = MakeTexture(1, 1, {0xFF00FF00u});
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(*static_cast<std::uint32_t*>(locked.pBits), 0xFF00FF00u);
    texture->UnlockRect(0);
    UseQuadStates();
    device_->BeginScene();
    device_->SetTexture(0, texture);
    // u and v are 0.5 at every corner, the middle of the only texel.
    DrawQuad(Quad(0, 0, 1, 1, 0xFFFFFFFFu, 0.5f, 0.5f, 0.5f, 0.5f));
    device_->SetTexture(0, nullptr);
    device_->EndScene();
    EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(texture->Release(), 0u);
}

}  // namespace
}  // namespace graphics_test
