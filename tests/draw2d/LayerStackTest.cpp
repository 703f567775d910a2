/*
 * Tests the global stack of modal layers: how ids are handed out and reused, which layer counts as
 * topmost, and that only that layer may dim the screen. The LayerStack tests need no device, while
 * LayerDim starts one and reads the queued quads back from the render list. Both reset the stack
 * first, since its state is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <memory>

#include "draw2d/ModalLayer.h"
#include "draw2d/RenderList.h"
#include "gfx/EngineDevice.h"

namespace {

class LayerStack : public ::testing::Test {
protected:
    LayerStack() { ResetLayerStack(); }
    ~LayerStack() override { ResetLayerStack(); }
};

TEST_F(LayerStack, IdsAreReusedLastFreedFirst) {
    auto a = std::make_unique<ModalLayer>();
    auto b = std::make_unique<ModalLayer>();
    auto c = std::make_unique<ModalLayer>();
    EXPECT_EQ(a->LayerId(), -1);
    a->Push();
    b->Push();
    c->Push();
    EXPECT_EQ(a->LayerId(), 0);
    EXPECT_EQ(b->LayerId(), 1);
    EXPECT_EQ(c->LayerId(), 2);
    EXPECT_EQ(GetTopmostLayerId(), 2);
    // Destroying a layer removes it from the stack. b lies in the middle, so the topmost id stays
    // 2.
    b.reset();
    EXPECT_EQ(GetTopmostLayerId(), 2);
    c.reset();
    EXPECT_EQ(GetTopmostLayerId(), 0);
    EXPECT_EQ(GetLayerCount(), 1);
    ModalLayer d, e;
    d.Push();
    e.Push();
    // The ids were freed in the order 1, 2 and come back in reverse: d gets 2 and e gets 1. The
    // topmost layer therefore has the lower id; position on the stack decides, not the number.
    EXPECT_EQ(d.LayerId(), 2);
    EXPECT_EQ(e.LayerId(), 1);
    EXPECT_EQ(GetTopmostLayerId(), 1);
}

TEST_F(LayerStack, TheLastRemovalLeavesNoLayerTopmost) {
    {
        ModalLayer only;
        only.Push();
        EXPECT_EQ(GetTopmostLayerId(), 0);
    }
    EXPECT_EQ(GetTopmostLayerId(), -1);
    EXPECT_EQ(GetLayerCount(), 0);
}

TEST_F(LayerStack, APushedAgainLayerMovesToTheTopWithOneId) {
    ModalLayer a, b;
    a.Push();
    b.Push();
    // a is already on the stack, so this moves it above b and the count stays 2.
    a.Push();
    EXPECT_EQ(GetLayerCount(), 2);
    EXPECT_EQ(GetTopmostLayerId(), a.LayerId());
    const int id = a.LayerId();
    {
        ModalLayer gone;  // never pushed: its destructor removes nothing
    }
    EXPECT_EQ(GetLayerCount(), 2);
    RemoveLayerId(id);
    EXPECT_EQ(GetTopmostLayerId(), b.LayerId());
    EXPECT_EQ(GetLayerCount(), 1);
}

TEST_F(LayerStack, RemovingAnIdNotOnTheStackChangesNothing) {
    ModalLayer a;
    a.Push();
    RemoveLayerId(7);
    RemoveLayerId(-1);
    EXPECT_EQ(GetLayerCount(), 1);
    // Only id 0 is in use. Getting 1 shows that neither 7 nor -1 slipped into the list of freed
    // ids.
    EXPECT_EQ(AllocLayerId(), 1);
}

TEST_F(LayerStack, ClearLayersForgetsFreedIdsButKeepsCounting) {
    ModalLayer a, b, c;
    a.Push();
    b.Push();
    c.Push();
    RemoveLayerId(1);
    ClearLayers();
    EXPECT_EQ(GetLayerCount(), 0);
    EXPECT_EQ(GetTopmostLayerId(), -1);
    // Id 1 was freed before the clear, yet it is not reused: ids 0 to 2 were handed out, so the
    // next is 3.
    EXPECT_EQ(AllocLayerId(), 3);
}

class LayerDim : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLayerStack();
        engine_.StartOrFail();
        // Update empties the quad pools, so ScreenQuadsTaken counts from zero in each test.
        GetRenderList().Update();
    }

    gfx_test::EngineDevice engine_;
};

TEST_F(LayerDim, TheTopmostLayerDimsTheWholeScreen) {
    ModalLayer below, top;
    below.Push();
    top.Push();
    below.DrawDim(0, 10, 20, 30, 40);
    EXPECT_EQ(GetRenderList().ScreenQuadsTaken(), 0);
    // Only the low byte of each component counts: 0x110, 0x220, 0x330 and alpha 0x180 become 0x10,
    // 0x20, 0x30 and 0x80, giving the colour 0x80102030. Clamping would give 0xFF throughout.
    top.DrawDim(0, 0x110, 0x220, 0x330, 0x180);
    top.DrawDim(1, 1, 2, 3, 4);
    // The first argument accepts 0 and 1 only; 2 and -1 queue nothing, which leaves two quads.
    top.DrawDim(2, 1, 2, 3, 4);
    top.DrawDim(-1, 1, 2, 3, 4);
    ASSERT_EQ(GetRenderList().ScreenQuadsTaken(), 2);

    const ScreenQuadItem& far = GetRenderList().ScreenQuad(0);
    EXPECT_EQ(far.TextureSlot(), -1);
    EXPECT_EQ(far.BlendMode(), kBlendAlpha);
    // The corners run left to right, top row first, over the 640 by 480 screen.
    const float corners[4][2] = {{0, 0}, {640, 0}, {0, 480}, {640, 480}};
    for (int i = 0; i < 4; ++i) {
        const ScreenVertex& v = far.Vertices()[i];
        EXPECT_EQ(v.x, corners[i][0]);
        EXPECT_EQ(v.y, corners[i][1]);
        EXPECT_EQ(v.z, 0.0625f);
        EXPECT_EQ(v.rhw, 1.0f);
        EXPECT_EQ(v.colour, 0x80102030u);
    }
    EXPECT_EQ(GetRenderList().ScreenQuad(1).Vertices()[3].z, 0.953125f);
    EXPECT_EQ(GetRenderList().ScreenQuad(1).Vertices()[3].colour, 0x04010203u);
    DepthEntry entry;
    // The larger key comes out first, so the quad made with 1 is drawn before the one made with 0.
    ASSERT_TRUE(GetRenderList().Bucket(0).TakeFarthest(entry));
    EXPECT_EQ(entry.key, 0.953125f);
    ASSERT_TRUE(GetRenderList().Bucket(0).TakeFarthest(entry));
    EXPECT_EQ(entry.key, 0.0625f);
}

TEST_F(LayerDim, AnUnregisteredLayerNeverDims) {
    // A layer never pushed has id -1, and so does the topmost layer of an empty stack. Comparing
    // the ids alone would let it dim, both now and after the last layer has gone.
    ModalLayer unregistered;
    unregistered.DrawDim(0, 0, 0, 0, 255);
    {
        ModalLayer gone;
        gone.Push();
    }
    unregistered.DrawDim(0, 0, 0, 0, 255);
    EXPECT_EQ(GetRenderList().ScreenQuadsTaken(), 0);
}

}  // namespace
