// Untransformed vertices drawn from bound buffers: directional lighting with the material,
// clipping against the near plane of a perspective projection, and perspective-correct texture
// coordinates.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "ShaderAssembler.h"
#include "platform/graphics/D3DXMath.h"
#include "platform/graphics/ShaderTokens.h"
#include "platform_graphics/DeviceFixture.h"

namespace graphics_test {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

// Left-handed perspective: x and y scaled, depth 0 at zn and 1 at zf, w = view z.
D3DXMATRIX Perspective(float xScale, float yScale, float zn, float zf) {
    D3DXMATRIX m;
    m(0, 0) = xScale;
    m(1, 1) = yScale;
    m(2, 2) = zf / (zf - zn);
    m(2, 3) = 1;
    m(3, 2) = -zn * zf / (zf - zn);
    return m;
}

class WorldDrawingTest : public DeviceTest {
protected:
    void SetUp() override {
        DeviceTest::SetUp();
        BeginBlackScene();
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        device_->SetTransform(D3DTS_VIEW, &identity);
        device_->SetTransform(D3DTS_WORLD, &identity);
        device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    }

    void TearDown() override {
        device_->EndScene();
        if (vertices_ != nullptr) {
            device_->SetStreamSource(0, nullptr, 0);
            vertices_->Release();
        }
        if (indices_ != nullptr) {
            device_->SetIndices(nullptr, 0);
            indices_->Release();
        }
        DeviceTest::TearDown();
    }

    // Vertex and index buffers holding the data, bound to stream 0 and the indices.
    template <typename Vertex>
    void Bind(const std::vector<Vertex>& vertices, const std::vector<std::uint16_t>& indices,
              std::uint32_t fvf, std::uint32_t baseVertex = 0) {
        const auto bytes = static_cast<std::uint32_t>(vertices.size() * sizeof(Vertex));
        ASSERT_EQ(device_->CreateVertexBuffer(bytes, 0, fvf, D3DPOOL_MANAGED, &vertices_), D3D_OK);
        std::uint8_t* data = nullptr;
        ASSERT_EQ(vertices_->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, vertices.data(), bytes);
        vertices_->Unlock();
        const auto indexBytes = static_cast<std::uint32_t>(indices.size() * 2);
        ASSERT_EQ(
            device_->CreateIndexBuffer(indexBytes, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_),
            D3D_OK);
        ASSERT_EQ(indices_->Lock(0, 0, &data, 0), D3D_OK);
        std::memcpy(data, indices.data(), indexBytes);
        indices_->Unlock();
        device_->SetStreamSource(0, vertices_, sizeof(Vertex));
        device_->SetIndices(indices_, baseVertex);
        device_->SetVertexShader(fvf);
    }

    IDirect3DVertexBuffer8* vertices_ = nullptr;
    IDirect3DIndexBuffer8* indices_ = nullptr;
};

struct LitVertex {
    float x, y, z;
    float nx, ny, nz;
};

// A cube of side 100 at view depth 500, turned 45 degrees about y: its faces of normals -z and
// +x face the viewer to the left and right of the screen centre, at (285, 240) and (355, 240).
std::vector<LitVertex> CubeFaces(std::vector<std::uint16_t>& indices) {
    const D3DXVECTOR3 normals[6] = {{0, 0, -1}, {0, 0, 1},  {-1, 0, 0},
                                    {1, 0, 0},  {0, -1, 0}, {0, 1, 0}};
    std::vector<LitVertex> vertices;
    for (const D3DXVECTOR3& n : normals) {
        // Two axes across the face.
        const D3DXVECTOR3 a(n.y, n.z, n.x);
        D3DXVECTOR3 b;
        D3DXVec3Cross(&b, &n, &a);
        const auto first = static_cast<std::uint16_t>(vertices.size());
        for (int corner = 0; corner < 4; ++corner) {
            const float s = corner & 1 ? 50.0f : -50.0f;
            const float t = corner & 2 ? 50.0f : -50.0f;
            const D3DXVECTOR3 p = n * 50 + a * s + b * t;
            vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
        }
        for (int k : {0, 1, 2, 2, 1, 3}) {
            indices.push_back(static_cast<std::uint16_t>(first + k));
        }
    }
    return vertices;
}

TEST_F(WorldDrawingTest, ALitCubesFacesFollowTheLight) {
    D3DXMATRIX projection, turn, place;
    D3DXMatrixOrthoLH(&projection, 640, 480, 0, 1000);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    D3DXMatrixRotationYawPitchRoll(&turn, 3.14159265f / 4, 0, 0);
    D3DXMatrixTranslation(&place, 0, 0, 500);
    const D3DXMATRIX world = turn * place;
    device_->SetTransform(D3DTS_WORLD, &world);
    std::vector<std::uint16_t> indices;
    const std::vector<LitVertex> cube = CubeFaces(indices);
    Bind(cube, indices, D3DFVF_XYZ | D3DFVF_NORMAL);
    device_->SetRenderState(D3DRS_LIGHTING, 1);
    device_->SetRenderState(D3DRS_AMBIENT, 0x00202020u);
    D3DMATERIAL8 material;
    material.Diffuse = {1, 0.25f, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    ASSERT_EQ(device_->SetMaterial(&material), D3D_OK);

    struct Case {
        D3DVECTOR direction;
        std::uint32_t left, right;
    };
    // Ambient 32; a face at 45 degrees to the light adds 0.7071 of the diffuse colour.
    const Case cases[] = {
        {{0, 0, 1}, 0xFFD44DD4u, 0xFFD44DD4u},   // both faces at 45 degrees
        {{1, 0, 0}, 0xFFD44DD4u, 0xFF202020u},   // light from the left: the right face in shade
        {{-2, 0, 0}, 0xFF202020u, 0xFFD44DD4u},  // its length does not matter
        {{-1, 0, 1}, 0xFF202020u, 0xFFFF60FFu},  // straight onto the right face
        {{0, 0, -1}, 0xFF202020u, 0xFF202020u},  // from behind
    };
    for (const Case& c : cases) {
        D3DLIGHT8 light;
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1, 1, 1, 1};
        light.Direction = c.direction;
        device_->SetLight(0, &light);
        device_->LightEnable(0, 1);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1, 0);
        ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 24, 0, 12), D3D_OK);
        EXPECT_EQ(Pixel(285, 240), c.left) << c.direction.x << "," << c.direction.z;
        EXPECT_EQ(Pixel(355, 240), c.right) << c.direction.x << "," << c.direction.z;
        EXPECT_EQ(Pixel(200, 240), kBlack);
    }
    // Lighting off: the vertices have no colour, so they draw white.
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 24, 0, 12), D3D_OK);
    EXPECT_EQ(Pixel(285, 240), 0xFFFFFFFFu);
}

// One face of the cube lit and placed, worked out on its own: the face's corners through the
// world matrix give its normal as the cross product of two edges (outwards, by the corner order
// of CubeFaces), whatever a scale does to the direction; the view only moves it on the screen.
struct LitFace {
    double term;  // the unit normal . towards the light, times the normal's length
    int x, y;     // the face's centre on the screen (orthographic 640 x 480)
};

LitFace WorkOutFace(const std::vector<LitVertex>& cube, int face, const D3DXMATRIX& world,
                    const D3DXMATRIX& view, const D3DVECTOR& direction, double normalLength) {
    double corner[4][3];
    for (int k = 0; k < 4; ++k) {
        const LitVertex& v = cube[face * 4 + k];
        for (int c = 0; c < 3; ++c) {
            corner[k][c] = v.x * world(0, c) + v.y * world(1, c) + v.z * world(2, c) + world(3, c);
        }
    }
    double e1[3], e2[3], centre[3] = {0, 0, 0};
    for (int c = 0; c < 3; ++c) {
        e1[c] = corner[1][c] - corner[0][c];
        e2[c] = corner[2][c] - corner[0][c];
        for (int k = 0; k < 4; ++k) {
            centre[c] += corner[k][c] / 4;
        }
    }
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    const double nLength = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double dLength = std::sqrt(direction.x * direction.x + direction.y * direction.y +
                                     direction.z * direction.z);
    LitFace out;
    out.term = -(n[0] * direction.x + n[1] * direction.y + n[2] * direction.z) /
               (nLength * dLength) * normalLength;
    double screen[2];
    for (int c = 0; c < 2; ++c) {
        screen[c] =
            centre[0] * view(0, c) + centre[1] * view(1, c) + centre[2] * view(2, c) + view(3, c);
    }
    out.x = static_cast<int>(std::lround(320 + screen[0]));
    out.y = static_cast<int>(std::lround(240 - screen[1]));
    return out;
}

TEST_F(WorldDrawingTest, NormalsFollowTheInverseTransposeOfWorldAndView) {
    D3DXMATRIX projection;
    D3DXMatrixOrthoLH(&projection, 640, 480, 0, 1000);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    std::vector<std::uint16_t> indices;
    const std::vector<LitVertex> cube = CubeFaces(indices);
    Bind(cube, indices, D3DFVF_XYZ | D3DFVF_NORMAL);
    device_->SetRenderState(D3DRS_LIGHTING, 1);
    device_->SetRenderState(D3DRS_AMBIENT, 0x00202020u);
    D3DMATERIAL8 material;
    material.Diffuse = {1, 0.25f, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    ASSERT_EQ(device_->SetMaterial(&material), D3D_OK);

    struct Case {
        const char* what;
        float pitch;
        D3DXVECTOR3 scale;
        bool normalize;
        double normalLength;  // of the transformed normal: 1 / s under a uniform scale s
        float roll;           // of the view
        D3DVECTOR direction;
    };
    // Pitched by 45 degrees, the faces of normals -z and -y face the viewer above and below
    // the centre; stretched four times along y they lean towards the viewer.
    const Case cases[] = {
        {"stretched, light from the front", 0.7853982f, {1, 4, 1}, true, 1, 0, {0, 0, 1}},
        {"stretched, light from below", 0.7853982f, {1, 4, 1}, true, 1, 0, {0, 1, 1}},
        {"stretched, light from above", 0.7853982f, {1, 4, 1}, true, 1, 0, {0, -1, 2}},
        {"stretched, the camera rolled", 0.7853982f, {1, 4, 1}, true, 1, 1.5707964f, {0, 1, 1}},
        {"doubled, normalised", 0.7853982f, {2, 2, 2}, true, 1, 0, {0, 0.3f, 1}},
        {"doubled, not normalised", 0.7853982f, {2, 2, 2}, false, 0.5, 0, {0, 0.3f, 1}},
        {"halved, not normalised", 0.7853982f, {0.5f, 0.5f, 0.5f}, false, 2, 0, {0, 0.3f, 1}},
    };
    for (const Case& c : cases) {
        D3DXMATRIX turn, stretch, place, view;
        D3DXMatrixRotationYawPitchRoll(&turn, 0, c.pitch, 0);
        D3DXMatrixScaling(&stretch, c.scale.x, c.scale.y, c.scale.z);
        D3DXMatrixTranslation(&place, 0, 0, 500);
        D3DXMatrixRotationYawPitchRoll(&view, 0, 0, c.roll);
        const D3DXMATRIX world = turn * stretch * place;
        device_->SetTransform(D3DTS_WORLD, &world);
        device_->SetTransform(D3DTS_VIEW, &view);
        device_->SetRenderState(D3DRS_NORMALIZENORMALS, c.normalize ? 1 : 0);
        D3DLIGHT8 light;
        light.Diffuse = {1, 1, 1, 1};
        light.Direction = c.direction;
        device_->SetLight(0, &light);
        device_->LightEnable(0, 1);
        device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlack, 1, 0);
        ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 24, 0, 12), D3D_OK);
        for (int face : {0, 4}) {
            const LitFace f = WorkOutFace(cube, face, world, view, c.direction, c.normalLength);
            const double term = std::max(0.0, f.term);
            const std::uint32_t pixel = Pixel(f.x, f.y);
            const double diffuse[3] = {1, 0.25, 1};
            for (int k = 0; k < 3; ++k) {
                const double expected =
                    std::min(255.0, std::floor((32.0 / 255 + diffuse[k] * term) * 255 + 0.5));
                const double got = (pixel >> (16 - 8 * k)) & 0xFF;
                EXPECT_NEAR(got, expected, 1) << c.what << ", face " << face << ", channel " << k;
            }
        }
    }
}

struct ColouredVertex {
    float x, y, z;
    std::uint32_t colour;
};

TEST_F(WorldDrawingTest, ATriangleCrossingTheNearPlaneIsClippedThere) {
    const D3DXMATRIX projection = Perspective(1, 640.0f / 480, 5, 100);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    // A floor below the eye running from view depth 10 to behind the eye.
    const std::vector<ColouredVertex> floor = {
        {-5, -1, 10, 0xFF00FF00u}, {5, -1, 10, 0xFF00FF00u}, {0, -1, -5, 0xFF00FF00u}};
    Bind(floor, {0, 1, 2}, D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3D_OK);
    // Depth 10 lies on row 272 and the near plane (depth 5) on row 304; nearer parts of the
    // floor would have filled the rows below, the corner behind the eye rows above.
    EXPECT_EQ(Pixel(320, 200), kBlack);
    EXPECT_EQ(Pixel(320, 270), kBlack);
    EXPECT_EQ(Pixel(320, 274), 0xFF00FF00u);
    EXPECT_EQ(Pixel(320, 302), 0xFF00FF00u);
    EXPECT_EQ(Pixel(120, 302), 0xFF00FF00u);  // the near edge spans 107 to 533
    EXPECT_EQ(Pixel(100, 302), kBlack);
    EXPECT_EQ(Pixel(320, 306), kBlack);
    EXPECT_EQ(Pixel(320, 479), kBlack);
}

TEST_F(WorldDrawingTest, ATriangleWithANonFiniteCornerDrawsNothing) {
    const D3DXMATRIX projection = Perspective(1, 640.0f / 480, 5, 100);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each triangle has two corners in view and a third that the clipping must not blend
    // colours towards.
    const std::vector<ColouredVertex> triangles = {
        {-5, -1, 10, 0xFF00FF00u}, {5, -1, 10, 0xFF00FF00u}, {0, nan, 10, 0xFFFF0000u},
        {-5, -1, 10, 0xFF00FF00u}, {5, -1, 10, 0xFF00FF00u}, {inf, 0, 10, 0xFFFF0000u},
        {-5, -1, 10, 0xFF00FF00u}, {5, -1, 10, 0xFF00FF00u}, {0, -1, -inf, 0xFFFF0000u}};
    Bind(triangles, {0, 1, 2, 3, 4, 5, 6, 7, 8}, D3DFVF_XYZ | D3DFVF_DIFFUSE);
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 9, 0, 3), D3D_OK);
    for (std::uint32_t pixel : graphics_->BackBuffer()) {
        ASSERT_EQ(pixel, kBlack);
    }
}

struct TexturedVertex {
    float x, y, z;
    float u, v;
};

TEST_F(WorldDrawingTest, TextureCoordinatesArePerspectiveCorrect) {
    const D3DXMATRIX projection = Perspective(1, 640.0f / 480, 1, 100);
    device_->SetTransform(D3DTS_PROJECTION, &projection);
    device_->SetRenderState(D3DRS_LIGHTING, 0);
    IDirect3DTexture8* texture = MakeTexture(2, 1, {0xFFFF0000u, 0xFF00FF00u});
    device_->SetTexture(0, texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // A wall receding from depth 2 on the left to 6 on the right fills the screen's width and
    // rows 120 to 360; its
    // middle (u = 0.5) lies at depth 4, which is three quarters across. Two unused vertices in
    // front stand for the base vertex index.
    const std::vector<TexturedVertex> wall = {{0, 0, 0, 0, 0},       {0, 0, 0, 0, 0},
                                              {-2, -0.75f, 2, 0, 0}, {6, -2.25f, 6, 1, 0},
                                              {-2, 0.75f, 2, 0, 0},  {6, 2.25f, 6, 1, 0}};
    Bind(wall, {0, 1, 2, 2, 1, 3}, D3DFVF_XYZ | D3DFVF_TEX1, 2);
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
    EXPECT_EQ(Pixel(10, 240), 0xFFFF0000u);
    EXPECT_EQ(Pixel(470, 240), 0xFFFF0000u);  // past the middle of the screen, still u < 0.5
    EXPECT_EQ(Pixel(490, 240), 0xFF00FF00u);
    EXPECT_EQ(Pixel(630, 240), 0xFF00FF00u);
    EXPECT_EQ(Pixel(320, 20), kBlack);  // above the wall's near edge
    // A range past the buffer's vertices is refused.
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 5, 0, 2), D3DERR_INVALIDCALL);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

// A vertex buffer holding the bytes, bound to the stream.
IDirect3DVertexBuffer8* StreamOf(IDirect3DDevice8* device, const void* bytes, std::uint32_t length,
                                 std::uint32_t stream, std::uint32_t stride) {
    IDirect3DVertexBuffer8* buffer = nullptr;
    EXPECT_EQ(device->CreateVertexBuffer(length, 0, 0, D3DPOOL_MANAGED, &buffer), D3D_OK);
    std::uint8_t* data = nullptr;
    EXPECT_EQ(buffer->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, bytes, length);
    buffer->Unlock();
    EXPECT_EQ(device->SetStreamSource(stream, buffer, stride), D3D_OK);
    return buffer;
}

std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

TEST_F(WorldDrawingTest, AShaderDrawsFromTwoStreamsWithItsDeclarationsConstants) {
    // Clip-space corners in stream 0; a skipped word and a colour in stream 1; c5 scales the
    // colour into oD0 and c6 is oD1, added as the specular colour.
    const std::uint32_t declaration[] = {D3DVSD_STREAM(0),
                                         D3DVSD_REG(0, D3DVSDT_FLOAT4),
                                         D3DVSD_STREAM(1),
                                         D3DVSD_SKIP(1),
                                         D3DVSD_REG(1, D3DVSDT_D3DCOLOR),
                                         D3DVSD_CONST(5, 2),
                                         FloatBits(0.5f),
                                         FloatBits(0.5f),
                                         FloatBits(1),
                                         FloatBits(1),
                                         FloatBits(0.25f),
                                         FloatBits(0),
                                         FloatBits(0),
                                         FloatBits(0),
                                         D3DVSD_END};
    const vsasm::ShaderAssembly program =
        vsasm::AssembleShader("vs.1.1\nmov oPos, v0\nmul oD0, v1, c5\nmov oD1, c6\n");
    ASSERT_TRUE(program.Ok()) << program.ErrorText();
    std::uint32_t shader = 0;
    ASSERT_EQ(device_->CreateVertexShader(declaration, program.tokens.data(), &shader, 0), D3D_OK);
    // A triangle over the middle of the screen.
    const float corners[3][4] = {
        {-0.5f, 0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f, 1}, {0, -0.5f, 0.5f, 1}};
    const std::uint32_t colours[3][2] = {
        {0xDEADBEEFu, 0xFF8040C0u}, {0xDEADBEEFu, 0xFF8040C0u}, {0xDEADBEEFu, 0xFF8040C0u}};
    IDirect3DVertexBuffer8* positions = StreamOf(device_, corners, sizeof corners, 0, 16);
    IDirect3DVertexBuffer8* colour = StreamOf(device_, colours, sizeof colours, 1, 8);
    ASSERT_EQ(device_->CreateIndexBuffer(6, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices_), D3D_OK);
    std::uint8_t* data = nullptr;
    ASSERT_EQ(indices_->Lock(0, 0, &data, 0), D3D_OK);
    const std::uint16_t order[3] = {0, 1, 2};
    std::memcpy(data, order, 6);
    indices_->Unlock();
    device_->SetIndices(indices_, 0);
    device_->SetRenderState(D3DRS_SPECULARENABLE, 1);
    ASSERT_EQ(device_->SetVertexShader(shader), D3D_OK);
    float c5[4] = {};
    ASSERT_EQ(device_->GetVertexShaderConstant(5, c5, 1), D3D_OK);
    EXPECT_EQ(c5[0], 0.5f);  // loaded when the shader was set
    ASSERT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3D_OK);
    // (0x80, 0x40, 0xC0) x (0.5, 0.5, 1) = (0x40, 0x20, 0xC0), plus 0.25 of red (0x40).
    EXPECT_EQ(Pixel(320, 240), 0xFF8020C0u);
    EXPECT_EQ(Pixel(320, 100), kBlack);
    // Without the second stream, or from user memory, which stands for stream 0 alone, the
    // shader cannot draw.
    device_->SetStreamSource(1, nullptr, 0);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, corners, 16), D3DERR_INVALIDCALL);
    device_->SetStreamSource(0, nullptr, 0);
    positions->Release();
    colour->Release();
    device_->SetVertexShader(D3DFVF_XYZ);
    EXPECT_EQ(device_->DeleteVertexShader(shader), D3D_OK);
}

TEST_F(WorldDrawingTest, AHugeButFiniteCornerIsClippedWhereItsEdgesLeaveTheView) {
    // Clip space straight from the vertices. Corner a lies right of the view; corner c is
    // (-3e38, 0, 0, 3e38): on the left plane, its distance to the right plane 6e38, past the
    // float range. Clipped, the triangle is the quad (0, 240), (640, 240), (640, 180),
    // (320, 120) on the screen: c, where edge c-a meets the right edge, where a-b does, b.
    const std::uint32_t declaration[] = {D3DVSD_STREAM(0), D3DVSD_REG(0, D3DVSDT_FLOAT4),
                                         D3DVSD_END};
    const vsasm::ShaderAssembly program =
        vsasm::AssembleShader("vs.1.1\nmov oPos, v0\nmov oD0, c0\n");
    ASSERT_TRUE(program.Ok()) << program.ErrorText();
    std::uint32_t shader = 0;
    ASSERT_EQ(device_->CreateVertexShader(declaration, program.tokens.data(), &shader, 0), D3D_OK);
    const float green[4] = {0, 1, 0, 1};
    device_->SetVertexShaderConstant(0, green, 1);
    const float corners[3][4] = {{2, 0, 0.5f, 1}, {0, 0.5f, 0.5f, 1}, {-3e38f, 0, 0, 3e38f}};
    ASSERT_EQ(device_->SetVertexShader(shader), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, corners, 16), D3D_OK);
    for (const auto& [x, y] : {std::pair{320, 200}, {600, 200}, {100, 230}, {630, 235}}) {
        EXPECT_EQ(Pixel(x, y), 0xFF00FF00u) << x << ", " << y;
    }
    for (const auto& [x, y] : {std::pair{320, 100}, {320, 250}, {50, 150}, {600, 150}}) {
        EXPECT_EQ(Pixel(x, y), kBlack) << x << ", " << y;
    }
    device_->SetVertexShader(D3DFVF_XYZ);
    EXPECT_EQ(device_->DeleteVertexShader(shader), D3D_OK);
}

TEST_F(WorldDrawingTest, AScreenTriangleWithACornerAtOrBehindTheEyeIsNotDrawn) {
    IDirect3DTexture8* texture = MakeTexture(2, 1, {0xFFFF0000u, 0xFF00FF00u});
    device_->SetTexture(0, texture);
    struct Case {
        float rhw[3];
        bool drawn;
    };
    const Case cases[] = {
        {{1, -1, 1}, false},  {{1, 0, 1}, false}, {{-1, -2, -1}, false},
        {{1, 0.5f, 1}, true}, {{1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        device_->Clear(0, nullptr, D3DCLEAR_TARGET, kBlack, 1, 0);
        const ScreenVertex corners[3] = {{100, 100, 0.5f, c.rhw[0], 0xFFFFFFFFu, 0, 0},
                                         {300, 100, 0.5f, c.rhw[1], 0xFFFFFFFFu, 1, 0},
                                         {100, 300, 0.5f, c.rhw[2], 0xFFFFFFFFu, 0, 1}};
        device_->SetVertexShader(kFvfScreenVertex);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, corners, sizeof(ScreenVertex)),
                  D3D_OK);
        EXPECT_EQ(Pixel(150, 150) != kBlack, c.drawn) << c.rhw[0] << ", " << c.rhw[1];
    }
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(WorldDrawingTest, AZeroStrideStreamIsRefusedForEveryShader) {
    // A declaration that loads nothing has a vertex size of 0, so a zero stride passes the
    // size check; the draw must still be refused, not divide by the stride.
    const std::uint32_t declaration[] = {0x20000000u, D3DVSD_END};
    // mov oPos, c0
    const std::uint32_t function[] = {0xFFFE0101u, 0x00000001u, 0xC00F0000u, 0xA0E40000u,
                                      D3DVS_END};
    std::uint32_t shader = 0;
    ASSERT_EQ(device_->CreateVertexShader(declaration, function, &shader, 0), D3D_OK);
    Bind(std::vector<ColouredVertex>(3), {0, 1, 2}, D3DFVF_XYZ | D3DFVF_DIFFUSE);
    device_->SetStreamSource(0, vertices_, 0);
    ASSERT_EQ(device_->SetVertexShader(shader), D3D_OK);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3DERR_INVALIDCALL);
    device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 3, 0, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->DeleteVertexShader(shader), D3D_OK);
}

}  // namespace
}  // namespace graphics_test
