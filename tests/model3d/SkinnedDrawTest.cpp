// Skinned drawing: the shader selection and constants around a draw, the game's eight shader
// files loading at start-up, and a two-bone mesh drawn through the render list's model slot and
// our shader, compared with the same mesh skinned on the CPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ShaderAssembler.h"
#include "draw2d/RenderList.h"
#include "draw2d/ScreenVertex.h"
#include "gfx/DeviceTransforms.h"
#include "gfx/EngineDevice.h"
#include "gfx/VertexShader.h"
#include "model3d/AnimationFileWriter.h"
#include "model3d/Lighting.h"
#include "model3d/Object3D.h"
#include "model3d/SkinShaders.h"
#include "model3d/Transform.h"
#include "platform/graphics/ShaderTokens.h"
#include "platform_graphics/writers/ImageWriters.h"

namespace {

using model3d_test::AnimationFile;
using model3d_test::Identity;
using model3d_test::Key;
using model3d_test::Node;
using platform::D3DXMATRIX;
using Vec4 = std::array<float, 4>;

// Builds the bytes of one shader file from its source text. The source has the same base name, so
// the four characters of the extension are cut off and .vsh is put in their place. A failed
// assembly marks the test as failed with the error text but still returns, since EXPECT does not
// stop.
std::vector<std::uint8_t> AssembledShader(int index) {
    const std::string name = kSkinShaderFiles[index];
    const std::string path =
        std::string(ENGINE_SKIN_SHADER_DIR) + "/" + name.substr(0, name.size() - 4) + ".vsh";
    std::ifstream in(path, std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    const vsasm::ShaderAssembly assembly = vsasm::AssembleShader(source);
    EXPECT_TRUE(assembly.Ok()) << path << "\n" << assembly.ErrorText();
    return assembly.Bytes();
}

class SkinnedDraw : public ::testing::Test {
protected:
    // The order matters: the engine must run before its folder can be written to, and the files
    // must be there before InitSkinning looks for them. Without files the SkinShaders entries stay
    // at -1.
    void SetUp() override {
        engine_.StartOrFail();
        for (int i = 0; i < kSkinShaderCount; ++i) {
            engine_.Folder().WriteHostFile(kSkinShaderFiles[i], AssembledShader(i));
        }
        InitSkinning();
    }

    // Reads one register, which is four floats, back from the device.
    Vec4 Constant(std::uint32_t reg) {
        Vec4 value{};
        GetDevice()->GetVertexShaderConstant(reg, value.data(), 1);
        return value;
    }

    std::uint32_t RenderState(platform::D3DRENDERSTATETYPE state) {
        std::uint32_t value = 0;
        GetDevice()->GetRenderState(state, &value);
        return value;
    }

    std::uint32_t DeviceShader() {
        std::uint32_t handle = 0;
        GetDevice()->GetVertexShader(&handle);
        return handle;
    }

    // Finds the device's own handle behind an engine shader handle by selecting it and asking the
    // device. As a side effect that shader stays selected, so the handles have to be collected
    // before the draw under test.
    std::uint32_t ShaderHandleOf(int skinShader) {
        SelectVertexShader(SkinShaders[skinShader]);
        return DeviceShader();
    }

    // Goes through a real file, so the loader is covered as well. Each call overwrites the same
    // file; the result is that of Load, 1 on success.
    int LoadAnimation(const AnimationFile& file, Animation& animation) {
        engine_.Folder().WriteHostFile("a.anm", model3d_test::Write(file));
        return animation.Load("a.anm");
    }

    gfx_test::EngineDevice engine_;
};

TEST_F(SkinnedDraw, StartUpLoadsAllEightShaders) {
    for (int i = 0; i < kSkinShaderCount; ++i) {
        EXPECT_NE(SkinShaders[i], -1) << kSkinShaderFiles[i];
    }
}

TEST_F(SkinnedDraw, TheVertexFormatSelectsTheShaderAndTheConstantsAreSet) {
    Animation animation;
    ASSERT_EQ(LoadAnimation(model3d_test::OneBoneFile(), animation), 1);
    D3DXMATRIX skin;
    platform::D3DXMatrixTranslation(&skin, 1, 2, 3);
    // World and view must be set before BuildBoneMatrices, which works them into the skin
    // matrices. The translation (1, 2, 3) is meant to show up again in the constants from c9 on.
    SetSkinWorld(skin);
    SetSkinView(Identity());
    animation.SetFrame(0);
    animation.BuildBoneMatrices();
    D3DXMATRIX projection;
    platform::D3DXMatrixOrthoLH(&projection, 640, 480, 1, 2);
    const float light[3] = {0, -1, 0};
    const std::uint32_t toon = ShaderHandleOf(6);
    const std::uint32_t plain = ShaderHandleOf(2);
    // Selects a shader that neither draw below expects, so the later checks can only pass if
    // BeginSkinnedDraw changes the selection.
    SelectVertexShader(SkinShaders[0]);

    // Format 0x111A picks the shader pair and the last argument picks within it: 1 gives entry 6,
    // the toon shader, and 0 gives entry 2, the plain one.
    ASSERT_EQ(animation.BeginSkinnedDraw(0x111A, projection, light, 1.0f, {0.1f, 0.2f, 0.3f, 1},
                                         {0.4f, 0.5f, 0.6f, 1}, 1),
              1);
    EXPECT_EQ(DeviceShader(), toon);
    // The value 2 means two weights per vertex; the third bone's weight is the rest up to 1.
    EXPECT_EQ(RenderState(platform::D3DRS_VERTEXBLEND), 2u);
    EXPECT_EQ(RenderState(platform::D3DRS_INDEXEDVERTEXBLENDENABLE), 1u);
    EXPECT_EQ(RenderState(platform::D3DRS_SOFTWAREVERTEXPROCESSING), 0u);  // hardware
    EXPECT_EQ(Constant(0), (Vec4{1.0f, 1.0f, 0.0f, 765.01f}));
    const Vec4 c1 = Constant(1);
    EXPECT_EQ(c1[0], 0.0f);
    // The values equal (0, 1, 0, 1) scaled to length 1, so y and w are both 1 / sqrt(2). The sign
    // of y is opposite to that of the light passed in.
    EXPECT_FLOAT_EQ(c1[1], 0.70710678f);
    EXPECT_EQ(c1[2], 0.0f);
    EXPECT_FLOAT_EQ(c1[3], 0.70710678f);
    // The projection's columns, the colours, and the skin matrix's first three columns.
    EXPECT_EQ(Constant(2), (Vec4{projection(0, 0), 0, 0, projection(3, 0)}));
    EXPECT_EQ(Constant(4), (Vec4{0, 0, projection(2, 2), projection(3, 2)}));
    EXPECT_EQ(Constant(7), (Vec4{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_EQ(Constant(8), (Vec4{0.4f, 0.5f, 0.6f, 1}));
    // A skin matrix takes three registers, because its fourth column is (0, 0, 0, 1) and carries
    // no information. c9 holds column 0 with the x shift 1 in w, and c11 holds column 2 with the z
    // shift 3.
    EXPECT_EQ(Constant(9), (Vec4{1, 0, 0, 1}));
    EXPECT_EQ(Constant(11), (Vec4{0, 0, 1, 3}));
    animation.EndSkinnedDraw();
    // The blend states must go back to 0, or the next ordinary draw would be treated as skinned.
    EXPECT_EQ(RenderState(platform::D3DRS_VERTEXBLEND), 0u);
    EXPECT_EQ(RenderState(platform::D3DRS_INDEXEDVERTEXBLENDENABLE), 0u);

    ASSERT_EQ(animation.BeginSkinnedDraw(0x111A, projection, light, 1.0f, {}, {}, 0), 1);
    EXPECT_EQ(DeviceShader(), plain);
    animation.EndSkinnedDraw();

    // Another vertex format: nothing selected, nothing set.
    engine_.Trace();
    // Format 0x112 has a position but no weights or bone indices. The call must refuse before it
    // touches the device, as the empty trace shows.
    EXPECT_EQ(animation.BeginSkinnedDraw(0x112, projection, light, 1.0f, {}, {}, 0), 0);
    EXPECT_TRUE(engine_.TraceLines().empty());
}

// A device without vertex shaders in hardware: the shaders run in software processing.
class SoftwareSkinnedDraw : public SkinnedDraw {
protected:
    // Done in the constructor because the device's abilities have to be set before SetUp starts
    // the engine. The base class has already constructed engine_ by then.
    SoftwareSkinnedDraw() { engine_.Graphics().SetVertexShaderVersion(0); }
};

TEST_F(SoftwareSkinnedDraw, SoftwareProcessingIsOnForTheDrawAndRestoredAfter) {
    ASSERT_EQ(HasHardwareVertexProcessing(), 0);
    Animation animation;
    ASSERT_EQ(LoadAnimation(model3d_test::OneBoneFile(), animation), 1);
    const float light[3] = {0, 0, 1};
    // Gives the state a known starting value, so the check after the draw shows a return to 0 and
    // not a leftover.
    GetDevice()->SetRenderState(platform::D3DRS_SOFTWAREVERTEXPROCESSING, 0);
    ASSERT_EQ(animation.BeginSkinnedDraw(0x1116, Identity(), light, 1, {}, {}, 0), 1);
    EXPECT_EQ(RenderState(platform::D3DRS_SOFTWAREVERTEXPROCESSING), 1u);
    animation.EndSkinnedDraw();
    EXPECT_EQ(RenderState(platform::D3DRS_SOFTWAREVERTEXPROCESSING), 0u);
}

TEST_F(SkinnedDraw, MoreSkinMatricesThanConstantRegistersAreRefused) {
    // c9 + 3 x 29 reaches c95, the last of the device's 96 registers.
    for (std::uint32_t skins : {29u, 30u}) {
        AnimationFile file = model3d_test::OneBoneFile();
        file.skins = skins;
        // One offset matrix per skin, to keep the file consistent with its skin count.
        file.offsets.assign(skins, Identity());
        Animation animation;
        ASSERT_EQ(LoadAnimation(file, animation), 1);
        D3DXMATRIX projection = Identity();
        const float light[3] = {0, 0, 1};
        engine_.Trace();
        EXPECT_EQ(animation.BeginSkinnedDraw(0x1116, projection, light, 1, {}, {}, 0),
                  skins == 29u ? 1 : 0);
        // The refusal must come before any device call: for 30 the trace stays empty, for 29 it
        // does not.
        EXPECT_EQ(engine_.TraceLines().empty(), skins == 30u);
    }
}

// The vertex of format 0x1118: position, one weight, four bone indices, normal, texture
// coordinate.
struct SkinVertex {
    float x, y, z;
    float weight;
    std::uint8_t bones[4];
    float nx, ny, nz;
    float u, v;
};
// 12 + 4 + 4 + 12 + 8 bytes. The struct is copied raw into the vertex buffer and its size is used
// as the stride, so any padding would shift the fields away from where format 0x1118 puts them.
static_assert(sizeof(SkinVertex) == 40);

// A strip of two quads along x: the left column follows bone 0, the middle column both bones
// half and half, the right column bone 1.
std::vector<SkinVertex> Strip() {
    std::vector<SkinVertex> vertices;
    for (int column = 0; column < 3; ++column) {
        // Vertices are numbered column by column, lower one first, so a vertex has index 2 *
        // column + row. The columns are at x = -100, 0 and 100.
        for (float y : {-40.0f, 40.0f}) {
            // Only the first bone's weight is stored; the second bone gets 1 minus it. The normal
            // (0, 0, -1) faces a light that shines along +z.
            const float weight = column == 0 ? 1.0f : column == 1 ? 0.5f : 0.0f;
            vertices.push_back({-100.0f + 100.0f * static_cast<float>(column),
                                y,
                                0,
                                weight,
                                {0, 1, 0, 0},
                                0,
                                0,
                                -1,
                                0,
                                0});
        }
    }
    return vertices;
}

// Two triangles per quad, all wound the same way. Vertices 2 and 3, the middle column, are shared
// by both quads, so the strip bends there without a gap.
const std::uint16_t kStripIndices[] = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};

// The strip in a vertex and an index buffer, drawn from them.
class StripObject : public Object3D {
public:
    StripObject() {
        const std::vector<SkinVertex> vertices = Strip();
        platform::IDirect3DDevice8* device = GetDevice();
        // The format given here has to match SkinVertex and the value SkinnedVertexFormat returns,
        // since that value decides which shader reads the buffer.
        device->CreateVertexBuffer(sizeof(SkinVertex) * 6, 0, 0x1118, platform::D3DPOOL_MANAGED,
                                   &vertices_);
        device->CreateIndexBuffer(sizeof kStripIndices, 0, platform::D3DFMT_INDEX16,
                                  platform::D3DPOOL_MANAGED, &indices_);
        std::uint8_t* data = nullptr;
        // Offset 0 and size 0 lock the whole buffer.
        vertices_->Lock(0, 0, &data, 0);
        std::memcpy(data, vertices.data(), sizeof(SkinVertex) * 6);
        vertices_->Unlock();
        indices_->Lock(0, 0, &data, 0);
        std::memcpy(data, kStripIndices, sizeof kStripIndices);
        indices_->Unlock();
        mesh = 1;
    }
    // The object owns one reference to each buffer, taken when they were created.
    ~StripObject() override {
        vertices_->Release();
        indices_->Release();
    }
    void Draw() override {
        platform::IDirect3DDevice8* device = GetDevice();
        device->SetStreamSource(0, vertices_, sizeof(SkinVertex));
        device->SetIndices(indices_, 0);
        // Six vertices starting at index 0, and four triangles, which use all 12 indices.
        device->DrawIndexedPrimitive(platform::D3DPT_TRIANGLELIST, 0, 6, 0, 4);
        // Unbinds both buffers after the draw, so the device does not hold on to them when the
        // object is deleted.
        device->SetStreamSource(0, nullptr, 0);
        device->SetIndices(nullptr, 0);
    }
    void PreparePlain() override {}
    void PrepareModelSlot() override {}
    int SkinnedVertexFormat() override { return 0x1118; }
    int PrepareSkinned() override { return 0; }

private:
    platform::IDirect3DVertexBuffer8* vertices_ = nullptr;
    platform::IDirect3DIndexBuffer8* indices_ = nullptr;
};

// One dp4 of a shader: the point with a matrix column, in the shader's order.
float Dot4Column(const float p[4], const D3DXMATRIX& m, int column) {
    // The sum runs from left to right on purpose. Float addition depends on its order, and the
    // resulting frames are compared for exact equality.
    return p[0] * m(0, column) + p[1] * m(1, column) + p[2] * m(2, column) + p[3] * m(3, column);
}

// The strip skinned by the two skin matrices and projected on the CPU into screen vertices of
// the colour, in the operation order of the two-bone shader and of the device.
std::vector<ScreenVertex> SkinnedOnTheCpu(const std::vector<D3DXMATRIX>& skins,
                                          const D3DXMATRIX& projection, std::uint32_t colour) {
    std::vector<ScreenVertex> out;
    for (const SkinVertex& v : Strip()) {
        const float p[4] = {v.x, v.y, v.z, 1};
        // The fourth component stays 1, because only three are skinned; the projection below
        // relies on it for its translation row.
        float r0[4] = {0, 0, 0, 1};
        // The second weight is derived as in the shader: 1 for the left column gives 0, 0.5 gives
        // 0.5 and 0 gives 1.
        const float last = 1.0f + -v.weight;
        for (int c = 0; c < 3; ++c) {
            // Each bone moves the original point, and the two results are then mixed by weight. A
            // middle vertex thus ends up halfway between where bone 0 and bone 1 would put it.
            r0[c] = Dot4Column(p, skins[0], c) * v.weight;
            const float r3 = Dot4Column(p, skins[1], c);
            r0[c] = r3 * last + r0[c];
        }
        float clip[4];
        for (int c = 0; c < 4; ++c) {
            clip[c] = Dot4Column(r0, projection, c);
        }
        const float rhw = 1.0f / clip[3];
        // Divides by w and maps -1..1 to the 640 x 480 screen, with y turned over because screen
        // rows count downwards. With the orthographic projection w is 1, so x = -100 becomes
        // -0.3125 and lands at pixel 220, and y = 40 lands at row 200.
        out.push_back({(clip[0] * rhw + 1.0f) * 320.0f, (1.0f - clip[1] * rhw) * 240.0f,
                       clip[2] * rhw, rhw, colour, 0, 0});
    }
    return out;
}

class SkinnedModelItem : public SkinnedDraw {
protected:
    void SetUp() override {
        // The base set-up must come first: everything below needs the running device and the
        // loaded shaders.
        SkinnedDraw::SetUp();
        SetupOrtho(640, 480, 1, 2);
        SetView(Identity());
        platform::D3DLIGHT8 record;
        record.Ambient = {0.2f, 0.2f, 0.2f, 1};
        record.Diffuse = {0.8f, 0.6f, 0.4f, 1};
        record.Direction = {0, 0, 1};
        // The light has to get handle 0, which the item refers to further down.
        ASSERT_EQ(GetLightTable().Create(new Light(record)), 0);

        // Frame 0 stands straight; in frame 1 the root rises by 20 and the child bone turns
        // 45 degrees about z at x = 30.
        AnimationFile file;
        file.frames = 2;
        file.bones = 2;
        file.skins = 2;
        // Identity offsets leave the vertices as they are before the bones move them.
        file.offsets = {Identity(), Identity()};
        file.root = Node(0, 0, "root", {Node(1, 1, "tip")});
        AnimKey turned = Key(30, 0, 0);
        // A quaternion holds half the angle: sin 22.5 degrees = 0.3827 and cos 22.5 degrees =
        // 0.9239 for a turn of 45 degrees.
        turned.rotation = {0, 0, 0.38268343f, 0.92387953f};
        // Keys are listed frame by frame with the bones in order inside a frame: two resting keys
        // for frame 0, then root and tip for frame 1.
        file.keys = {Key(), Key(), Key(0, 20, 0), turned};
        ModelSlot& slot = GetRenderList().GetModelSlot();
        ASSERT_EQ(LoadAnimation(file, slot.animation), 1);
        slot.objectHandle = GetObject3DTable().Create(new StripObject);
        ASSERT_EQ(slot.objectHandle, 0);
        // A radius of 200 covers the strip in both frames; its corners are about 108 from the
        // centre at rest and about 143 once the tip has turned.
        slot.sphere.surfacePoint = {200, 0, 0};

        AnimModelItem& item = GetRenderList().AnimModel(0);
        item.SetPosition(0, 0, 1.5f);
        item.animationIndex = 0;
        // The item blends from frame A to frame B, so blend 0 shows frame 0 and blend 1 shows
        // frame 1.
        item.frameA = 0;
        item.frameB = 1;
        item.lightHandle = 0;
    }

    // The frame the render list draws for the item at blend t.
    std::vector<std::uint32_t> DrawItem(float t) {
        GetRenderList().AnimModel(0).blend = t;
        EXPECT_EQ(BeginFrame(0, 0, 0), 0);
        const QueuedItem entry{AnimModelItemKind, 0};
        GetRenderList().DrawEntry(entry);
        // Copies the back buffer before EndFrame, while it still holds exactly this draw.
        std::vector<std::uint32_t> frame = engine_.Graphics().BackBuffer();
        EndFrame();
        return frame;
    }

    // The frame of the strip skinned on the CPU with frame f's skin matrices.
    std::vector<std::uint32_t> DrawReference(int f) {
        Animation& animation = GetRenderList().GetModelSlot().animation;
        // Takes the world matrix from the item's own ApplyWorld, so that both paths place the
        // strip identically and only the skinning differs.
        GetRenderList().AnimModel(0).ApplyWorld();
        SetSkinWorld(GetSharedTransform().World());
        SetSkinView(*GetView());
        animation.SetFrame(f);
        // Must follow the world, view and frame settings above, since the matrices are built from
        // all three.
        animation.BuildBoneMatrices();
        const std::vector<ScreenVertex> vertices =
            SkinnedOnTheCpu(animation.SkinMatrices(), *GetProjection(), 0xFFFFCC99u);
        EXPECT_EQ(BeginFrame(0, 0, 0), 0);
        // These vertices are already in screen space, so the device applies no transform or
        // lighting and the picture depends only on the CPU result and the rasteriser.
        GetDevice()->SetVertexShader(platform::kFvfScreenVertex);
        EXPECT_EQ(GetDevice()->DrawIndexedPrimitiveUP(platform::D3DPT_TRIANGLELIST, 0, 6, 4,
                                                      kStripIndices, platform::D3DFMT_INDEX16,
                                                      vertices.data(), sizeof(ScreenVertex)),
                  platform::D3D_OK);
        std::vector<std::uint32_t> frame = engine_.Graphics().BackBuffer();
        EndFrame();
        return frame;
    }
};

int CountOf(const std::vector<std::uint32_t>& frame, std::uint32_t colour) {
    return static_cast<int>(std::count(frame.begin(), frame.end(), colour));
}

TEST_F(SkinnedModelItem, DrawsFrameAAtZeroAndFrameBAtOneAsTheCpuSkinsThem) {
    // The two ends of the blend are the frames that can be checked exactly, because there the pose
    // equals a stored frame.
    const std::vector<std::uint32_t> frameA = DrawItem(0.0f);
    const std::vector<std::uint32_t> frameB = DrawItem(1.0f);
    // Lit straight on: ambient 0.2 plus diffuse (0.8, 0.6, 0.4).
    EXPECT_GT(CountOf(frameA, 0xFFFFCC99u), 200 * 80 - 400);
    // Strip and background colour together fill the screen, so no pixel has a third shade. This
    // lets the reference use one flat colour.
    EXPECT_EQ(CountOf(frameA, 0xFFFFCC99u) + CountOf(frameA, 0xFF000000u), 640 * 480);
    EXPECT_NE(frameA, frameB);
    EXPECT_EQ(frameA, DrawReference(0));
    EXPECT_EQ(frameB, DrawReference(1));
    // Optional: writes a picture of both frames when the variable names a path. It does not affect
    // the checks above.
    if (const char* path = std::getenv("SKINNED_FRAME_PNG")) {
        std::vector<std::uint32_t> both = frameB;
        for (std::size_t i = 0; i < both.size(); ++i) {
            if (frameA[i] != 0xFF000000u && both[i] == 0xFF000000u) {
                both[i] = 0xFF404040u;  // frame a shows through in grey
            }
        }
        const test_images::Bytes png =
            test_images::WritePng(640, 480, both, test_images::PngKind::kRgb);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
    }
}

// Halfway between the frames the root has risen by 10 and the tip has turned 22.5 degrees at
// x = 15; the item stands at z = 1.5. The constants carry the skin matrices' first three
// columns: the root's, then the tip's.
TEST_F(SkinnedModelItem, HalfwayTheSkinMatricesBlendTheTwoFrames) {
    DrawItem(0.5f);
    const float c = std::cos(static_cast<float>(M_PI / 8));
    const float s = std::sin(static_cast<float>(M_PI / 8));
    const Vec4 expected[] = {{1, 0, 0, 0},   {0, 1, 0, 10}, {0, 0, 1, 1.5f},
                             {c, -s, 0, 15}, {s, c, 0, 10}, {0, 0, 1, 1.5f}};
    for (std::uint32_t i = 0; i < 6; ++i) {
        const Vec4 constant = Constant(9 + i);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(constant[k], expected[i][k], 1e-5) << "c" << 9 + i << "[" << k << "]";
        }
    }
}

TEST_F(SkinnedModelItem, TheToonShadersQuantiseTheLightTerm) {
    Animation& animation = GetRenderList().GetModelSlot().animation;
    D3DXMATRIX world;
    platform::D3DXMatrixTranslation(&world, 0, 0, 1.5f);
    // Sets world and view by hand, because this test calls BeginSkinnedDraw directly and does not
    // go through the item.
    SetSkinWorld(world);
    SetSkinView(Identity());
    animation.SetFrame(0);
    animation.BuildBoneMatrices();
    struct Case {
        float lightY, lightZ;
        int toon;
        std::uint32_t colour;
    };
    // A face at cos 0.8 or 0.6 to the light; three bands: (floor(3 t) + 1) / 3.
    const Case cases[] = {
        {0.6f, 0.8f, 0, 0xFFD6AD85u},
        {0.6f, 0.8f, 1, 0xFFFFCC99u},
        {0.8f, 0.6f, 0, 0xFFAD8F70u},
        {0.8f, 0.6f, 1, 0xFFBB9977u},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(BeginFrame(0, 0, 0), 0);
        // The face normal is (0, 0, -1), so the cosine is simply the light's z component.
        const float light[3] = {0, c.lightY, c.lightZ};
        ASSERT_EQ(animation.BeginSkinnedDraw(0x1118, *GetProjection(), light, 1.0f,
                                             {0.2f, 0.2f, 0.2f, 1}, {0.8f, 0.6f, 0.4f, 1}, c.toon),
                  1);
        // Draws the strip object, which has handle 0. It has to happen between Begin and End,
        // while the shader and its constants are in force.
        CallObject3DSlot3(0);
        animation.EndSkinnedDraw();
        // Row 240, column 300 is the point x = -20, y = 0, well inside the strip and away from its
        // edges.
        EXPECT_EQ(engine_.Graphics().BackBuffer()[240 * 640 + 300], c.colour)
            << c.lightY << " " << c.toon;
        EndFrame();
    }
}

// A two-bone shader as a game's own file may hold it: the bones found through a0, the
// ambient colour as oD0 and the diffuse one as oD1, the specular colour that the device adds
// when SPECULARENABLE is on.
constexpr const char* kSpecularBoneShader = R"(vs.1.1
mul r1, v2.zyxw, c0.wwww
mov a0.x, r1.x
m4x3 r0.xyz, v0, c[a0.x + 9]
mul r0.xyz, r0.xyz, v1.xxxx
add r5.w, c0.x, -v1.x
mov a0.x, r1.y
m4x3 r3.xyz, v0, c[a0.x + 9]
mad r0.xyz, r3.xyz, r5.wwww, r0.xyz
mov r0.w, c0.x
m4x4 oPos, r0, c2
mov oD0, c7
mov oD1, c8
mov oT0.xy, v4
)";

TEST_F(SkinnedModelItem, AShaderWithASpecularOutputAndRelativeBonesDrawsAsTheCpuSkinsIt) {
    const vsasm::ShaderAssembly assembly = vsasm::AssembleShader(kSpecularBoneShader);
    ASSERT_TRUE(assembly.Ok()) << assembly.ErrorText();
    engine_.Folder().WriteHostFile("VS_Specular.vso", assembly.Bytes());
    SkinShaders[1] = LoadVertexShader("VS_Specular.vso", SkinDeclarations[1]);
    ASSERT_NE(SkinShaders[1], -1);
    GetDevice()->SetRenderState(platform::D3DRS_SPECULARENABLE, 1);
    // Ambient 0.2 (0x33) plus the specular (0.8, 0.6, 0.4): the reference's 0xFFFFCC99.
    const std::vector<std::uint32_t> frameA = DrawItem(0.0f);
    const std::vector<std::uint32_t> frameB = DrawItem(1.0f);
    EXPECT_GT(CountOf(frameA, 0xFFFFCC99u), 200 * 80 - 400);
    EXPECT_NE(frameA, frameB);
    EXPECT_EQ(frameA, DrawReference(0));
    EXPECT_EQ(frameB, DrawReference(1));
    // Without the specular colour the ambient alone is left.
    GetDevice()->SetRenderState(platform::D3DRS_SPECULARENABLE, 0);
    const std::vector<std::uint32_t> ambient = DrawItem(1.0f);
    EXPECT_EQ(CountOf(ambient, 0xFF333333u), CountOf(frameB, 0xFFFFCC99u));
}

TEST_F(SkinnedModelItem, OtherModelsAndAnimationsHaveNoStorage) {
    AnimModelItem& item = GetRenderList().AnimModel(0);
    // Opaque black is what the frame is cleared to, so equality means that not a single pixel was
    // drawn.
    const std::vector<std::uint32_t> black(640 * 480, 0xFF000000u);
    item.animationIndex = 1;
    EXPECT_EQ(DrawItem(1.0f), black);
    // Restores the valid index before the next one is broken, so each empty frame has a single
    // cause.
    item.animationIndex = 0;
    item.modelIndex = 1;
    EXPECT_EQ(DrawItem(1.0f), black);
    item.modelIndex = 0;
    // Outside the frustum the sphere stops the draw.
    item.SetPosition(0, 0, 5);
    EXPECT_EQ(DrawItem(1.0f), black);
}

}  // namespace
