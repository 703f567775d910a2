/*
 * Takes the engine through a lost device and checks what BeginFrame does about it. The fixture
 * makes textures in both pools and an index buffer; a test then calls LoseDevice and lets
 * BeginFrame test the device, reset it and bring the resources back. The argument of LoseDevice is
 * the number of frames that still find the device lost: 3 gives three skipped frames, 0 lets the
 * first one reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "gfx/DeviceTransforms.h"
#include "gfx/EngineDevice.h"
#include "gfx/IndexBuffer.h"
#include "gfx/Textures.h"
#include "platform_graphics/writers/ImageWriters.h"

namespace {

using platform::DeviceCall;

// The first pixel's bytes of the texture, read through a lock.
std::uint32_t FirstPixel(int handle) {
    Texture* texture = GetTexture(handle);
    int pitch = 0;
    // A missing texture and a failed lock both end in 0xDEADBEEF, which differs from every value
    // the tests expect.
    std::uint8_t* bits = texture != nullptr ? texture->Lock(&pitch) : nullptr;
    if (bits == nullptr) {
        return 0xDEADBEEF;
    }
    // Puts the bytes together lowest first: 03 02 01 04 gives 0x04010203. The last byte is widened
    // to unsigned before the shift, as 0xFF shifted by 24 does not fit a signed int.
    const std::uint32_t value =
        bits[0] | bits[1] << 8 | bits[2] << 16 | std::uint32_t{bits[3]} << 24;
    texture->Unlock();
    return value;
}

class DeviceLoss : public ::testing::Test {
protected:
    void SetUp() override {
        // Written before the texture is loaded, and still there after a reset, when the loaded
        // texture needs its pixels again.
        engine_.Folder().WriteHostFile(
            "red.bmp",
            test_images::WriteBmp(2, 2, {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000}, 32));
        engine_.StartOrFail();
        // Sets the projection that the reset tests expect to find on the device again.
        SetupOrtho(640, 480, 1, 2);
        managed_ = CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_MANAGED);
        created_ = CreateTexture(TextureTypeA8R8G8B8, 4, 4, 0, platform::D3DPOOL_DEFAULT);
        loaded_ = LoadTexture(TextureTypeA8R8G8B8, "red.bmp", platform::D3DPOOL_DEFAULT);
        defaultBuffer_ = NewIndexBuffer(12, 0, platform::D3DFMT_INDEX16, platform::D3DPOOL_DEFAULT);
        ASSERT_GE(managed_, 0);
        ASSERT_GE(created_, 0);
        ASSERT_GE(loaded_, 0);
        ASSERT_GE(defaultBuffer_, 0);
        // The values are red, green, blue and alpha, so a pixel reads back as 0x04010203.
        FillTextureRect(managed_, 0, 0, 4, 4, 1, 2, 3, 4);
        FillTextureRect(created_, 0, 0, 4, 4, 1, 2, 3, 4);
    }

    gfx_test::EngineDevice engine_;
    int managed_ = -1;
    int created_ = -1;
    int loaded_ = -1;
    int defaultBuffer_ = -1;
};

TEST_F(DeviceLoss, WhileLostFramesAreSkipped) {
    engine_.Graphics().LoseDevice(3);
    engine_.Trace();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(BeginFrame(0, 0, 0), platform::D3DERR_DEVICELOST);
    }
    // Three frames leave three device checks and nothing else: no reset, no clear and no scene
    // while the device is lost.
    EXPECT_EQ(engine_.TraceLines(), std::vector<std::string>(3, "TestCooperativeLevel"));
}

TEST_F(DeviceLoss, ResetFansOutInOrderThenTheFrameBegins) {
    engine_.Graphics().LoseDevice(0);
    engine_.Trace();
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    std::vector<std::string> events;
    for (const std::string& line : engine_.TraceLines()) {
        // The call's name is the text up to the first space, or the whole line when there is none.
        const std::string call = line.substr(0, line.find(' '));
        // Transform 3 is D3DTS_PROJECTION. Other transforms are left out, and the trailing space
        // keeps longer numbers from matching.
        const bool projection = line.rfind("SetTransform 3 ", 0) == 0;
        if (call == "TestCooperativeLevel" || call == "Reset" || call == "CreateTexture" ||
            call == "CreateIndexBuffer" || call == "SetRenderTarget" || call == "Clear" ||
            call == "BeginScene" || projection) {
            events.push_back(projection ? "projection" : call);
        }
    }
    // The two default-pool textures come back first, then the index buffer, the surfaces, the
    // projection; and the frame is cleared and begun after the reset.
    EXPECT_EQ(events,
              (std::vector<std::string>{"TestCooperativeLevel", "Reset", "CreateTexture",
                                        "CreateTexture", "CreateIndexBuffer", "SetRenderTarget",
                                        "projection", "Clear", "BeginScene"}));
}

TEST_F(DeviceLoss, ManagedTexturesKeepTheirPixelsDefaultOnesAreMadeAgain) {
    engine_.Graphics().LoseDevice(0);
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    EXPECT_EQ(FirstPixel(managed_), 0x04010203u);
    // Both default-pool textures are made again, but only the one loaded from a file gets its
    // picture back; the other starts out as zeros.
    EXPECT_EQ(FirstPixel(created_), 0u);
    EXPECT_EQ(FirstPixel(loaded_), 0xFFFF0000u);
    int width = 0, height = 0;
    GetTextureSize(loaded_, &width, &height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(GetTexture(loaded_)->Source(), 1);
}

TEST_F(DeviceLoss, AFailedResetIsTriedAgainNextFrame) {
    engine_.Graphics().LoseDevice(0);
    // Only one Reset fails, so the first frame returns its error and the second one recovers.
    engine_.Graphics().FailCalls(DeviceCall::kReset, platform::D3DERR_INVALIDCALL);
    EXPECT_EQ(BeginFrame(0, 0, 0), platform::D3DERR_INVALIDCALL);
    // Direct3D refuses a Reset while default-pool resources exist, so they are released beforehand
    // and stay null after the failure. The handles remain valid, which is why the texture can
    // still be asked for.
    EXPECT_EQ(GetTexture(created_)->D3DTexture(), nullptr);
    EXPECT_EQ(GetDeviceState().defaultRenderTarget, nullptr);
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    EXPECT_NE(GetTexture(created_)->D3DTexture(), nullptr);
    EXPECT_NE(GetDeviceState().defaultRenderTarget, nullptr);
}

TEST_F(DeviceLoss, TheDeviceLockIsFreeAfterEveryReset) {
    engine_.Graphics().LoseDevice(0);
    engine_.Graphics().FailCalls(DeviceCall::kReset, platform::D3DERR_INVALIDCALL);
    // The first frame takes the failing reset and the second the successful one, so both ways out
    // are covered.
    BeginFrame(0, 0, 0);
    BeginFrame(0, 0, 0);
    bool acquired = false;
    // Tried from another thread, because a lock that its owner may enter again would not show here
    // that it was still held.
    std::thread other([&] {
        acquired = true;
        GetDeviceLock().Acquire();
        GetDeviceLock().Release();
    });
    other.join();
    EXPECT_TRUE(acquired);
}

TEST_F(DeviceLoss, ProjectionIsGivenBackAfterTheReset) {
    engine_.Graphics().LoseDevice(0);
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    platform::D3DMATRIX onDevice;
    // A Reset puts the device's transforms back to their defaults, so the engine has to set its
    // own again. The value is read from the device and compared with the engine's copy.
    ASSERT_EQ(GetDevice()->GetTransform(platform::D3DTS_PROJECTION, &onDevice), 0);
    EXPECT_TRUE(platform::D3DXMATRIX(onDevice) == *GetProjection());
}

}  // namespace
