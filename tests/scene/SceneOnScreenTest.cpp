/*
 * Checks what the scene state's layers put on the screen, from a quad's vertices in the render
 * list to the pixels of a finished frame. The tests load images into texture slots, set a layer's
 * position, depth and fade, and let DrawLayers queue the quads. These are read straight from the
 * list, or drawn by the headless device and compared as pixels. List and scene state are both
 * global, so SetUp resets the scene and empties the layer slots. The last two tests go through
 * saved data, which carries resource names that are loaded again on restoring.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "SceneStateFixtures.h"
#include "draw2d/RenderListFixture.h"
#include "draw2d/ScreenVertex.h"
#include "save/SaveTestSupport.h"

namespace {

// The scene state's layers and resources on the real render list and the headless device.
class SceneOnScreenTest : public draw2d_test::RenderListTest {
protected:
    void SetUp() override {
        RenderListTest::SetUp();
        ResetSceneStates();
        // The render list is global: a failed load leaves the layer slots without sizes, as
        // slots that never held an image.
        for (int slot = AVGVCPManager::kFirstLayerSlot; slot < 13; ++slot) {
            // The layer slots are 7 to 12, and layer n draws from slot 7 + n.
            list().LoadSlotTexture(slot, "none.png");
        }
    }
    void TearDown() override { ResetSceneStates(); }

    // The state of set 0. A test that swaps the sets has to ask for the current one instead.
    AVGVCPManager& scene() { return AVGVCPManagers()[0]; }

    // Update starts a new frame in the list, so it must come before the layers queue their quads,
    // and both before DrawAll. The pixels are returned as a copy, so a frame can be compared with
    // one drawn later.
    std::vector<std::uint32_t> DrawFrame(AVGVCPManager& state) {
        list().Update();
        state.DrawLayers(0, 0);
        EXPECT_EQ(BeginFrame(0, 0, 0), 0);
        DrawAll();
        EndFrame();
        return engine_.Graphics().LastFrame();
    }

    // The layer drawn at (x, y) with depth d and alpha a, its quad's vertices after one draw.
    const ScreenQuadItem& DrawOne(int layer, int x, int y, int alpha, float dx, float dy) {
        // Expects no other shown layer with an image, as the quad is read at index 0. The returned
        // reference points into the list's pool, so it should be used before the next Update.
        scene().ShowLayer(layer);
        scene().SetLayerPos(layer, x, y);
        scene().SetLayerDepth(layer, 0x300);
        scene().SetLayerFade(layer, alpha, 0);
        list().Update();
        scene().DrawLayers(dx, dy);
        EXPECT_EQ(list().ScreenQuadsTaken(), 1);
        return list().ScreenQuad(0);
    }
};

// Left = x - w / 2 + dx, top = y - h + 1 + dy; the corners half a pixel up and left of them.
TEST_F(SceneOnScreenTest, ALayerStandsOnItsBottomCentre) {
    // The odd width shows that half of it is cut to a whole number: 101 / 2 = 50, so x = 300 gives
    // a left edge of 250. With height 20, y = 200 gives a top edge of 200 - 20 + 1 = 181.
    LoadImage(AVGVCPManager::kFirstLayerSlot + 2, 101, 20);
    int tw = 0, th = 0;
    // The texture can be larger than the image, so the expected u and v end at 101 / tw and 20 /
    // th rather than at 1.
    list().GetSlotTextureSize(9, &tw, &th);
    ASSERT_GT(tw, 0);
    struct Case {
        int x, y;
        float dx, dy;
        float left, top;
    };
    // The offsets move the quad by fractions of a pixel without rounding. The INT_MIN case shows
    // that the subtraction doesn't wrap around in 32 bits: the edge lies 50 below INT_MIN instead
    // of jumping to a large positive number.
    for (const Case& c : std::vector<Case>{
             {300, 200, 0, 0, 250, 181},
             {300, 200, 1.5f, -2, 251.5f, 179},
             {0, 0, 0, 0, -50, -19},
             {-7, 19, 0, 0, -57, 0},
             {INT_MIN, INT_MIN, 0, 0, float(INT_MIN) - 50, float(std::int64_t{INT_MIN} - 19)}}) {
        const ScreenQuadItem& quad = DrawOne(2, c.x, c.y, 128, c.dx, c.dy);
        const ScreenVertex* v = quad.Vertices();
        const float left = c.left - 0.5f, top = c.top - 0.5f;
        const float u = 101.0f / tw, w = 20.0f / th;
        const ScreenVertex expected[4] = {{left, top, 0, 1, 0, 0, 0},
                                          {left + 101, top, 0, 1, 0, u, 0},
                                          {left, top + 20, 0, 1, 0, 0, w},
                                          {left + 101, top + 20, 0, 1, 0, u, w}};
        for (int corner = 0; corner < 4; ++corner) {
            EXPECT_FLOAT_EQ(v[corner].x, expected[corner].x) << c.x << " corner " << corner;
            EXPECT_FLOAT_EQ(v[corner].y, expected[corner].y) << c.y << " corner " << corner;
            EXPECT_EQ(v[corner].z, DepthOfPriority(0x300));
            EXPECT_EQ(v[corner].rhw, 1.0f);
            // White with the layer's alpha in the top byte: 128 is 0x80.
            EXPECT_EQ(v[corner].colour, 0x80FFFFFFu);
            EXPECT_EQ(v[corner].u, expected[corner].u);
            EXPECT_EQ(v[corner].v, expected[corner].v);
        }
        EXPECT_EQ(quad.TextureSlot(), 9);
        EXPECT_EQ(quad.BlendMode(), kBlendAlpha);
        // The count stays at 1 through all the cases because DrawOne updates the list each time.
        EXPECT_EQ(list().Bucket(0).Count(), 1);
    }
}

// The fade steps once per drawn frame and stops at either end, in 64-bit arithmetic.
TEST_F(SceneOnScreenTest, TheFadeClampsAtTransparentAndOpaque) {
    LoadImage(AVGVCPManager::kFirstLayerSlot, 4, 4);
    struct Case {
        int alpha, step;
        std::int32_t alphaAfter, stepAfter;
    };
    // Alphas are set as whole numbers and stored with 16 fraction bits, while steps are given in
    // the stored form. From 254 a step of 2 would reach 256, so alpha stops at 255 << 16 =
    // 0xFF0000 and the step becomes 0. From 100 a step of 1 gives 101 and the step stays. From 1 a
    // step of -2 would give -1, so alpha stops at 0. The INT_MAX and INT_MIN rows would wrap in 32
    // bits and end at the wrong limit.
    for (const Case& c : std::vector<Case>{{254, 2 << 16, 0xFF0000, 0},
                                           {100, 1 << 16, 101 << 16, 1 << 16},
                                           {1, -(2 << 16), 0, 0},
                                           {255, INT_MAX, 0xFF0000, 0},
                                           {0x7FFF, INT_MAX, 0xFF0000, 0},
                                           {0, INT_MIN, 0, 0},
                                           {-0x8000, INT_MIN, 0, 0}}) {
        scene().ShowLayer(0);
        scene().SetLayerFade(0, c.alpha, c.step);
        list().Update();
        scene().DrawLayers(0, 0);
        const LayerRecord& layer = scene().Layers()[0];
        EXPECT_EQ(layer.alpha, c.alphaAfter) << c.alpha << " " << c.step;
        EXPECT_EQ(layer.alphaStep, c.stepAfter) << c.alpha << " " << c.step;
        // The fade steps before the quad is built, so the vertex already carries the new alpha:
        // 101 in the second case, not 100.
        EXPECT_EQ(list().ScreenQuad(0).Vertices()[0].colour >> 24,
                  static_cast<std::uint32_t>(c.alphaAfter) >> 16);
    }
}

TEST_F(SceneOnScreenTest, HiddenEmptyAndUnpooledLayersDrawNothing) {
    // Only slot 10 gets an image, so layer 3 is the only one that can draw.
    LoadImage(AVGVCPManager::kFirstLayerSlot + 3, 8, 8);
    for (int i = 0; i < AVGVCPManager::kLayerCount; ++i) {
        scene().ShowLayer(i);
        scene().SetLayerFade(i, 10, 1 << 16);
    }
    scene().HideLayer(0);
    scene().DrawLayers(0, 0);
    // Layers 1 and 2 never held an image: skipped, though their fades go on.
    ASSERT_EQ(list().ScreenQuadsTaken(), 1);
    EXPECT_EQ(list().ScreenQuad(0).TextureSlot(), 10);
    // A hidden layer's fade stands still at 10, while a shown layer without an image moves on to
    // 11.
    EXPECT_EQ(scene().Layers()[0].alpha, 10 << 16);
    EXPECT_EQ(scene().Layers()[1].alpha, 11 << 16);

    list().Update();
    int index = 0;
    // Takes every quad left in the pool, so the following draw finds none for layer 3.
    while (list().AllocScreenQuad(&index) != nullptr) {
    }
    scene().DrawLayers(0, 0);
    EXPECT_EQ(list().Bucket(0).Count(), 0);
    // Layer 3 queued nothing this time, yet its fade made its second step, from 10 over 11 to 12.
    EXPECT_EQ(scene().Layers()[3].alpha, 12 << 16);
}

TEST_F(SceneOnScreenTest, LayersReachTheFrameInTheirDepthOrder) {
    // Slots 7 and 8 belong to layers 0 and 1, here opaque red and opaque blue.
    LoadImage(7, 4, 4, 0xFFFF0000);
    LoadImage(8, 4, 4, 0xFF0000FF);
    scene().ShowLayer(0);
    scene().SetLayerPos(0, 12, 13);  // pixels 10..13 x 10..13
    scene().SetLayerFade(0, 255, 0);
    scene().SetLayerDepth(0, 10);
    scene().ShowLayer(1);
    scene().SetLayerPos(1, 14, 15);  // pixels 12..15 x 12..15, nearer
    scene().SetLayerFade(1, 255, 0);
    scene().SetLayerDepth(1, 20);
    list().Update();
    scene().DrawLayers(0, 0);
    ASSERT_EQ(BeginFrame(0, 0, 0), 0);
    DrawAll();
    EndFrame();
    const std::vector<std::uint32_t>& frame = engine_.Graphics().LastFrame();
    ASSERT_EQ(frame.size(), 640u * 480u);
    // The frame is stored row by row, 640 pixels each.
    auto at = [&](int x, int y) { return frame[static_cast<std::size_t>(y) * 640 + x]; };
    EXPECT_EQ(at(9, 10), 0xFF000000u);
    EXPECT_EQ(at(10, 10), 0xFFFF0000u);
    EXPECT_EQ(at(11, 11), 0xFFFF0000u);
    // Both layers cover this pixel. Blue wins because the greater depth value, 20 against 10, is
    // drawn on top.
    EXPECT_EQ(at(12, 12), 0xFF0000FFu);
    EXPECT_EQ(at(15, 15), 0xFF0000FFu);
    // This pixel and (13, 9) lie just past an edge and keep the black of the cleared frame, so
    // neither layer is a pixel too large.
    EXPECT_EQ(at(16, 15), 0xFF000000u);
    EXPECT_EQ(at(13, 9), 0xFF000000u);
}

// Names in a save are engine paths like any other: the program folder's resolver keeps them
// inside it.
TEST_F(SceneOnScreenTest, NamesRestoredFromASaveStayInsideTheProgramFolder) {
    test_support::TempProgramFolder& folder = engine_.Folder();
    // The file lies next to the program folder and is a valid picture. If a name did lead to it,
    // the load would succeed with width 2, so a width of 0 can only come from how the name is
    // resolved.
    const std::string outside = folder.HostRoot() + "-outside.png";
    {
        const test_images::Bytes png = test_images::WritePng(
            2, 2, test_images::Pixels(4, 0xFFFFFFFF), test_images::PngKind::kRgba);
        FILE* file = std::fopen(outside.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
    folder.WriteHostFile("inside.png", test_images::WritePng(2, 2, test_images::Pixels(4, 0),
                                                             test_images::PngKind::kRgba));
    const std::string leaf = outside.substr(outside.rfind('/') + 1);
    // The names try parent steps with either slash, a step through a subfolder, the full host
    // path, a drive letter and a network share.
    const std::vector<std::string> names = {"..\\" + leaf, "sub\\..\\..\\" + leaf,
                                            "../" + leaf,  outside,
                                            "D:\\" + leaf, "\\\\host\\share\\" + leaf};
    AVGVCPManager source;
    for (std::size_t i = 0; i < names.size(); ++i) {
        source.RecordResource(LayerImage, 0, names[i].c_str());
        source.RecordResource(BackgroundImage, 0, "inside.png");
        // The names travel through the saved form of a separate manager, so the scene gets them
        // just as it would from a save.
        DataBlock block = scene_test::BlockOf(scene_test::DataOf(source));
        scene().CopyFrom(block);
        // The slot holds a texture beforehand, so the handle of -1 shows that the failed load
        // emptied it rather than leaving the old picture.
        list().CreateSlotTexture(7, 16, 16);
        scene().RestoreResources();
        int w = 0, h = 0;
        list().GetSlotImageSize(7, &w, &h);
        EXPECT_EQ(w, 0) << names[i];
        EXPECT_EQ(list().GetSlotTextureHandle(7), -1) << names[i];
        list().GetSlotImageSize(11, &w, &h);
        // The background in slot 11 has an ordinary name and does load, which proves that
        // restoring ran and that one refused name doesn't stop the others.
        EXPECT_EQ(w, 2) << names[i];
    }
    // The file is outside the temporary folder, so the test deletes it itself.
    std::remove(outside.c_str());
}

TEST_F(SceneOnScreenTest, ALoadedSceneReloadsItsImagesAndDrawsTheSamePixels) {
    save_test::ResetSavingState();
    // One state block for each of the two saved sets. They are locals, so the saving state is
    // reset at the end of the test before they go out of scope.
    save_test::TestStateBlock states[2];
    for (int i = 0; i < 2; ++i) {
        InstallSavedSet(i, &states[i], nullptr);
    }
    InstallSceneStates();
    LoadConfig();
    auto write = [this](const char* name, std::uint32_t colour) {
        engine_.Folder().WriteHostFile(name,
                                       test_images::WritePng(6, 5, test_images::Pixels(30, colour),
                                                             test_images::PngKind::kRgba));
    };
    write("red.png", 0xFFFF0000);
    write("blue.png", 0xFF0000FF);
    write("green.png", 0xFF00FF00);
    AVGVCPManager& running = CurrentAVGVCPManager();
    for (auto [layer, name] : {std::pair{1, "red.png"}, std::pair{3, "blue.png"}}) {
        ASSERT_EQ(running.LoadResource(LayerImage, layer, name), 1);
        // Loading fills only the texture slot; the record holds the name by which the picture is
        // found again after a load.
        running.RecordResource(LayerImage, layer, name);
        running.ShowLayer(layer);
        // Layer 1 stands at x = 52 and layer 3 at 56. With a width of 6 they cover columns 49 to
        // 54 and 53 to 58, so they share 53 and 54. At alpha 160 the shared columns depend on both
        // colours and on the drawing order.
        running.SetLayerPos(layer, 50 + 2 * layer, 60);  // overlapping by two columns
        running.SetLayerFade(layer, 160, 0);
        running.SetLayerDepth(layer, layer);
    }
    const std::vector<std::uint32_t> saved = DrawFrame(running);
    ASSERT_EQ(SaveGame(7), kBlockFileDone);

    // The game goes on: other pictures in the slots, another layer shown.
    list().LoadSlotTexture(8, "green.png");
    list().LoadSlotTexture(10, "green.png");
    running.HideLayer(3);
    running.ShowLayer(0);
    // Makes sure that the picture really changed, as otherwise the comparison after loading would
    // prove nothing.
    ASSERT_NE(DrawFrame(running), saved);

    ASSERT_EQ(LoadGame(7), kBlockFileDone);
    // The swap makes the loaded set current, so the manager is asked for again; running still
    // refers to the set that was played before.
    SwapSlots();
    EXPECT_EQ(DrawFrame(CurrentAVGVCPManager()), saved);
    save_test::ResetSavingState();
}

}  // namespace
