/*
 * Drives StartDevice, BeginFrame and EndFrame on the headless graphics and checks results, error
 * texts, presentation parameters and traced calls. Conditions such as a refused call, the desktop
 * format or the shader version are set on engine.Graphics() before the start, because the start is
 * what reads them. Frame tests start first and switch tracing on afterwards, so the trace holds
 * just the calls of the frame. Parameterised suites cover the choices that depend on the shader
 * version and the depth format.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/TextResources.h"
#include "gfx/Device.h"
#include "gfx/EngineDevice.h"
#include "gfx/IndexBuffer.h"
#include "gfx/RenderStates.h"
#include "gfx/Textures.h"

namespace {

using platform::D3DFMT_D16;
using platform::D3DFMT_D24S8;
using platform::DeviceCall;
using platform::HRESULT;

TEST(DeviceStart, WithoutDirect3DFailsWithText1) {
    gfx_test::EngineDevice engine;
    engine.Graphics().SetDirect3DAvailable(false);
    EXPECT_EQ(engine.Start(), DeviceStartFailed);
    // The top bit of 0x82000001 is set, so as a signed 32-bit result the value is negative, as a
    // failed HRESULT has to be.
    EXPECT_EQ(static_cast<std::uint32_t>(DeviceStartFailed), 0x82000001u);
    EXPECT_STREQ(GetDeviceErrorText(), std::string(LoadText(1)).c_str());
    EXPECT_EQ(GetDevice(), nullptr);
}

TEST(DeviceStart, OnA24BitDesktopFailsWithText2BeforeAnyDevice) {
    gfx_test::EngineDevice engine;
    engine.Graphics().SetDesktopFormat(platform::D3DFMT_R8G8B8);
    EXPECT_EQ(engine.Start(), DeviceStartFailed);
    EXPECT_STREQ(GetDeviceErrorText(), std::string(LoadText(2)).c_str());
    EXPECT_EQ(engine.Graphics().LiveDeviceCount(), 0);
    EXPECT_EQ(GetDevice(), nullptr);
}

TEST(DeviceStart, FallsBackToTheReferenceDevice) {
    gfx_test::EngineDevice engine;
    // Refusing the hardware device is not an error of the start: it returns 0 and the error text
    // stays empty.
    engine.Graphics().FailCalls(DeviceCall::kCreateDeviceHal, platform::D3DERR_NOTAVAILABLE);
    ASSERT_EQ(engine.Start(), 0);
    EXPECT_EQ(engine.Graphics().DeviceType(), platform::D3DDEVTYPE_REF);
    EXPECT_STREQ(GetDeviceErrorText(), "");
}

TEST(DeviceStart, WithoutAnyDeviceFailsWithText3AndTheResult) {
    gfx_test::EngineDevice engine;
    engine.Graphics().FailCalls(DeviceCall::kCreateDeviceHal, platform::D3DERR_NOTAVAILABLE);
    engine.Graphics().FailCalls(DeviceCall::kCreateDeviceRef, platform::D3DERR_OUTOFVIDEOMEMORY);
    // The two refusals carry different codes, which shows that the result of the last attempt, the
    // reference device, is returned and not the hardware one or DeviceStartFailed.
    EXPECT_EQ(engine.Start(), platform::D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_STREQ(GetDeviceErrorText(), std::string(LoadText(3)).c_str());
    EXPECT_EQ(GetDevice(), nullptr);
}

// One shader version reported by the device, with the creation flags and the
// HasHardwareVertexProcessing answer expected for it.
struct VertexProcessingCase {
    std::uint32_t shaderVersion;
    std::uint32_t behaviour;
    int hardware;
};

class DeviceVertexProcessing : public ::testing::TestWithParam<VertexProcessingCase> {};

TEST_P(DeviceVertexProcessing, FollowsVertexShaderVersion) {
    gfx_test::EngineDevice engine;
    engine.Graphics().SetVertexShaderVersion(GetParam().shaderVersion);
    ASSERT_EQ(engine.Start(), 0);
    EXPECT_EQ(engine.Graphics().BehaviorFlags(), GetParam().behaviour);
    EXPECT_EQ(HasHardwareVertexProcessing(), GetParam().hardware);
}

// The low two bytes of a Direct3D vertex shader version are major and minor, so 0xFFFE0101 is 1.1,
// the lowest listed version that gets hardware processing. Version 1.0 and a device reporting 0
// get software. The flags differ in 0x40 against 0x20, and 0x04 is set in both.
INSTANTIATE_TEST_SUITE_P(Versions, DeviceVertexProcessing,
                         ::testing::Values(VertexProcessingCase{0xFFFE0101u, 0x44, 1},
                                           VertexProcessingCase{0xFFFE0200u, 0x44, 1},
                                           VertexProcessingCase{0xFFFE0100u, 0x24, 0},
                                           VertexProcessingCase{0, 0x24, 0}));

TEST(DeviceStart, WindowedTakesTheDesktopFormatAndTheGivenSize) {
    gfx_test::EngineDevice engine;
    ASSERT_EQ(engine.Start(), 0);
    gfx_test::ExpectGameStartParameters(engine.Graphics().PresentParameters());
    EXPECT_EQ(IsFullScreen(), 0);
    // The format asked for is kept here although the back buffer was created in the desktop's
    // format, so the two may differ while windowed.
    EXPECT_EQ(GetDeviceState().creationFormat, platform::D3DFMT_R5G6B5);
}

// A depth format and the complete trace line of the clear it leads to.
struct ClearCase {
    platform::D3DFORMAT depth;
    const char* clear;
};

class DeviceClear : public ::testing::TestWithParam<ClearCase> {};

TEST_P(DeviceClear, ClearsToOpaqueBlackAndDepthOne) {
    gfx_test::EngineDevice engine;
    ASSERT_EQ(engine.Start(GetParam().depth), 0);
    // Tracing begins after the start, otherwise the calls of the device creation would come before
    // the three expected lines.
    engine.Trace();
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    EXPECT_EQ(engine.TraceLines(),
              (std::vector<std::string>{"TestCooperativeLevel", GetParam().clear, "BeginScene"}));
}

// Flags 3 clear colour and depth; 7 the stencil too. Colour 4278190080 is 0xFF000000.
INSTANTIATE_TEST_SUITE_P(DepthFormats, DeviceClear,
                         ::testing::Values(ClearCase{D3DFMT_D16, "Clear 0 3 4278190080 1 0"},
                                           ClearCase{D3DFMT_D24S8, "Clear 0 7 4278190080 1 0"},
                                           ClearCase{platform::D3DFMT_D15S1,
                                                     "Clear 0 7 4278190080 1 0"}));

TEST(DeviceFrame, ClearColourTakesTheLowBytesOfEachChannel) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    engine.Trace();
    // Each channel is cut to eight bits: 0x112 becomes 0x12, 0x234 becomes 0x34 and 0x356 becomes
    // 0x56. With full alpha that gives 0xFF123456. The clear is the second traced line, after
    // TestCooperativeLevel.
    ASSERT_EQ(BeginFrame(0x112, 0x234, 0x356), 0);
    EXPECT_EQ(engine.TraceLines().at(1), "Clear 0 3 " + std::to_string(0xFF123456u) + " 1 0");
}

TEST(DeviceFrame, PresentsTheClearedFrame) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    EXPECT_EQ(EndFrame(), 0);
    ASSERT_EQ(engine.Graphics().PresentCount(), 1);
    ASSERT_EQ(engine.Graphics().LastFrame().size(), 640u * 480u);
    for (std::uint32_t pixel : engine.Graphics().LastFrame()) {
        ASSERT_EQ(pixel, 0xFF000000u);
    }
}

TEST(DeviceFrame, FailedClearOrBeginSkipsTheFrame) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    // Without a count FailCalls refuses a single call. The second BeginFrame therefore gets past
    // the clear and fails at BeginScene, and the third succeeds, so a failed frame does not block
    // the next one.
    engine.Graphics().FailCalls(DeviceCall::kClear, platform::D3DERR_INVALIDCALL);
    EXPECT_EQ(BeginFrame(0, 0, 0), platform::D3DERR_INVALIDCALL);
    engine.Graphics().FailCalls(DeviceCall::kBeginScene, platform::D3DERR_INVALIDCALL);
    EXPECT_EQ(BeginFrame(0, 0, 0), platform::D3DERR_INVALIDCALL);
    EXPECT_EQ(BeginFrame(0, 0, 0), 0);
}

TEST(DeviceFrame, BeforeTheStartNothingBegins) {
    gfx_test::EngineDevice engine;
    EXPECT_LT(BeginFrame(0, 0, 0), 0);
    // Ending a frame that never began is not reported as a failure, unlike beginning one without a
    // device.
    EXPECT_EQ(EndFrame(), 0);
}

TEST(DeviceStart, QuadIndexBufferHoldsTheQuadIndices) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    const int handle = GetDeviceState().quadIndexBuffer;
    ASSERT_GE(handle, 0);
    const std::uint8_t* bytes = LockIndexBuffer(handle, 0, 0, 0);
    ASSERT_NE(bytes, nullptr);
    std::uint16_t indices[6];
    // The indices are copied while the lock is held, because the pointer must not be used after
    // UnlockIndexBuffer.
    std::memcpy(indices, bytes, sizeof indices);
    EXPECT_EQ(UnlockIndexBuffer(handle), 0);
    // Two triangles, 0 1 2 and 2 1 3, share the edge between vertices 1 and 2, so four vertices
    // make a quad.
    EXPECT_EQ(std::vector<std::uint16_t>(indices, indices + 6),
              (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3}));
}

TEST(DeviceStart, QuadIndexBufferFailureDoesNotFailTheStart) {
    gfx_test::EngineDevice engine;
    engine.Graphics().FailCalls(DeviceCall::kCreateIndexBuffer, platform::E_OUTOFMEMORY);
    EXPECT_EQ(engine.Start(), 0);
    // The start still returns 0, so code that uses this handle has to expect -1.
    EXPECT_EQ(GetDeviceState().quadIndexBuffer, -1);
}

TEST(DeviceStart, TextureFormatsAreCheckedAfterCreation) {
    gfx_test::EngineDevice engine;
    // Has to be set before the start, which fills the usable flags.
    engine.Graphics().SetTextureFormatUsable(platform::D3DFMT_R8G8B8, false);
    engine.StartOrFail();
    const TextureCapsRecord* caps = GetTextureCaps();
    EXPECT_EQ(caps[TextureTypeR8G8B8].usable, 0);
    // Relies on the texture type constants being consecutive. R8G8B8 lies outside this range, as
    // its flag is 0.
    for (int type = TextureTypeX8R8G8B8; type <= TextureTypeA1R5G5B5; ++type) {
        EXPECT_EQ(caps[type].usable, 1) << type;
    }
}

}  // namespace
