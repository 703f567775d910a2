/*
 * Exercises index buffers, vertex shaders and shader constant lists through their integer handles
 * and return codes. Each test starts an EngineDevice of its own, and several also check which
 * calls reached the device. Trace() starts a fresh record, so it comes right before the calls
 * under test, and TraceLines() then holds only what followed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gfx/EngineDevice.h"
#include "gfx/IndexBuffer.h"
#include "gfx/VertexShader.h"

namespace {

// Copies the bytes while the buffer is locked, since the pointer is not to be used after the
// unlock. A failed lock gives an empty vector, which fails a comparison with expected bytes.
std::vector<std::uint8_t> BufferBytes(int handle, std::uint32_t size) {
    const std::uint8_t* bytes = LockIndexBuffer(handle, 0, 0, 0);
    if (bytes == nullptr) {
        return {};
    }
    std::vector<std::uint8_t> copy(bytes, bytes + size);
    UnlockIndexBuffer(handle);
    return copy;
}

// The assertion leaves only this helper; the calling test records the failure and goes on.
void FillBuffer(int handle, std::uint8_t value, std::uint32_t size) {
    std::uint8_t* bytes = LockIndexBuffer(handle, 0, 0, 0);
    ASSERT_NE(bytes, nullptr);
    std::memset(bytes, value, size);
    UnlockIndexBuffer(handle);
}

TEST(IndexBuffers, BadHandles) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    // A negative handle and one that was never given out get the same error. The second check
    // spells the code out as an unsigned value, hence the cast from the signed result.
    EXPECT_EQ(UnlockIndexBuffer(-1), platform::D3DERR_INVALIDCALL);
    EXPECT_EQ(static_cast<std::uint32_t>(UnlockIndexBuffer(99)), 0x8876086Cu);
    EXPECT_EQ(LockIndexBuffer(-1, 0, 0, 0), nullptr);
}

TEST(IndexBuffers, ACreationFailureUsesNoHandle) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    // Only the next creation fails. The one after it succeeds with handle 1, so the failed attempt
    // left no gap in the numbering.
    engine.Graphics().FailCalls(platform::DeviceCall::kCreateIndexBuffer, platform::E_OUTOFMEMORY);
    EXPECT_EQ(NewIndexBuffer(16, 0, platform::D3DFMT_INDEX16, platform::D3DPOOL_MANAGED), -1);
    // The quad index buffer took handle 0.
    EXPECT_EQ(NewIndexBuffer(16, 0, platform::D3DFMT_INDEX16, platform::D3DPOOL_MANAGED), 1);
}

TEST(IndexBuffers, ManagedKeepsItsBytesThroughAResetDefaultIsMadeAgainEmpty) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    const int managed = NewIndexBuffer(8, 0, platform::D3DFMT_INDEX16, platform::D3DPOOL_MANAGED);
    const int fresh = NewIndexBuffer(8, 0, platform::D3DFMT_INDEX16, platform::D3DPOOL_DEFAULT);
    // Two different patterns, so that buffers mixed up during the reset would show.
    FillBuffer(managed, 0xAB, 8);
    FillBuffer(fresh, 0xCD, 8);
    // With 0 the device can be reset at once, so the next BeginFrame does the whole recovery and
    // returns 0.
    engine.Graphics().LoseDevice(0);
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    // Direct3D keeps managed resources across a Reset, while those in the default pool have to be
    // created again and lose their contents.
    EXPECT_EQ(BufferBytes(managed, 8), std::vector<std::uint8_t>(8, 0xAB));
    EXPECT_EQ(BufferBytes(fresh, 8), std::vector<std::uint8_t>(8, 0));
}

// A declaration of one stream with one float4 register, and the smallest vertex shader 1.1.
const std::uint32_t kDeclaration[] = {0x20000000u, 0x40020000u, 0xFFFFFFFFu};
const std::uint32_t kFunction[] = {0xFFFE0101u, 0x0000FFFFu};

TEST(VertexShaders, SoftwareProcessingDevicesGetSoftwareShaders) {
    gfx_test::EngineDevice engine;
    // Has to come before StartOrFail, because the kind of vertex processing is settled when the
    // device is created.
    engine.Graphics().SetVertexShaderVersion(0);
    engine.StartOrFail();
    engine.Trace();
    EXPECT_EQ(NewVertexShader(kFunction, kDeclaration), 0);
    // The 16 is D3DUSAGE_SOFTWAREPROCESSING, which Direct3D requires for shaders on a software
    // processing device.
    EXPECT_EQ(engine.TraceLines(), std::vector<std::string>{"CreateVertexShader 16"});
}

TEST(VertexShaders, HardwareDevicesGetUsageZeroAndSelectByHandle) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    const int shader = NewVertexShader(kFunction, kDeclaration);
    ASSERT_EQ(shader, 0);
    engine.Trace();
    SelectVertexShader(shader);
    // Neither -1 nor the unused handle 5 reaches the device: the trace holds one line, from the
    // valid selection.
    SelectVertexShader(-1);
    SelectVertexShader(5);
    std::uint32_t selected = 0;
    // Handle 0 is the engine's own number. The device has another for the same shader, so the test
    // asks the device for it to build the expected line.
    GetDevice()->GetVertexShader(&selected);
    ASSERT_EQ(engine.TraceLines().size(), 1u);
    EXPECT_EQ(engine.TraceLines()[0], "SetVertexShader " + std::to_string(selected));
}

TEST(VertexShaders, LoadedFromAFileOrMinusOne) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    // Writes the two tokens exactly as they lie in memory. The explicit length is needed because
    // the bytes include zeros.
    engine.Folder().WriteHostFile(
        "VS_Test.vso", std::string(reinterpret_cast<const char*>(kFunction), sizeof kFunction));
    EXPECT_EQ(LoadVertexShader("VS_Test.vso", kDeclaration), 0);
    EXPECT_EQ(LoadVertexShader("VS_Missing.vso", kDeclaration), -1);
    // Three bytes are less than a single four-byte token.
    engine.Folder().WriteHostFile("VS_Bad.vso", std::string("\x01\x02\x03", 3));
    EXPECT_EQ(LoadVertexShader("VS_Bad.vso", kDeclaration), -1);
    // A version token without an end token, and an end token only partly in the file: the
    // device would read on past the file for the end.
    engine.Folder().WriteHostFile("VS_Open.vso", std::string("\x01\x01\xFE\xFF\x07\0\0\0", 8));
    EXPECT_EQ(LoadVertexShader("VS_Open.vso", kDeclaration), -1);
    // Six bytes: the whole version token, then two of the end token's four.
    engine.Folder().WriteHostFile("VS_Cut.vso", std::string("\x01\x01\xFE\xFF\xFF\xFF", 6));
    EXPECT_EQ(LoadVertexShader("VS_Cut.vso", kDeclaration), -1);
}

TEST(VertexShaders, ReleaseDeletesTheDevicesShaders) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    NewVertexShader(kFunction, kDeclaration);
    engine.Trace();
    ReleaseDevice();
    int deletes = 0;
    for (const std::string& line : engine.TraceLines()) {
        // rfind at position 0 tests for a prefix, and the comparison adds 1 or 0 to the count.
        deletes += line.rfind("DeleteVertexShader", 0) == 0;
    }
    EXPECT_EQ(deletes, 1);
}

TEST(ShaderConstants, ListsStopAtTheEndRecordOrTheFirstFailure) {
    gfx_test::EngineDevice engine;
    engine.StartOrFail();
    engine.Trace();
    // A record gives the first register, the number of registers and their values. The count of 0
    // ends the list even though the register is 4, so the record behind it is never sent.
    const ShaderConstantRecord empty[] = {{4, 0, {}}, {0, 1, {}}};
    EXPECT_EQ(SetShaderConstantList(empty), 0);
    EXPECT_TRUE(engine.TraceLines().empty());

    const ShaderConstantRecord list[] = {{0, 4, {}}, {10, 2, {}}, {0, 0, {}}};
    EXPECT_EQ(SetShaderConstantList(list), 0);
    EXPECT_EQ(engine.TraceLines(), (std::vector<std::string>{"SetVertexShaderConstant 0 4",
                                                             "SetVertexShaderConstant 10 2"}));

    // The device refuses register 100000. The single trace line shows that the call was tried and
    // that the valid record after it was not.
    const ShaderConstantRecord beyond[] = {{100000, 1, {}}, {0, 1, {}}, {0, 0, {}}};
    engine.Trace();
    EXPECT_LT(SetShaderConstantList(beyond), 0);
    EXPECT_EQ(engine.TraceLines().size(), 1u);
}

}  // namespace
