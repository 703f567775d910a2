// A scene as the game builds it: the scene script gives the background its cut table and fades
// an overlay in, and opens the message window, whose message script loads the background, two
// layer images and music (which records them). The scene script saves, the story goes on with
// other pictures and no music, and the save is loaded back: the restored slots hold the same
// pictures and the frame is drawn with the same pixels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SingletonHolder.h"
#include "draw2d/RenderListFixture.h"
#include "gfx/Device.h"
#include "gfx/Texture.h"
#include "gfx/Textures.h"
#include "msgwin/MessageWindow.h"
#include "scene/AVGVCPManager.h"
#include "scene/SceneFixture.h"
#include "scene/SceneServices.h"
#include "scene/ScriptTask.h"
#include "scene/SystemTask.h"
#include "sound/SoundManager.h"

namespace {

using scene_test::SceneFixture;

// The real render list; the music channel, which needs a sound device, only logged.
class LoggedMusic : public SceneServices {
public:
    // Answers 1, as a load that worked, so that the music counts as loaded without a device.
    int LoadBgm(const char* name) override {
        calls.push_back(std::string("bgm ") + name);
        return 1;
    }
    void PlayBgm() override { calls.push_back("play bgm"); }
    void StopBgm() override { calls.push_back("stop bgm"); }

    std::vector<std::string> calls;
};

class SceneScriptRoundTripTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ResetSceneStates();
        InstallSceneServices(&music_);
        InstallSavedSets(64);
        LoadConfig();
        InstallMessageWindow();
    }
    void TearDown() override {
        SingletonHolder<SoundManager>::Global().DestroyInstance();
        InstallSceneServices(nullptr);
        ResetSceneStates();
        SceneFixture::TearDown();
    }

    // One colour fills the whole picture, so a single pixel is enough to tell which file a texture
    // slot holds.
    void WriteImage(const char* name, int width, int height, std::uint32_t colour) {
        engine_.Folder().WriteHostFile(
            name, test_images::WritePng(width, height,
                                        test_images::Pixels(std::size_t(width) * height, colour),
                                        test_images::PngKind::kRgba));
    }

    // One frame, the message window drawing the scene state's layers.
    std::vector<std::uint32_t> DrawnFrame() {
        input_.QueueFrame({});
        UpdateInput();
        GetRenderList().Update();
        RunAllTasks();
        EXPECT_EQ(BeginFrame(0, 0, 0), 0);
        DrawAll();
        EndFrame();
        return engine_.Graphics().LastFrame();
    }

    std::uint32_t SlotPixel(int slot) {
        Texture* texture = GetTexture(GetRenderList().GetSlotTextureHandle(slot));
        // A slot without a texture gives 0, which none of the opaque colours used here can equal.
        return texture != nullptr ? gfx_test::ArgbPixel(*texture, 0, 0) : 0;
    }

    LoggedMusic music_;
};

TEST_F(SceneScriptRoundTripTest, ALoadedGameBringsBackTheScenesPicturesMusicAndPixels) {
    WriteImage("bg.png", 32, 32, 0xFF204060);
    WriteImage("lay0.png", 40, 30, 0xFFC00000);
    WriteImage("lay1.png", 20, 50, 0xFF00C000);
    WriteImage("over.png", 640, 480, 0xFF0000FF);
    WriteImage("other.png", 16, 16, 0xFFFFFF00);
    engine_.Folder().WriteHostFile(
        "bg.cut", draw2d_test::CutFile({{0, 0, 16, 16, 0, 0}, {16, 0, 16, 8, 2, 3}}));

    auto* system = new SystemTask(nullptr);
    system->AttachAsRootFirst();
    WriteMessage("m.bin", R"(
            loadbg 0, "bg.png"
            loadlayer 0, "lay0.png"
            loadlayer 1, "lay1.png"
            loadbgm "bgm_main.ogg"
            playbgm
            result 2
            .word 0
            ; the story goes on with other pictures and no music
            loadbg 0, "other.png"
            loadlayer 1, "other.png"
            stopbgm
            result 2
            .word 0
    )");
    WriteScene("t.bin", R"(
            mov global[0], 4            ; the save number
            loadoverlay 0, "over.png"
            overlayimage 0
            overlayalpha 0
            overlayon
            overlayfade 96, 4
            openwindow "m.bin", 0, -1
            result 6
            .word 0
            loadcuts "bg.cut", 11       ; over the background the message script loaded
            savefile 0, failed
            result 9
            .word 0
            result 9
            .word 0
            loadfile 0, failed
            result 8
            .word 0
            result 5
            .word 0
        failed:
            mov r9, 1
            result 5
            .word 0
    )");
    auto* task = new ScriptTask(system);
    task->Attach();
    ASSERT_EQ(task->LoadScript("t.bin"), 1);
    task->EnableMessageWindow();

    // The message window's part of the scene: both layers shown, half transparent.
    AVGVCPManager& running = CurrentAVGVCPManager();
    for (int layer = 0; layer < 2; ++layer) {
        running.ShowLayer(layer);
        running.SetLayerPos(layer, 200 + 30 * layer, 300);
        running.SetLayerFade(layer, 160, 0);
        running.SetLayerDepth(layer, 0x100 + layer);
    }
    Frames(8);
    ASSERT_EQ(task->Screen().overlayAlpha, 96 << 16);
    ASSERT_EQ(CurrentSlotIndex(), 0);
    const std::vector<std::uint32_t> saved = DrawnFrame();
    EXPECT_EQ(SlotPixel(11), 0xFF204060u);
    EXPECT_EQ(GetRenderList().CutCount(11), 2);

    Click(0);
    Frames(2);
    ASSERT_NE(DrawnFrame(), saved);
    EXPECT_EQ(SlotPixel(11), 0xFFFFFF00u);
    EXPECT_EQ(CurrentAVGVCPManager().IsBgmOn(), 0);

    // The load, and the reopened window's fade of eight frames.
    music_.calls.clear();
    Click(0);
    Frames(12);
    EXPECT_EQ(task->Machine().GetRegisterMain(9), 0u);
    ASSERT_EQ(CurrentSlotIndex(), 1);
    EXPECT_EQ(music_.calls, std::vector<std::string>{"bgm bgm_main.ogg"});
    EXPECT_EQ(CurrentAVGVCPManager().IsBgmOn(), 1);
    EXPECT_EQ(SlotPixel(11), 0xFF204060u);
    EXPECT_EQ(GetRenderList().CutCount(11), 2);
    EXPECT_EQ(DrawnFrame(), saved);
}

}  // namespace
