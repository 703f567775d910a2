/*
 * Checks the exact device calls the render list makes when it draws its three buckets. A test
 * queues quads, either through ScreenPart or by allocating and submitting them itself, then starts
 * the trace and calls Draw, so that the recorded lines hold drawing calls and no setup. Since
 * textures are named by serial number in the trace, the SetTexture lines also reveal the drawing
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw2d/RenderListFixture.h"
#include "draw2d/ScreenPart.h"

namespace {

using draw2d_test::RenderListTest;

class RenderListDraw : public RenderListTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first. Slot 4 then gets an 8 by 8 image with one cut
        // covering all of it, which the sprites below use.
        RenderListTest::SetUp();
        LoadImage(4, 8, 8);
        list().SetCut(4, 0, 0, 0, 8, 8, 0, 0);
        ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    }

    // Handles count from zero and the trace from one: slot 4 holds the third texture, so handle 2
    // gives "3".
    std::string SerialOfSlot(int slot) {
        // Textures are numbered by the device in creation order: the two canvases, then slot 4.
        return std::to_string(list().GetSlotTextureHandle(slot) + 1);
    }

    ScreenPart part_;
};

TEST_F(RenderListDraw, TheExactDeviceCallsOfOneSpriteAndOneDim) {
    part_.DrawSprite(0, 0, 4, 0, 255, 0.5f);
    int index = 0;
    ScreenQuadItem* additive = list().AllocScreenQuad(&index);
    // Slot -1 means no texture, which shows up in the trace as "SetTexture 0 0".
    additive->PlaceSprite(-1, 0, 0, 0.25f);
    additive->SetBlendMode(kBlendAdditive);
    // The key passed here sorts the quad; at 0.25 it is nearer than the sprite at 0.5 and so is
    // drawn second.
    list().SubmitSprite(0, index, 0.25f);
    engine_.Trace();
    list().Draw();
    // States are sent again for each quad, even when unchanged. The two quads differ only in the
    // texture and in state 20, which is 6 for alpha blending and 2 for additive. The trace prints
    // decimal numbers, so format 0x144 appears as 324. Empty buckets still set their depth states.
    const std::vector<std::string> expected = {
        // BaseRenderStates, BaseStageStates
        "SetRenderState 29 0", "SetRenderState 141 1", "SetRenderState 143 1",
        "SetRenderState 26 1", "SetRenderState 23 4", "SetRenderState 15 1", "SetRenderState 24 0",
        "SetRenderState 25 5", "SetRenderState 9 2", "SetTextureStageState 0 2 2",
        "SetTextureStageState 0 3 0", "SetTextureStageState 0 5 2", "SetTextureStageState 0 6 0",
        "SetTextureStageState 0 13 1", "SetTextureStageState 0 14 1",
        // bucket 0 without the depth buffer
        "SetRenderState 14 0", "SetRenderState 7 0",
        // the sprite: its slot's texture, QuadStageStates, format 0x144, QuadAlphaStates
        "SetTexture 0 " + SerialOfSlot(4), "SetTextureStageState 0 17 1",
        "SetTextureStageState 0 16 1", "SetTextureStageState 0 1 4", "SetTextureStageState 0 4 4",
        "SetVertexShader 324", "SetRenderState 22 1", "SetRenderState 27 1", "SetRenderState 19 5",
        "SetRenderState 20 6", "DrawIndexedPrimitiveUP 4 0 4 2 101 28",
        // the untextured additive quad
        "SetTexture 0 0", "SetTextureStageState 0 17 1", "SetTextureStageState 0 16 1",
        "SetTextureStageState 0 1 4", "SetTextureStageState 0 4 4", "SetVertexShader 324",
        "SetRenderState 22 1", "SetRenderState 27 1", "SetRenderState 19 5", "SetRenderState 20 2",
        "DrawIndexedPrimitiveUP 4 0 4 2 101 28",
        // buckets 1 and 2
        "SetRenderState 14 1", "SetRenderState 7 1", "SetRenderState 14 0"};
    EXPECT_EQ(engine_.TraceLines(), expected);
}

TEST_F(RenderListDraw, OtherBlendModesKeepThePreviousStates) {
    int index = 0;
    ScreenQuadItem* quad = list().AllocScreenQuad(&index);
    quad->PlaceSprite(-1, 0, 0, 0.5f);
    // This mode is neither of the two with blend states of their own, so Draw leaves states 27 and
    // 20 alone.
    quad->SetBlendMode(2);
    list().SubmitSprite(0, index, 0.5f);
    engine_.Trace();
    list().Draw();
    for (const std::string& line : engine_.TraceLines()) {
        // rfind with position 0 returns 0 only if the line starts with the given text.
        EXPECT_NE(line.rfind("SetRenderState 27", 0), 0u) << line;
        EXPECT_NE(line.rfind("SetRenderState 20", 0), 0u) << line;
    }
}

TEST_F(RenderListDraw, BucketsDrawFarToNearNearToFarAndFarToNear) {
    // Each key gets its own slot, so the SetTexture lines give the order.
    const float keys[] = {3, 7, 5};
    for (int bucket = 0; bucket < 3; ++bucket) {
        for (int i = 0; i < 3; ++i) {
            int index = 0;
            ScreenQuadItem* quad = list().AllocScreenQuad(&index);
            // Keys 3, 7 and 5 map to slots 8, 12 and 10.
            const int slot = 5 + static_cast<int>(keys[i]);
            // The first bucket creates the three textures and the other two reuse them, so each
            // key keeps one serial number throughout.
            if (list().GetSlotTextureHandle(slot) == -1) {
                ASSERT_EQ(list().CreateSlotTexture(slot, 4, 4), 1);
            }
            quad->PlaceSprite(slot, 0, 0, keys[i]);
            list().SubmitSprite(bucket, index, keys[i]);
        }
    }
    engine_.Trace();
    list().Draw();
    std::vector<std::string> textures;
    for (const std::string& line : engine_.TraceLines()) {
        if (line.rfind("SetTexture ", 0) == 0) {
            textures.push_back(line);
        }
    }
    const std::string k3 = "SetTexture 0 " + SerialOfSlot(8);
    const std::string k5 = "SetTexture 0 " + SerialOfSlot(10);
    const std::string k7 = "SetTexture 0 " + SerialOfSlot(12);
    // Submission order was 3, 7, 5 in each bucket, so none of these sequences can come from it.
    // Only the middle bucket runs from the smallest key up.
    EXPECT_EQ(textures, (std::vector<std::string>{k7, k5, k3, k3, k5, k7, k7, k5, k3}));
    for (int bucket = 0; bucket < 3; ++bucket) {
        // Drawing takes the entries out, so a second Draw without new submissions would find
        // nothing.
        EXPECT_EQ(list().Bucket(bucket).Count(), 0);
    }
}

TEST_F(RenderListDraw, UpdateEmptiesBucketsAndPools) {
    part_.DrawSprite(0, 0, 4, 0, 255, 0.5f);
    // The sprite is queued but never drawn; starting over must discard it together with its quad.
    list().Update();
    EXPECT_EQ(list().ScreenQuadsTaken(), 0);
    EXPECT_EQ(list().Bucket(0).Count(), 0);
    engine_.Trace();
    list().Draw();
    // Draw still sends its base states, so the trace is searched for draw calls instead of being
    // expected empty.
    for (const std::string& line : engine_.TraceLines()) {
        EXPECT_NE(line.rfind("DrawIndexedPrimitiveUP", 0), 0u);
    }
}

TEST_F(RenderListDraw, ASlotWhoseTextureFailedDrawsUntextured) {
    part_.DrawSprite(0, 0, 4, 0, 255, 0.5f);
    // The sprite is already queued when its slot loses the texture. The quad refers to the slot by
    // number and the texture is looked up while drawing, so the failed load turns into "SetTexture
    // 0 0" instead of a stale texture.
    EXPECT_EQ(list().LoadSlotTexture(4, "missing.png"), 0);
    engine_.Trace();
    list().Draw();
    EXPECT_EQ(gfx_test::TraceFrom(engine_.TraceLines(), "SetTexture 0 ").front(), "SetTexture 0 0");
}

}  // namespace
