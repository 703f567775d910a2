// Lights, the 3D object registry, the release callback, the frustum tests, tree models and the
// model layer, on the engine's headless device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "draw2d/ModelLayer.h"
#include "draw2d/RenderList.h"
#include "gfx/DeviceTransforms.h"
#include "gfx/EngineDevice.h"
#include "gfx/Textures.h"
#include "model3d/BoundingVolumes.h"
#include "model3d/Lighting.h"
#include "model3d/Object3D.h"
#include "model3d/SkinShaders.h"
#include "model3d/TreeModel.h"

namespace {

using platform::D3DXMATRIX;
using platform::D3DXPLANE;
using platform::D3DXVECTOR3;

// Records the calls it receives into a shared log.
class LoggingObject : public Object3D {
public:
    // The mesh value defaults to 1 because a tree whose object has mesh 0 draws nothing, so a test
    // that only wants an object gets a drawable one.
    explicit LoggingObject(std::vector<std::string>& log, int meshValue = 1) : log_(log) {
        mesh = meshValue;
    }
    // Logging the destructor lets a test see that a registry deletes the object it holds, and how
    // often.
    ~LoggingObject() override { log_.push_back("deleted"); }
    void Draw() override { log_.push_back("draw"); }
    void PreparePlain() override { log_.push_back("plain"); }
    void PrepareModelSlot() override { log_.push_back("slot"); }
    // This value and the 7 below differ from the 0 that a bad handle gives, so a test can tell a
    // forwarded call from a refused one.
    int SkinnedVertexFormat() override { return 0x1118; }
    int PrepareSkinned() override { return 7; }

private:
    // A reference, not a copy: the log has to outlive the object, whose destructor still writes to
    // it.
    std::vector<std::string>& log_;
};

// GoogleTest builds a new fixture for each test, so the log and the engine start afresh. Tests
// reach the device through GetDevice() once SetUp has run.
class SceneObjects : public ::testing::Test {
protected:
    void SetUp() override { engine_.StartOrFail(); }

    std::uint32_t Lighting() {
        std::uint32_t value = 0;
        GetDevice()->GetRenderState(platform::D3DRS_LIGHTING, &value);
        return value;
    }

    // Before the engine, which deletes the objects that log into it.
    std::vector<std::string> log_;
    gfx_test::EngineDevice engine_;
};

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    platform::D3DXMatrixIdentity(&m);
    return m;
}

// The trace line of the texture on stage 0, as the device prints it for a direct call.
std::string StageZeroLine(gfx_test::EngineDevice& engine, int handle) {
    // Starts a trace for the one call below, so its line is the last. Callers must take their
    // reference lines before they start the trace they want to check.
    engine.Trace();
    GetDevice()->SetTexture(0, handle >= 0 ? GetTexture(handle)->D3DTexture() : nullptr);
    // Copied before the unbinding call, so later device calls can't change the returned line.
    const std::string line = engine.TraceLines().back();
    GetDevice()->SetTexture(0, nullptr);
    return line;
}

// Compares whole lines and ignores their position; LineOf below matches prefixes and gives the
// position instead.
bool Traced(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Must match the device's trace format exactly: the numeric state, then the numeric value, so
// culling mode 22 set to 3 reads "SetRenderState 22 3".
std::string StateLine(std::uint32_t state, std::uint32_t value) {
    return "SetRenderState " + std::to_string(state) + " " + std::to_string(value);
}

std::string StageLine(std::uint32_t type, std::uint32_t value) {
    return "SetTextureStageState 0 " + std::to_string(type) + " " + std::to_string(value);
}

// The current light is a stored handle plus the lighting switch. Turning lighting off hides the
// light but keeps the handle, so turning it on brings the same light back.
TEST_F(SceneObjects, TheCurrentLightNeedsLightingOn) {
    platform::D3DLIGHT8 record;
    record.Diffuse = {0.5f, 0.5f, 0.5f, 1};
    record.Direction = {0, -1, 0};
    const int handle = GetLightTable().Create(new Light(record));
    ASSERT_EQ(handle, 0);
    // The second argument is the device's light slot, separate from the table handle: handle 0
    // goes to slot 3 here, and both the device and the light report it.
    SelectLight(handle, 3);
    platform::D3DLIGHT8 applied;
    ASSERT_EQ(GetDevice()->GetLight(3, &applied), platform::D3D_OK);
    EXPECT_EQ(applied.Diffuse.r, 0.5f);
    EXPECT_EQ(GetLight(handle)->Slot(), 3);

    DisableLighting();
    EXPECT_EQ(GetCurrentLight(), nullptr);
    EnableLighting();
    EXPECT_EQ(GetCurrentLight(), GetLight(handle));
    SelectLight(5, 0);  // no such light: the current one stays
    EXPECT_EQ(GetCurrentLightHandle(), handle);

    // Deleting the lights also switches lighting off, yet the current handle keeps its number.
    // Enabling lighting again therefore looks up a handle with no light behind it and yields null.
    DeleteAllLights();
    EXPECT_EQ(Lighting(), 0u);
    EXPECT_EQ(GetLight(handle), nullptr);
    EXPECT_EQ(GetCurrentLightHandle(), handle);
    EnableLighting();
    EXPECT_EQ(GetCurrentLight(), nullptr);
}

// Pins which method each numbered call reaches: 4 is PreparePlain, 5 is PrepareModelSlot, 3 is
// Draw, 7 is SkinnedVertexFormat and 8 is PrepareSkinned.
TEST_F(SceneObjects, ObjectSlotsAndBadHandles) {
    // Mesh 9 instead of the default 1, so the value read back must come from this object.
    const int handle = GetObject3DTable().Create(new LoggingObject(log_, 9));
    CallObject3DSlot4(handle);
    CallObject3DSlot5(handle);
    CallObject3DSlot3(handle);
    EXPECT_EQ(CallObject3DSlot7(handle), 0x1118);
    EXPECT_EQ(CallObject3DSlot8(handle), 7);
    EXPECT_EQ(GetObject3DMesh(handle), 9);
    EXPECT_EQ(log_, (std::vector<std::string>{"plain", "slot", "draw"}));
    // With one object at handle 0, these are a negative handle, the first one past the end and one
    // far past it. The calls must do nothing or return 0.
    for (int bad : {-1, 1, 100}) {
        CallObject3DSlot3(bad);
        CallObject3DSlot4(bad);
        CallObject3DSlot5(bad);
        EXPECT_EQ(CallObject3DSlot7(bad), 0);
        EXPECT_EQ(CallObject3DSlot8(bad), 0);
        EXPECT_EQ(GetObject3DMesh(bad), 0);
        EXPECT_EQ(DeleteObject3D(bad), 0);
    }
    EXPECT_EQ(DeleteObject3D(handle), 1);
    // A handle whose object is gone counts as bad, so a second delete returns 0.
    EXPECT_EQ(DeleteObject3D(handle), 0);
    EXPECT_EQ(log_.back(), "deleted");
}

TEST_F(SceneObjects, ReleasingTheDeviceEmptiesTheThreeDRegistriesOnceRegistered) {
    InitSkinning();  // no shader files here: every entry stays -1
    for (int shader : SkinShaders) {
        EXPECT_EQ(shader, -1);
    }
    GetObject3DTable().Create(new LoggingObject(log_));
    GetLightTable().Create(new Light);
    ASSERT_EQ(CreateCamera(), 0);
    EnableLighting();
    ReleaseDevice();
    // Exactly one entry: the object is deleted once and nothing else is called on it during the
    // release.
    EXPECT_EQ(log_, std::vector<std::string>{"deleted"});
    // The slots themselves are gone, not merely emptied, so numbering starts again at 0, as the
    // new camera below shows for its own registry.
    EXPECT_EQ(GetObject3DTable().SlotCount(), 0u);
    EXPECT_EQ(GetLightTable().SlotCount(), 0u);
    EXPECT_EQ(GetCamera(0), nullptr);
    EXPECT_EQ(CreateCamera(), 0);
}

TEST(FrustumTests, SpheresAndBoxes) {
    const D3DXMATRIX identity = Identity();
    // Five planes that never cull, and one under test.
    const auto planesWith = [](D3DXPLANE plane) {
        // For the filler plane the signed distance is z + 1000, far above zero for the volumes
        // here, so the result depends on the plane at index 3 alone.
        std::vector<D3DXPLANE> planes(6, D3DXPLANE{0, 0, 1, 1000});
        planes[3] = plane;
        return planes;
    };
    // The radius is the distance from the centre to the surface point, here 1. The sphere is out
    // once the centre's signed distance falls below -1: 5 - 10 = -5 is out, 5 - 5.5 = -0.5 is in,
    // and 5 - 6 = -1 just touches and counts as in.
    BoundingSphere sphere;
    sphere.centre = {0, 0, 5};
    sphere.surfacePoint = {1, 0, 5};
    EXPECT_EQ(sphere.InFrustum(identity, identity, planesWith({0, 0, 1, -10}).data()), 0);
    EXPECT_EQ(sphere.InFrustum(identity, identity, planesWith({0, 0, 1, -5.5f}).data()), 1);
    EXPECT_EQ(sphere.InFrustum(identity, identity, planesWith({0, 0, 1, -6}).data()),
              1);  // touches
    // The world and view move the sphere before the test.
    D3DXMATRIX world;
    platform::D3DXMatrixTranslation(&world, 0, 0, 5);
    // The same plane rejected the sphere at z = 5; moved to z = 10 its centre lies on the plane.
    EXPECT_EQ(sphere.InFrustum(world, identity, planesWith({0, 0, 1, -10}).data()), 1);
    // Scaling grows the radius.
    D3DXMATRIX grow;
    platform::D3DXMatrixScaling(&grow, 8, 8, 1);
    EXPECT_EQ(sphere.InFrustum(grow, identity, planesWith({1, 0, 0, 7}).data()), 1);

    // Edges are full lengths, so this box reaches 1 each way from its centre. The case y - 1.5
    // depends on that: the furthest point gives 1 - 1.5 = -0.5 and is out, while taking 2 as the
    // half length would give 0.5 and let it in.
    BoundingBox box;
    box.edges[0] = {2, 0, 0};
    box.edges[1] = {0, 2, 0};
    box.edges[2] = {0, 0, 2};
    struct Case {
        D3DXPLANE plane;
        int inside;
    };
    const Case cases[] = {
        {{1, 0, 0, -3}, 0},     {{0, 1, 0, -1.5f}, 0}, {{1, 0, 0, -0.5f}, 1},
        {{-1, 0, 0, -0.5f}, 1}, {{0, 0, 1, -0.9f}, 1},
    };
    // The plane's four numbers are printed on failure, since the loop's line number doesn't tell
    // the cases apart.
    for (const Case& c : cases) {
        EXPECT_EQ(box.InFrustum(identity, identity, planesWith(c.plane).data()), c.inside)
            << c.plane.a << " " << c.plane.b << " " << c.plane.c << " " << c.plane.d;
    }
    // Moved by 3 the box spans x 2 to 4, so the plane x - 3 that rejected it in the first case now
    // cuts through it.
    platform::D3DXMatrixTranslation(&world, 3, 0, 0);
    EXPECT_EQ(box.InFrustum(world, identity, planesWith({1, 0, 0, -3}).data()), 1);
}

// A leaf whose box lies at x and draws the given start index.
std::unique_ptr<TreeNode> Leaf(float x, int startIndex) {
    // The children stay empty, which makes the node draw its own index range. The box is 1 wide,
    // so a leaf at -8 spans -8.5 to -7.5.
    auto node = std::make_unique<TreeNode>();
    node->box.centre = {x, 0, 0};
    node->box.edges[0] = {1, 0, 0};
    node->box.edges[1] = {0, 1, 0};
    node->box.edges[2] = {0, 0, 1};
    node->startIndex = startIndex;
    // These counts come back in the trace: "DrawIndexedPrimitive 4 0 4 6 2" is a triangle list,
    // minimum index 0, 4 vertices, start index 6, 2 triangles.
    node->primitiveCount = 2;
    node->vertexCount = 4;
    return node;
}

std::unique_ptr<TreeNode> Branch(float x, float width, std::unique_ptr<TreeNode> first,
                                 std::unique_ptr<TreeNode> second) {
    // The width is the full x extent, so a branch at -5 with width 10 spans -10 to 0. It takes
    // ownership of both children and sets no index range of its own.
    auto node = std::make_unique<TreeNode>();
    node->box.centre = {x, 0, 0};
    node->box.edges[0] = {width, 0, 0};
    node->box.edges[1] = {0, 1, 0};
    node->box.edges[2] = {0, 0, 1};
    node->children[0] = std::move(first);
    node->children[1] = std::move(second);
    return node;
}

TEST_F(SceneObjects, TreeCullingSkipsWholeSubtrees) {
    TreeModel tree;
    tree.handle = GetObject3DTable().Create(new LoggingObject(log_));
    // Root spans x -10..10: a left branch (-10..0) with leaves at -8 (start 0) and -2 (start 6),
    // a right branch (0..10) with leaves at 2 (start 12) and 8 (start 18). The plane keeps
    // x > -5 only; the right branch's box reaches into it, its leaf at 8 is then tested alone.
    tree.root.box.edges[0] = {20, 0, 0};
    tree.root.box.edges[1] = {0, 1, 0};
    tree.root.box.edges[2] = {0, 0, 1};
    tree.root.children[0] = Branch(-5, 10, Leaf(-8, 0), Leaf(-2, 6));
    tree.root.children[1] = Branch(5, 10, Leaf(2, 12), Leaf(8, 18));
    std::vector<D3DXPLANE> planes(6, D3DXPLANE{0, 0, 1, 1000});
    // Inside means x + 5 >= 0. The left branch reaches x = 0 and passes, its leaf at -8 gets no
    // further than -7.5 + 5 = -2.5 and is dropped, and its leaf at -2 passes. Children are visited
    // in order, so the start indices come out as 6, 12, 18.
    planes[0] = {1, 0, 0, 5};
    const D3DXMATRIX identity = Identity();

    engine_.Trace();
    tree.Draw(identity, identity, planes.data());
    EXPECT_EQ(gfx_test::TraceFrom(engine_.TraceLines(), "DrawIndexedPrimitive"),
              (std::vector<std::string>{"DrawIndexedPrimitive 4 0 4 6 2",
                                        "DrawIndexedPrimitive 4 0 4 12 2",
                                        "DrawIndexedPrimitive 4 0 4 18 2"}));

    // Everything right of x = 1: the whole left branch goes with its box.
    planes[0] = {1, 0, 0, -1};
    // Now inside means x - 1 >= 0: the left branch's best point gives 0 - 1 = -1, while the leaf
    // at 2 reaches 2.5 - 1 = 1.5.
    engine_.Trace();
    tree.Draw(identity, identity, planes.data());
    // Compares the whole trace, so drawing a tree makes no device calls besides the draws;
    // streams, textures and states are up to the caller.
    EXPECT_EQ(engine_.TraceLines(), (std::vector<std::string>{"DrawIndexedPrimitive 4 0 4 12 2",
                                                              "DrawIndexedPrimitive 4 0 4 18 2"}));

    // An object without a mesh draws nothing; releasing deletes the object.
    GetObject3DTable().Get(tree.handle)->mesh = 0;
    engine_.Trace();
    tree.Draw(identity, identity, planes.data());
    EXPECT_TRUE(engine_.TraceLines().empty());
    tree.Release();
    EXPECT_EQ(tree.handle, -1);
    // No "plain" or "draw" entry either: the tree checks the object's mesh but issues the draws
    // itself instead of calling the object's methods.
    EXPECT_EQ(log_, std::vector<std::string>{"deleted"});
}

TEST_F(SceneObjects, TheModelLayerDrawsNothingUntilLoaded) {
    ModelLayer layer;
    ASSERT_EQ(layer.Init(5), 1);
    EXPECT_TRUE(layer.transform.WorldMatrix() == Identity());
    // The layer is initialised but its loaded flag is not set, so Draw must return without
    // touching the device.
    engine_.Trace();
    layer.Draw();
    EXPECT_TRUE(engine_.TraceLines().empty());

    // The last two arguments are the near and far depth, so the box centre at z = 1.5 below sits
    // midway in the visible range.
    SetupOrtho(640, 480, 1, 2);
    layer.trees[0].handle = GetObject3DTable().Create(new LoggingObject(log_));
    layer.trees[0].root.box.centre = {0, 0, 1.5f};
    // The root has no children and so acts as a leaf. Its vertex count is left alone, which is the
    // second 0 in the expected "4 0 0 3 1".
    layer.trees[0].root.startIndex = 3;
    layer.trees[0].root.primitiveCount = 1;
    layer.textures[0] = CreateTexture(0, 16, 16, 0, platform::D3DPOOL_MANAGED);
    layer.textures[1] = CreateTexture(0, 16, 16, 0, platform::D3DPOOL_MANAGED);
    ASSERT_NE(layer.textures[0], -1);
    ASSERT_NE(layer.textures[1], -1);
    // Both reference lines are recorded before the layer's own trace starts, because StageZeroLine
    // restarts the trace.
    const std::string firstTexture = StageZeroLine(engine_, layer.textures[0]);
    const std::string secondTexture = StageZeroLine(engine_, layer.textures[1]);
    // Set by hand in place of loading, once the tree and textures above are ready.
    layer.loaded = 1;
    engine_.Trace();
    layer.Draw();
    // The layer has the object prepare itself once, then draws through the tree, so Draw of the
    // object is never logged.
    EXPECT_EQ(log_, std::vector<std::string>{"plain"});
    EXPECT_EQ(gfx_test::TraceFrom(engine_.TraceLines(), "DrawIndexedPrimitive"),
              std::vector<std::string>{"DrawIndexedPrimitive 4 0 0 3 1"});
    // rfind with position 0 tests for a prefix; 256 is the number of the world transform.
    EXPECT_EQ(engine_.TraceLines().front().rfind("SetTransform 256 ", 0), 0u);  // the world first
    // The first texture on stage 0, under the layer's render states and stage-0 states.
    const std::vector<std::string>& lines = engine_.TraceLines();
    EXPECT_TRUE(Traced(lines, firstTexture)) << firstTexture;
    EXPECT_FALSE(Traced(lines, secondTexture)) << secondTexture;
    using namespace platform;
    // Each state must appear somewhere in the trace; their order among themselves is not checked.
    const std::string states[] = {
        StateLine(D3DRS_CULLMODE, D3DCULL_CCW),
        StateLine(D3DRS_SPECULARENABLE, 0),
        StateLine(D3DRS_NORMALIZENORMALS, 1),
        StateLine(D3DRS_DITHERENABLE, 1),
        StateLine(D3DRS_ALPHABLENDENABLE, 0),
        StateLine(D3DRS_ALPHATESTENABLE, 1),
        StateLine(D3DRS_ALPHAREF, 0),
        StateLine(D3DRS_ALPHAFUNC, D3DCMP_GREATER),
        StateLine(D3DRS_ZENABLE, 1),
        StateLine(D3DRS_ZWRITEENABLE, 1),
        StateLine(D3DRS_ZFUNC, D3DCMP_LESSEQUAL),
        StageLine(D3DTSS_COLORARG1, D3DTA_TEXTURE),
        StageLine(D3DTSS_COLORARG2, D3DTA_CURRENT),
        StageLine(D3DTSS_ALPHAARG1, D3DTA_TEXTURE),
        StageLine(D3DTSS_ALPHAARG2, D3DTA_CURRENT),
        StageLine(D3DTSS_COLOROP, D3DTOP_SELECTARG1),
        StageLine(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1),
        StageLine(D3DTSS_MINFILTER, D3DTEXF_LINEAR),
        StageLine(D3DTSS_MAGFILTER, D3DTEXF_LINEAR),
        StageLine(D3DTSS_ADDRESSU, D3DTADDRESS_WRAP),
        StageLine(D3DTSS_ADDRESSV, D3DTADDRESS_WRAP),
    };
    for (const std::string& state : states) {
        EXPECT_TRUE(Traced(lines, state)) << state;
    }

    // Kept aside because Release overwrites the layer's handle with -1. Deleting the saved handle
    // then returns 0, which shows that the texture itself was freed.
    const int texture = layer.textures[1];
    layer.Release();
    EXPECT_EQ(layer.trees[0].handle, -1);
    EXPECT_EQ(layer.textures[1], -1);
    EXPECT_EQ(DeleteTexture(texture), 0);
    EXPECT_EQ(log_, (std::vector<std::string>{"plain", "deleted"}));
}

// The position of the first trace line that starts with the prefix; -1 when none does.
int LineOf(const std::vector<std::string>& lines, const std::string& prefix) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(prefix, 0) == 0) {
            return static_cast<int>(i);
        }
    }
    // -1 lies before every real position, so an EXPECT_GT against a found line also fails when the
    // wanted line is missing.
    return -1;
}

// Without an animation the item draws the slot's object plainly, with its texture slot's
// texture on stage 0, in its world: moved, or in billboard mode also turned with the camera.
TEST_F(SceneObjects, AnAnimatedModelItemWithoutAnimationDrawsPlainInItsWorld) {
    SetupOrtho(640, 480, 1, 2);
    // The camera turned a quarter about y: view z is minus world x.
    D3DXMATRIX view;
    platform::D3DXMatrixRotationYawPitchRoll(&view, static_cast<float>(M_PI / 2), 0, 0);
    SetView(view);
    RenderList& list = GetRenderList();
    ModelSlot& slot = list.GetModelSlot();
    slot.objectHandle = GetObject3DTable().Create(new LoggingObject(log_));
    ASSERT_EQ(slot.objectHandle, 0);
    slot.sphere.surfacePoint = {1, 0, 0};
    ASSERT_EQ(list.CreateSlotTexture(5, 16, 16), 1);
    // The expected lines for the slot's texture and for no texture, taken up front since
    // StageZeroLine restarts the trace and leaves stage 0 empty.
    const std::string slotTexture = StageZeroLine(engine_, list.GetSlotTextureHandle(5));
    const std::string noTexture = StageZeroLine(engine_, -1);
    AnimModelItem& item = list.AnimModel(0);
    // Under the turned camera x = -1.5 becomes view depth 1.5, within the depth range 1 to 2;
    // otherwise the item would be culled and nothing logged.
    item.SetPosition(-1.5f, 0, 0);
    struct Case {
        int worldMode;
        int textureSlot;
        float world[4][4];
    };
    const Case cases[] = {
        {0, 5, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1.5f, 0, 0, 1}}},
        // The camera's turn undone: the inverse of the quarter turn about y.
        {1, -1, {{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {-1.5f, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.worldMode);
        item.worldMode = c.worldMode;
        item.textureSlot = c.textureSlot;
        log_.clear();
        engine_.Trace();
        list.DrawEntry(QueuedItem{AnimModelItemKind, 0});
        EXPECT_EQ(log_, (std::vector<std::string>{"plain", "draw"}));
        EXPECT_TRUE(Traced(engine_.TraceLines(), c.textureSlot == -1 ? noTexture : slotTexture));
        platform::D3DMATRIX world;
        // Reads the world back from the device, so it checks what the draw left set, with the
        // position in the fourth row.
        GetDevice()->GetTransform(platform::D3DTS_WORLD, &world);
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 4; ++col) {
                // A tolerance is needed because the cosine of a quarter turn in float is not
                // exactly 0.
                EXPECT_NEAR(world.m[r][col], c.world[r][col], 1e-6) << r << ", " << col;
            }
        }
    }
    // The item lives in the list behind GetRenderList(), not in this test, so it is put back to
    // its defaults.
    item = AnimModelItem();
}

TEST_F(SceneObjects, AModelItemDrawsTheSlotsObjectAroundItsOwnStates) {
    SetupOrtho(640, 480, 1, 2);
    SetView(Identity());
    ModelSlot& slot = GetRenderList().GetModelSlot();
    slot.objectHandle = GetObject3DTable().Create(new LoggingObject(log_));
    ASSERT_EQ(slot.objectHandle, 0);
    slot.sphere.surfacePoint = {1, 0, 0};
    ModelItem& item = GetRenderList().Model(0);
    item.SetPosition(0, 0, 1.5f);
    item.shaderMode = 1;
    // 0x112 is 274 in decimal, the number looked for in the trace below.
    item.shader = 0x112;
    item.cullFlag = 1;
    // Static because the item is given a pointer and a count, and the array must stay valid while
    // the item refers to it.
    static const RenderStatePair kStates[] = {{platform::D3DRS_ZFUNC, platform::D3DCMP_ALWAYS}};
    item.renderStates = kStates;
    item.renderStateCount = 1;
    const QueuedItem entry{ModelItemKind, 0};

    engine_.Trace();
    GetRenderList().DrawEntry(entry);
    // A model item prepares through PrepareModelSlot, where the animated item without an animation
    // uses PreparePlain.
    EXPECT_EQ(log_, (std::vector<std::string>{"slot", "draw"}));
    const std::vector<std::string>& lines = engine_.TraceLines();
    const int world = LineOf(lines, "SetTransform 256 ");
    const int shader = LineOf(lines, "SetVertexShader 274");
    ASSERT_GE(world, 0);
    // The order matters: world first, then the shader, then the states. The item's own list comes
    // after the shader is chosen.
    EXPECT_GT(shader, world);
    EXPECT_GT(LineOf(lines, "SetRenderState 22 3"), shader);  // counter-clockwise culling
    EXPECT_GT(LineOf(lines, "SetRenderState 23 8"), shader);  // the item's own list
    EXPECT_EQ(Lighting(), 0u);

    // Outside the frustum only the cull-off flag draws it.
    log_.clear();
    // With radius 1 the sphere covers z 4 to 6, wholly beyond the far depth of 2.
    item.SetPosition(0, 0, 5);
    GetRenderList().DrawEntry(entry);
    EXPECT_TRUE(log_.empty());
    item.cullOff = 1;
    GetRenderList().DrawEntry(entry);
    EXPECT_EQ(log_, (std::vector<std::string>{"slot", "draw"}));
    // Model index 1 has no storage.
    log_.clear();
    // cullOff is still 1 here, so the frustum test can't be what stops this draw; the model index
    // is.
    item.modelIndex = 1;
    GetRenderList().DrawEntry(entry);
    EXPECT_TRUE(log_.empty());
    item = ModelItem();
}

}  // namespace
