// Backlog pages written by two message-script files: a page in each under the same string
// number, a jump from the first file to the second. Paging back shows each page's own text and
// speaker, also after a save and a load; a save without the pages' texts (the layout of older
// saves) still loads, its pages then read in the running file.
#include <gtest/gtest.h>

#include <string>

#include "MessageWindowFixture.h"
#include "save/BlockFile.h"
#include "save/BlockFileKey.h"
#include "save/SaveSlot.h"
#include "scene/SceneStateFixtures.h"
#include "scene/TaskMessage.h"
#include "support/SjisLiteral.h"

namespace msgwin_test {
namespace {

// Strings 0 and 1 of each file: the page and its speaker.
constexpr const char* kFirst = R"(
        page "一番目", "甲"
        result 7
        .word 0
        jumpfile "second.bin"
)";
constexpr const char* kSecond = R"(
        page "二番目", "乙"
        result 7
        .word 0
        result 2
        .word 0
)";

class BacklogFilesTest : public MessageWindowTest {
protected:
    void SetUp() override {
        MessageWindowTest::SetUp();
        InstallSceneStates();
        for (int i = 0; i < 2; ++i) {
            SaveSlots()[static_cast<std::size_t>(i)].Bind(i);
        }
    }

    void Page(int value) {
        const WindowControlRecord record{{0, value, 0, 0, 0}};
        SendToMessageWindow(kTaskMessageWindowControl, &record, sizeof(record));
        Frame();
    }
    void Back() { Page(3); }
    void Forward() { Page(4); }

    // The shown page's text (before its line breaks) and the name plane's text.
    static std::string Shown() {
        const std::string& text = Window()->PageText();
        return text.substr(0, text.find('\n')) + " " + Plane(Window()->NamePlane())->text;
    }

    // The save loaded into the other set and the story reopened from it, as the first scene
    // script does on its resume-loaded message, to the end of the reopening fade.
    void LoadAndReopen(int number) {
        ASSERT_EQ(LoadGame(number), kBlockFileDone);
        script_->SendMessage(kTaskMessageResumeLoaded, nullptr, 0);
        Frames(12);
        ASSERT_NE(Window(), nullptr);
        ASSERT_EQ(Window()->Mode(), kModePageWait);
    }
};

TEST_F(BacklogFilesTest, EachPageShowsItsOwnFilesTextAfterAJumpAndAfterALoad) {
    WriteMessage("second.bin", kSecond);
    Open(kFirst);
    Click(0);
    Frames(2);
    ASSERT_EQ(Window()->Mode(), kModePageWait);
    AVGVCPManager& scene = CurrentAVGVCPManager();
    ASSERT_EQ(scene.BacklogCount(), 2);
    int text[2] = {-1, -1};
    int voice = 0;
    int name[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        scene.GetBacklogEntry(i, &text[i], &voice, &name[i]);
    }
    ASSERT_EQ(text[0], text[1]) << "both pages are string 0 of their files";
    ASSERT_EQ(name[0], name[1]);

    const std::string first = "一番目 甲"_sjis;
    const std::string second = "二番目 乙"_sjis;
    EXPECT_EQ(Shown(), second);
    Back();
    EXPECT_EQ(Shown(), first);
    Forward();
    EXPECT_EQ(Shown(), second);

    // A save, then one in the older layout, without the block of the pages' texts.
    const scene_test::Bytes sceneState = scene_test::DataOf(scene);
    ASSERT_EQ(SaveGame(1), kBlockFileDone);
    CurrentSaveSlot().Unregister("BacklogTexts");
    ASSERT_EQ(SaveGame(2), kBlockFileDone);
    CurrentSaveSlot().Register(&scene.TextsBlock(), "BacklogTexts");

    // The scene state's block is the same in both, beside the texts' block.
    for (const char* save : {"save_001.sav", "save_002.sav"}) {
        BlockFile file;
        file.SetKey(SharedKeyBlob());
        ASSERT_EQ(file.LoadFile(test_support::TempProgramFolder::EnginePath(save).c_str()),
                  kBlockFileDone);
        DataBlock* block = file.FindBlock("AVGVCPManager");
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(scene_test::Bytes(block->GetData(), block->GetData() + block->GetDataSize()),
                  sceneState)
            << save;
        EXPECT_EQ(file.FindBlock("BacklogTexts") != nullptr, std::string(save) == "save_001.sav");
    }

    LoadAndReopen(1);
    EXPECT_EQ(Shown(), second);
    Back();
    EXPECT_EQ(Shown(), first);
    Forward();
    EXPECT_EQ(Shown(), second);

    // Without the texts a page reads its string number in the running file, the second one.
    LoadAndReopen(2);
    ASSERT_EQ(CurrentAVGVCPManager().BacklogCount(), 2);
    Back();
    EXPECT_EQ(Shown(), second);
}

}  // namespace
}  // namespace msgwin_test
