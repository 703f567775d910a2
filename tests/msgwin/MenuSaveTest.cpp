// A save taken as the game takes it: a right click at a page of the story calls a menu's scene
// script, which loads its own pictures and music over the story's scene and saves. The save
// holds the story's scene state, and a load brings back the story's pictures.
#include <gtest/gtest.h>

#include <string>

#include "MessageWindowFixture.h"
#include "platform_graphics/writers/ImageWriters.h"
#include "save/BlockFile.h"
#include "save/BlockFileKey.h"
#include "save/SaveSlot.h"
#include "scene/SceneStateFixtures.h"

namespace msgwin_test {
namespace {

constexpr const char* kStory = R"(
        rightclickon
        auxtext "menu.bin"
        loadbg 0, "bg_story.png"
        showbg 0
        bgalpha 255
        loadlayer 0, "layer_story.png"
        showlayer 0
        loadsceneimage "scene_story.png"
        loadbgm "story.wav"
        playbgm
        page "一", ""
        result 7
        .word 0
        result 2
        .word 0
)";

// The save screen's kind of script: its own pictures into the scene image's, the background's
// and a layer's slots, its own music played and stopped, then the save.
constexpr const char* kMenu = R"(
        loadtexture "saveload.png", 6
        loadtexture "menu_bg.png", 11
        loadtexture "menu_layer.png", 7
        loadbgm "menu.wav"
        playbgm
        stopbgm
        mov global[0], 5
        savefile 0, failed
        result 1
        .word 0
failed:
        result 4
        .word 0
)";

class MenuSaveTest : public MessageWindowTest {
protected:
    // Both sets saved whole, their scene states included.
    void SetUp() override {
        MessageWindowTest::SetUp();
        InstallSceneStates();
        for (int i = 0; i < 2; ++i) {
            SaveSlots()[static_cast<std::size_t>(i)].Bind(i);
        }
    }

    void WriteImage(const std::string& name, int width) {
        engine_.Folder().WriteHostFile(
            name, test_images::WritePng(width, 4, test_images::Pixels(std::size_t(width) * 4, ~0u),
                                        test_images::PngKind::kRgba));
    }

    static int SlotWidth(int slot) {
        int width = 0;
        int height = 0;
        GetRenderList().GetSlotImageSize(slot, &width, &height);
        return width;
    }
};

TEST_F(MenuSaveTest, ASaveFromAMenuOverTheStoryHoldsTheStorysScene) {
    // Widths tell the pictures apart in their slots.
    WriteImage("bg_story.png", 40);
    WriteImage("layer_story.png", 24);
    WriteImage("scene_story.png", 8);
    WriteImage("saveload.png", 16);
    WriteImage("menu_bg.png", 48);
    WriteImage("menu_layer.png", 20);
    WriteVoice("story.wav", 500);
    WriteVoice("menu.wav", 500);
    WriteScene("menu.bin", kMenu);
    Open(kStory);
    Frames(2);
    ASSERT_EQ(Window()->Mode(), kModePageWait);
    AVGVCPManager& story = CurrentAVGVCPManager();
    ASSERT_EQ(story.IsBgmOn(), 1);
    ASSERT_EQ(story.ResourceGroups().size(), 4u);
    const scene_test::Bytes storyState = scene_test::DataOf(story);

    Click(1);
    Frames(8);
    ASSERT_EQ(SlotWidth(11), 48) << "the menu's pictures are on screen";
    ASSERT_EQ(SlotWidth(6), 16);
    ASSERT_TRUE(engine_.Folder().HostFileExists("save_005.sav"));
    EXPECT_EQ(scene_test::DataOf(story), storyState);

    BlockFile saved;
    saved.SetKey(SharedKeyBlob());
    ASSERT_EQ(saved.LoadFile(test_support::TempProgramFolder::EnginePath("save_005.sav").c_str()),
              kBlockFileDone);
    DataBlock* block = saved.FindBlock("AVGVCPManager");
    ASSERT_NE(block, nullptr);
    const scene_test::Bytes savedState(block->GetData(), block->GetData() + block->GetDataSize());
    EXPECT_EQ(savedState, storyState);

    ASSERT_EQ(LoadGame(5), kBlockFileDone);
    SwapSlots();
    EXPECT_EQ(CurrentAVGVCPManager().IsBgmOn(), 1);
    EXPECT_EQ(SlotWidth(11), 40);
    EXPECT_EQ(SlotWidth(7), 24);
    EXPECT_EQ(SlotWidth(6), 8);
}

}  // namespace
}  // namespace msgwin_test
