// A compiled vertex-shader file: loaded through the engine's shader loader onto a started
// device (headless), selected, and deleted again.
#include "ProgramFolder.h"
#include "gfx/Device.h"
#include "gfx/DeviceState.h"
#include "gfx/VertexShader.h"
#include "platform/Platform.h"
#include "platform/Window.h"
#include "platform/graphics/HeadlessGraphics.h"
#include "platform/headless/HeadlessWindow.h"

namespace {

// One float4 register from one stream.
const std::uint32_t kDeclaration[] = {0x20000000u, 0x40020000u, 0xFFFFFFFFu};

// Looks up the window service at each call, so the bundle holding it must be installed before a
// window can receive messages.
platform::LResult WindowProcedure(platform::WindowHandle window, std::uint32_t message,
                                  platform::WParam wParam, platform::LParam lParam) {
    return platform::Current().window->DefWindowProc(window, message, wParam, lParam);
}

// Runs its set-up on the first call only; later calls just check the stored result. The window
// service and graphics are static because the installed bundle points to them for the rest of the
// run.
void StartOnce() {
    static platform::headless::HeadlessWindow windows(&fuzz::Folder().Clock());
    static platform::HeadlessGraphics graphics;
    static const bool started = [] {
        platform::Platform bundle = platform::Current();
        bundle.graphics = &graphics;
        bundle.window = &windows;
        platform::Install(bundle);
        // The class has to be registered before CreateWindow names it, and the device needs the
        // resulting handle.
        windows.RegisterClass(0, "GameWindow", WindowProcedure);
        const platform::WindowHandle window = windows.CreateWindow(
            0, "GameWindow", "game", platform::kWsOverlapped, 0, 0, 646, 505, platform::kNoWindow);
        windows.ShowWindow(window, platform::kSwShow);
        return StartDevice(window, Windowed, 640, 480, platform::D3DFMT_R5G6B5,
                           platform::D3DFMT_D16) == 0;
    }();
    FUZZ_CHECK(started);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    StartOnce();
    fuzz::WriteInput("VS_Fuzz.vso", fuzz::Bounded(data, size));
    const int shader = LoadVertexShader("VS_Fuzz.vso", kDeclaration);
    // A negative number means the file gave no shader, so there is nothing to select.
    if (shader >= 0) {
        SelectVertexShader(shader);
    }
    // Runs after a failed load too: the device is shared by all inputs, and shaders left on it
    // would carry over into the next.
    DeleteAllVertexShaders();
    return 0;
}
