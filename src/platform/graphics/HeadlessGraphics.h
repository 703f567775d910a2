// The headless graphics facility: devices that draw into memory, frames read back, device loss
// and failures on request, and an optional trace of the device calls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace platform {

// Calls that can be made to fail.
enum class DeviceCall {
    kCreateDeviceHal,
    kCreateDeviceRef,
    kReset,
    kClear,
    kBeginScene,
    kPresent,
    kCreateTexture,
    kCreateIndexBuffer,
    kCreateVertexBuffer,
    kCreateVertexShader,
    kLockTexture,
    kLockIndexBuffer,
    kLockVertexBuffer,
};

class HeadlessGraphics : public Graphics {
public:
    struct State;

    HeadlessGraphics();
    ~HeadlessGraphics() override;

    IDirect3D8* CreateDirect3D() override;

    // Set-up. Defaults: Direct3D available, desktop 1920 x 1080 X8R8G8B8 at 60 Hz, vertex
    // shader 1.1, the six colour texture formats usable.
    void SetDirect3DAvailable(bool available);
    void SetDesktopFormat(D3DFORMAT format);
    void SetVertexShaderVersion(std::uint32_t version);
    void SetTextureFormatUsable(D3DFORMAT format, bool usable);

    // The next count calls of that kind fail with result (a failing lock returns result and
    // locks nothing). Counts add up per call kind; the latest result wins.
    void FailCalls(DeviceCall call, HRESULT result, int count = 1);

    // Every live device is lost: TestCooperativeLevel, Present and Reset report
    // D3DERR_DEVICELOST for the next lostPolls calls of TestCooperativeLevel, then
    // D3DERR_DEVICENOTRESET until a Reset succeeds. Drawing while lost draws nothing.
    void LoseDevice(int lostPolls = 0);

    // Frames: the last presented one (empty before the first Present), as 0xFFRRGGBB rows.
    int PresentCount() const;
    // Presents whose frame the device had changed since the previous one.
    int ChangedPresentCount() const;
    // Called at every present, once the frame is kept (null: nothing is called).
    void SetPresentListener(std::function<void()> listener);
    const std::vector<std::uint32_t>& LastFrame() const;
    int FrameWidth() const;
    int FrameHeight() const;
    // The back buffer of the most recently created live device as it is now (empty when none);
    // valid until that device draws, resets or goes.
    const std::vector<std::uint32_t>& BackBuffer() const;

    // The present parameters of the last successful CreateDevice or Reset.
    const D3DPRESENT_PARAMETERS& PresentParameters() const;
    int LiveDeviceCount() const;
    // Behaviour flags and device type of the last successful CreateDevice.
    std::uint32_t BehaviorFlags() const;
    D3DDEVTYPE DeviceType() const;

    // The trace: one line per device call, the call's name and its arguments in decimal,
    // separated by single spaces; a texture argument is its serial number (1 for the first
    // texture the facility made, 0 for none), a pointer argument "null" or "ptr", a matrix its
    // 16 floats as printed by %g. Traced: TestCooperativeLevel, Reset, Present, SetRenderTarget,
    // BeginScene, EndScene, Clear (count flags colour z stencil), SetTransform, SetRenderState,
    // SetTextureStageState, SetTexture, SetLight (index), LightEnable, CreateTexture (width
    // height levels usage format pool), CreateIndexBuffer, CreateVertexBuffer,
    // CreateVertexShader (usage), DeleteVertexShader, SetVertexShader, SetVertexShaderConstant
    // (register count), SetStreamSource (stream stride), SetIndices (base), DrawIndexedPrimitiveUP
    // (type min vertices primitives indexFormat stride), DrawPrimitiveUP (type primitives
    // stride), DrawIndexedPrimitive (type min vertices start primitives). Examples:
    // "SetRenderState 27 1", "SetTexture 0 3", "DrawIndexedPrimitiveUP 4 0 4 2 101 28".
    void SetTracing(bool on);
    const std::vector<std::string>& Trace() const;
    void ClearTrace();

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
