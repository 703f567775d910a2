// Triangles from outside data, as a model's vertices reach the software device: screen
// vertices, world vertices through the fixed function with a light and a perspective
// projection, or clip-space corners through a vertex shader, textured with the filters and
// address modes the input picks.
//   byte 0: the vertex kind (modulo 3): 0 screen (x, y, z, rhw, colour, u, v), 1 world (x, y,
//           z, normal x, y, z, colour, u, v), 2 clip space (x, y, z, w, colour, u, v)
//   byte 1: bit 0 linear minification, bit 1 linear magnification, bits 2 to 4 and 5 to 7 the
//           address modes of u and v (modulo 4, plus 1)
//   then the vertices, three a triangle, at most 64 triangles.
#include <algorithm>
#include <vector>

#include "FuzzTarget.h"
#include "ShaderAssembler.h"
#include "platform/Platform.h"
#include "platform/graphics/D3D8.h"
#include "platform/graphics/D3DXMath.h"
#include "platform/graphics/HeadlessGraphics.h"
#include "platform/graphics/ShaderTokens.h"
#include "platform_graphics/WindowedParameters.h"

namespace {

using namespace platform;

constexpr std::size_t kMostTriangles = 64;
constexpr std::uint32_t kWorldFormat = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr std::uint32_t kVertexBytes[3] = {28, 36, 28};

struct Device {
    IDirect3DDevice8* device = nullptr;
    IDirect3DTexture8* texture = nullptr;
    std::uint32_t clipShader = 0;
};

// One device for the whole run, with a 4 x 4 texture and the clip-space shader.
const Device& Started() {
    static HeadlessGraphics graphics;
    static const Device started = [] {
        Platform bundle = Current();
        bundle.graphics = &graphics;
        Install(bundle);
        IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
        D3DPRESENT_PARAMETERS p = graphics_test::WindowedParameters();
        Device d;
        FUZZ_CHECK(d3d != nullptr &&
                   d3d->CreateDevice(0, D3DDEVTYPE_HAL, kNoWindow,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &d.device) == D3D_OK);
        FUZZ_CHECK(d.device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED,
                                           &d.texture) == D3D_OK);
        D3DLOCKED_RECT locked;
        FUZZ_CHECK(d.texture->LockRect(0, &locked, nullptr, 0) == D3D_OK);
        auto* texels = static_cast<std::uint32_t*>(locked.pBits);
        for (std::uint32_t i = 0; i < 16; ++i) {
            texels[i] = 0x80000000u | i * 0x0F1F2Fu;
        }
        d.texture->UnlockRect(0);
        const std::uint32_t declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT4),
                                             D3DVSD_REG(1, D3DVSDT_D3DCOLOR),
                                             D3DVSD_REG(2, D3DVSDT_FLOAT2), D3DVSD_END};
        const vsasm::ShaderAssembly program =
            vsasm::AssembleShader("vs.1.1\nmov oPos, v0\nmov oD0, v1\nmov oT0, v2\n");
        FUZZ_CHECK(program.Ok() && d.device->CreateVertexShader(declaration, program.tokens.data(),
                                                                &d.clipShader, 0) == D3D_OK);
        D3DXMATRIX identity, projection;
        D3DXMatrixIdentity(&identity);
        projection(0, 0) = 1;
        projection(1, 1) = 4.0f / 3;
        projection(2, 2) = 100.0f / 99;
        projection(2, 3) = 1;
        projection(3, 2) = -100.0f / 99;
        d.device->SetTransform(D3DTS_WORLD, &identity);
        d.device->SetTransform(D3DTS_VIEW, &identity);
        d.device->SetTransform(D3DTS_PROJECTION, &projection);
        D3DLIGHT8 light;
        light.Diffuse = {1, 1, 1, 1};
        light.Direction = {0.3f, -0.5f, 1};
        d.device->SetLight(0, &light);
        d.device->LightEnable(0, 1);
        D3DMATERIAL8 material;
        material.Diffuse = {1, 0.5f, 0.25f, 1};
        d.device->SetMaterial(&material);
        d.device->SetTexture(0, d.texture);
        d.device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d.device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        d.device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        d.device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        d.device->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        return d;
    }();
    return started;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::Input input = fuzz::Bounded(data, size);
    if (input.size() < 2) {
        return 0;
    }
    const Device& d = Started();
    IDirect3DDevice8* device = d.device;
    const std::uint32_t kind = input[0] % 3;
    const std::uint32_t sampling = input[1];
    device->SetTextureStageState(0, D3DTSS_MINFILTER,
                                 sampling & 1 ? D3DTEXF_LINEAR : D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_MAGFILTER,
                                 sampling & 2 ? D3DTEXF_LINEAR : D3DTEXF_POINT);
    device->SetTextureStageState(0, D3DTSS_ADDRESSU, (sampling >> 2 & 7) % 4 + 1);
    device->SetTextureStageState(0, D3DTSS_ADDRESSV, (sampling >> 5 & 7) % 4 + 1);
    device->SetRenderState(D3DRS_LIGHTING, kind == 1 ? 1 : 0);
    device->SetVertexShader(kind == 0 ? kFvfScreenVertex : kind == 1 ? kWorldFormat : d.clipShader);
    const std::size_t triangles =
        std::min(kMostTriangles, (input.size() - 2) / (3 * kVertexBytes[kind]));
    FUZZ_CHECK(device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1, 0) == D3D_OK);
    FUZZ_CHECK(device->BeginScene() == D3D_OK);
    if (triangles > 0) {
        FUZZ_CHECK(device->DrawPrimitiveUP(D3DPT_TRIANGLELIST,
                                           static_cast<std::uint32_t>(triangles), input.data() + 2,
                                           kVertexBytes[kind]) == D3D_OK);
    }
    FUZZ_CHECK(device->EndScene() == D3D_OK);
    return 0;
}
