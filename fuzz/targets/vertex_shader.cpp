// A compiled vertex-shader file: loaded through the engine's shader loader onto a started
// device (headless), selected, and deleted again.
#include "HeadlessDevice.h"
#include "gfx/DeviceState.h"
#include "gfx/VertexShader.h"

namespace {

// One float4 register from one stream.
const std::uint32_t kDeclaration[] = {0x20000000u, 0x40020000u, 0xFFFFFFFFu};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartDeviceOnce();
    fuzz::WriteInput("VS_Fuzz.vso", fuzz::Bounded(data, size));
    const int shader = LoadVertexShader("VS_Fuzz.vso", kDeclaration);
    if (shader >= 0) {
        SelectVertexShader(shader);
    }
    DeleteAllVertexShaders();
    return 0;
}
