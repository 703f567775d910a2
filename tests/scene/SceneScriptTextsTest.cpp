// The saved scene state on the script layer's own tables: the running message-script file's
// strings, the script strings and the file stack's return.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform_graphics/writers/ImageWriters.h"
#include "scene/AVGVCPManager.h"
#include "scene/SceneFixture.h"

namespace {

class SceneScriptTextsTest : public scene_test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ResetSceneStates();
        BindSavedSets();
        InstallSceneStates();
        // Both pictures are 3 pixels wide, so a slot width of 3 shows that a load reached the
        // slot.
        for (const char* name : {"a.png", "b.png"}) {
            engine_.Folder().WriteHostFile(
                name, test_images::WritePng(3, 2, test_images::Pixels(6, 0xFFFFFFFF),
                                            test_images::PngKind::kRgba));
        }
    }
    void TearDown() override {
        ResetSceneStates();
        SceneFixture::TearDown();
    }

    // The message script runs from a file of these lines; the strings' numbers come back.
    int Open(const std::string& source) {
        // The assembly is kept because its list of strings gives the numbers that StringNumber
        // looks up.
        assembly_ = WriteMessage("m.bin", source);
        NovelFileMgrInfo& files = CurrentNovelFileMgrInfo();
        files.Clear();
        files.AllocVariables();
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_NE(files.PushFile(), nullptr);
        return files.Top()->Open("m.bin");
    }
    int StringNumber(const std::string& text) const {
        const auto& strings = assembly_.strings;
        // A text the script lacks gives the count of strings, one past the last valid number.
        return static_cast<int>(std::find(strings.begin(), strings.end(), text) - strings.begin());
    }
    static int SlotWidth(int slot) {
        int w = 0, h = 0;
        GetRenderList().GetSlotImageSize(slot, &w, &h);
        return w;
    }

    vcpasm::Assembly assembly_;
};

TEST_F(SceneScriptTextsTest, ResourcesAreNamedByTheRunningFilesStrings) {
    AVGVCPManager& scene = CurrentAVGVCPManager();
    EXPECT_EQ(scene.LoadScriptResource(LayerImage, 1, 0), 0);  // no file runs
    ASSERT_EQ(Open(".word \"a.png\", \"b.png\"\n"), 1);
    EXPECT_EQ(scene.LoadScriptResource(LayerImage, 1, StringNumber("b.png")), 1);
    EXPECT_EQ(SlotWidth(8), 3);
    // The file's two strings have the numbers 0 and 1, so 2 is the first number past the end.
    for (int missing : {2, -1, 1 << 30}) {
        EXPECT_EQ(scene.LoadScriptResource(BackgroundImage, 0, missing), 0) << missing;
    }
    EXPECT_EQ(SlotWidth(11), 0);
    // Neither the load without a running file nor the three with missing strings left a record.
    ASSERT_EQ(scene.ResourceGroups().size(), 1u);
    EXPECT_EQ(scene.ResourceGroups()[0].entries[0].name, "b.png");
}

TEST_F(SceneScriptTextsTest, TheSceneImageIsNamedByItsScriptString) {
    AVGVCPManager& scene = CurrentAVGVCPManager();
    SetScriptString(5, "a.png");
    scene.SetSceneImage(6, 0);  // no string for 6
    EXPECT_EQ(scene.GetSceneImageId(), -1);
    scene.SetSceneImage(5, 0);
    EXPECT_EQ(scene.GetSceneImageId(), 5);
    EXPECT_EQ(SlotWidth(6), 3);
    // No file of this name was written. The restore must then load a.png although id 5 is already
    // current, and it returns the result of that load.
    GetRenderList().LoadSlotTexture(6, "none.png");
    EXPECT_EQ(scene.RestoreResources(), 1);
    EXPECT_EQ(SlotWidth(6), 3);
}

TEST_F(SceneScriptTextsTest, ReturningFromACalledFileEmptiesTheCurrentSetsRecords) {
    WriteMessage("called.bin", "returnfile\n");
    ASSERT_EQ(Open("callfile \"called.bin\"\n.word 0\n"), 1);
    AVGVCPManager& scene = CurrentAVGVCPManager();
    scene.AddBacklogEntry(1, -1, 2);
    scene.AddTextChoice(3, 4);
    AVGVCPManagers()[1].AddBacklogEntry(5, -1, 6);
    NovelFileMgrInfo& files = CurrentNovelFileMgrInfo();
    // A step resets the fields of the file on top and runs commands up to a zero word. Words are
    // fetched through files rather than from one kept file, because callfile and returnfile change
    // which file is on top.
    for (int step = 0; step < 2; ++step) {
        files.Top()->ResetFields();
        for (std::uint32_t word = files.FetchWord(); word != 0; word = files.FetchWord()) {
            files.ExecCommand(word);
        }
    }
    // A depth of 1 would also be seen if the call had never happened; the emptied backlog and
    // choices show that the return ran.
    EXPECT_EQ(files.Depth(), 1);
    EXPECT_EQ(scene.BacklogCount(), 0);
    EXPECT_EQ(scene.ChoiceCount(), 0);
    // Set 1 is not the current one, so its entry has to survive the return.
    EXPECT_EQ(AVGVCPManagers()[1].BacklogCount(), 1);
}

}  // namespace
