// Items queued for their key at draw time, the overlay entry, and the mesh item's drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "draw2d/RenderListFixture.h"
#include "gfx/VertexShader.h"

namespace {

using draw2d_test::RenderListTest;

// The smallest vertex shader 1.1 and a declaration of one float4 register.
const std::uint32_t kDeclaration[] = {0x20000000u, 0x40020000u, 0xFFFFFFFFu};
const std::uint32_t kFunction[] = {0xFFFE0101u, 0x0000FFFFu};

// A 20 x 10 rectangle at (100, 50), one colour, in the pre-transformed format.
struct ScreenMesh {
    explicit ScreenMesh(std::uint32_t colour) {
        const float corners[4][2] = {
            {99.5f, 49.5f}, {119.5f, 49.5f}, {99.5f, 59.5f}, {119.5f, 59.5f}};
        for (int i = 0; i < 4; ++i) {
            vertices[i] = ScreenVertex{corners[i][0], corners[i][1], 0.5f, 1.0f, colour, 0, 0};
        }
    }
    ScreenVertex vertices[4];
};

class RenderListQueue : public RenderListTest {
protected:
    void SetUp() override {
        RenderListTest::SetUp();
        ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    }

    // A mesh of the quad's first triangle or both, in the pre-transformed format; the count of
    // triangles tells meshes apart in the trace.
    MeshItem* Mesh(int triangles, int* index) {
        MeshItem* mesh = list().AllocMesh(index);
        EXPECT_NE(mesh, nullptr);
        mesh->vertexData = quad_.vertices;
        mesh->indexData = QuadIndices;
        mesh->vertexCount = 4;
        mesh->indexCount = 3 * triangles;
        mesh->vertexStride = sizeof(ScreenVertex);
        mesh->shader = platform::kFvfScreenVertex;
        mesh->shaderMode = 1;
        return mesh;
    }

    // A screen quad at depth z in its own slot, told apart by the slot's texture.
    int Sprite(int slot, float z) {
        if (list().GetSlotTextureHandle(slot) == -1) {
            EXPECT_EQ(list().CreateSlotTexture(slot, 4, 4), 1);
        }
        int index = -1;
        list().AllocScreenQuad(&index)->PlaceSprite(slot, 0, 0, z);
        return index;
    }

    std::string TextureLine(int slot) {
        // The device numbers textures in creation order from 1.
        return "SetTexture 0 " + std::to_string(list().GetSlotTextureHandle(slot) + 1);
    }

    // The trace reduced to the lines that show which item is drawn in which step: depth
    // switches, textures and draws.
    std::vector<std::string> Steps() {
        std::vector<std::string> steps;
        for (const std::string& line : engine_.TraceLines()) {
            for (const char* prefix : {"SetRenderState 7 ", "SetRenderState 14 ", "SetTexture ",
                                       "DrawIndexedPrimitiveUP "}) {
                if (line.rfind(prefix, 0) == 0) {
                    steps.push_back(line);
                }
            }
        }
        return steps;
    }

    ScreenMesh quad_{0xFF00FF00u};
};

TEST_F(RenderListQueue, QueuedItemsAreKeyedWhenTheFrameIsDrawnAndDrawnInTheirBucket) {
    // Screen quads queued into bucket 0 are keyed by int(z x 0x70000), so they lie far behind
    // every sprite submitted with its z as the key.
    const int near = Sprite(5, 0.25f);
    const int far = Sprite(6, 0.75f);
    const int submitted = Sprite(7, 0.9f);
    ASSERT_EQ(list().EnqueueItem(0, ScreenQuadItemKind, near), 1);
    ASSERT_EQ(list().EnqueueItem(0, ScreenQuadItemKind, far), 1);
    list().SubmitSprite(0, submitted, 0.9f);
    // 3D items keep the key 0x70000 while the depth range is unset: equal keys, the newest
    // nearest the head.
    int first = -1;
    int second = -1;
    Mesh(1, &first);
    Mesh(2, &second);
    ASSERT_EQ(list().EnqueueItem(1, MeshItemKind, first), 1);
    ASSERT_EQ(list().EnqueueItem(1, MeshItemKind, second), 1);
    ASSERT_EQ(list().EnqueueItem(2, MeshItemKind, first), 1);
    ASSERT_EQ(list().EnqueueItem(2, MeshItemKind, second), 1);
    EXPECT_EQ(list().Bucket(0).Count(), 1);

    engine_.Trace();
    list().Draw();
    const std::vector<std::string> expected = {
        "SetRenderState 14 0", "SetRenderState 7 0", TextureLine(6),
        "DrawIndexedPrimitiveUP 4 0 4 2 101 28", TextureLine(5),
        "DrawIndexedPrimitiveUP 4 0 4 2 101 28", TextureLine(7),
        "DrawIndexedPrimitiveUP 4 0 4 2 101 28",
        // bucket 1 from the nearest: the older of two equal keys first
        "SetRenderState 14 1", "SetRenderState 7 1", "SetTexture 0 0",
        "DrawIndexedPrimitiveUP 4 0 4 1 101 28", "SetTexture 0 0",
        "DrawIndexedPrimitiveUP 4 0 4 2 101 28",
        // bucket 2 from the farthest: the newer first
        "SetRenderState 14 0", "SetTexture 0 0", "DrawIndexedPrimitiveUP 4 0 4 2 101 28",
        "SetTexture 0 0", "DrawIndexedPrimitiveUP 4 0 4 1 101 28"};
    EXPECT_EQ(Steps(), expected);
    EXPECT_EQ(list().Bucket(0).Count(), 0);
}

TEST_F(RenderListQueue, TheOverlayIsDrawnLastWithoutDepthUntilTheNextFrame) {
    int mesh = -1;
    Mesh(2, &mesh);
    ASSERT_EQ(list().SetOverlay(MeshItemKind, mesh), 1);
    list().SubmitSprite(0, Sprite(5, 0.5f), 0.5f);
    engine_.Trace();
    list().Draw();
    const std::vector<std::string> expected = {
        "SetRenderState 14 0", "SetRenderState 7 0", TextureLine(5),
        "DrawIndexedPrimitiveUP 4 0 4 2 101 28", "SetRenderState 14 1", "SetRenderState 7 1",
        "SetRenderState 14 0",
        // the overlay
        "SetRenderState 7 0", "SetTexture 0 0", "DrawIndexedPrimitiveUP 4 0 4 2 101 28"};
    EXPECT_EQ(Steps(), expected);

    // Drawn over what the buckets drew: the green mesh covers its rectangle.
    const std::vector<std::uint32_t>& pixels = engine_.Graphics().BackBuffer();
    ASSERT_EQ(pixels.size(), 640u * 480u);
    EXPECT_EQ(pixels[55 * 640 + 110], 0xFF00FF00u);
    EXPECT_EQ(pixels[45 * 640 + 110], 0xFF000000u);

    list().Update();
    engine_.Trace();
    list().Draw();
    EXPECT_EQ(Steps(), (std::vector<std::string>{"SetRenderState 14 0", "SetRenderState 7 0",
                                                 "SetRenderState 14 1", "SetRenderState 7 1",
                                                 "SetRenderState 14 0"}));
}

TEST_F(RenderListQueue, OnlyItemsHandedOutThisFrameAreQueued) {
    int mesh = -1;
    Mesh(2, &mesh);
    const int quad = Sprite(5, 0.5f);
    struct Case {
        const char* what;
        int bucket, kind, index;
    };
    const Case refused[] = {
        {"bucket 3", 3, MeshItemKind, mesh},
        {"bucket -1", -1, MeshItemKind, mesh},
        {"an unknown kind", 0, 5, 0},
        {"a mesh index not taken", 1, MeshItemKind, mesh + 1},
        {"a negative index", 1, ScreenQuadItemKind, -1},
        {"a kind with nothing taken", 1, QuadItemKind, 0},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(list().EnqueueItem(c.bucket, c.kind, c.index), 0) << c.what;
        if (c.bucket == 0 || c.bucket == 1) {
            EXPECT_EQ(list().SetOverlay(c.kind, c.index), 0) << c.what;
        }
    }
    for (int i = 0; i < SubmitQueue::kCapacity; ++i) {
        ASSERT_EQ(list().EnqueueItem(0, ScreenQuadItemKind, quad), 1) << i;
    }
    EXPECT_EQ(list().EnqueueItem(0, ScreenQuadItemKind, quad), 0);
    EXPECT_EQ(list().EnqueueItem(1, ScreenQuadItemKind, quad), 1);

    // A new frame takes back what the last one handed out.
    list().Update();
    EXPECT_EQ(list().EnqueueItem(1, MeshItemKind, mesh), 0);
    EXPECT_EQ(list().SetOverlay(ScreenQuadItemKind, quad), 0);
}

TEST_F(RenderListQueue, AMeshSetsItsShaderCullingLightAndStatesBeforeItsTriangles) {
    const int shader = NewVertexShader(kFunction, kDeclaration);
    ASSERT_GE(shader, 0);
    std::uint32_t deviceShader = 0;
    SelectVertexShader(shader);
    GetDevice()->GetVertexShader(&deviceShader);
    const ShaderConstantRecord constants[] = {{4, 2, {}}, {0, 0, {}}};
    const RenderStatePair renderStates[] = {{platform::D3DRS_ZFUNC, platform::D3DCMP_GREATER},
                                            {platform::D3DRS_ALPHABLENDENABLE, 0}};
    const RenderStatePair stageStates[] = {{platform::D3DTSS_COLOROP, platform::D3DTOP_SELECTARG1}};

    int shaded = -1;
    MeshItem* mesh = Mesh(1, &shaded);
    mesh->shader = static_cast<std::uint32_t>(shader);
    mesh->shaderMode = 0;
    mesh->shaderConstants = constants;
    mesh->cullFlag = 1;
    mesh->textureSlot = 0;
    mesh->renderStates = renderStates;
    mesh->renderStateCount = 2;
    mesh->stageStates = stageStates;
    mesh->stageStateCount = 1;

    // Format-code mode: its own position and scale become the device's world transform.
    int fixed = -1;
    MeshItem* lit = Mesh(2, &fixed);
    lit->lightHandle = 3;
    lit->SetPosition(10, 20, 30);
    lit->SetRotation(0, 0, 0);
    lit->SetScale(2, 2, 2);

    engine_.Trace();
    list().DrawEntry({MeshItemKind, shaded});
    list().DrawEntry({MeshItemKind, fixed});
    const std::vector<std::string> expected = {
        "SetTexture 0 1", "SetVertexShader " + std::to_string(deviceShader),
        "SetVertexShaderConstant 4 2", "SetRenderState 22 3", "SetRenderState 137 0",
        "SetRenderState 23 5", "SetRenderState 27 0", "SetTextureStageState 0 1 2",
        "DrawIndexedPrimitiveUP 4 0 4 1 101 28",
        // the second mesh
        "SetTexture 0 0", "SetVertexShader 324", "SetRenderState 22 1", "SetRenderState 137 1",
        "SetTransform 256 2 0 0 0 0 2 0 0 0 0 2 0 10 20 30 1",
        "DrawIndexedPrimitiveUP 4 0 4 2 101 28"};
    EXPECT_EQ(engine_.TraceLines(), expected);
}

}  // namespace
