// A scene script saves the running game, changes it, loads it back and resumes it: the game
// variables and the message script's file stack come back as they were saved.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "save/SaveFileName.h"
#include "scene/AVGVCPManager.h"
#include "scene/SceneFixture.h"
#include "scene/ScriptTask.h"
#include "scene/SystemTask.h"

namespace {

using scene_test::SceneFixture;

// Where a failed save or load jumps: r9 := 1, then idle.
const std::string kFailed = R"(
    failed:
    mov r9, 1
    result 5
    .word 0
)";

class SaveRoundTripTest : public SceneFixture {
protected:
    // The message script's stack: "a.bin" has called "b.bin", which stopped with a pushed value.
    void BuildFileStack() {
        WriteMessage("a.bin", "callfile \"b.bin\"\nmov r3, 33\n.word 0\n");
        WriteMessage("b.bin", ".data 4\nmov data[12], 0xCAFE\npush 44\nresult 2\n.word 0\n");
        NovelFileMgrInfo& info = CurrentNovelFileMgrInfo();
        info.PushFile()->Open("a.bin");
        for (std::uint32_t word = info.FetchWord(); word != 0; word = info.FetchWord()) {
            info.ExecCommand(word);
        }
        ASSERT_EQ(info.Depth(), 2);
    }

    ScriptTask& StartUnderSystem(const std::string& source) {
        auto* system = new SystemTask(nullptr);
        system->AttachAsRootFirst();
        WriteScene("t.bin", source);
        auto* task = new ScriptTask(system);
        task->Attach();
        task->LoadScript("t.bin");
        task->EnableMessageWindow();
        return *task;
    }
};

TEST_F(SaveRoundTripTest, AScriptLoadsBackItsVariablesAndFileStackFromAMemorySlotAndAFile) {
    struct Case {
        const char* save;
        const char* load;
    };
    const Case cases[] = {{"savememory", "loadmemory"}, {"savefile", "loadfile"}};
    for (const Case& c : cases) {
        BindSavedSets();
        BuildFileStack();
        ScriptTask& task = StartUnderSystem(std::string(R"(
            mov global[0], 3          ; memory slot or save number
            mov global[100], 1234
            )") + c.save + R"( 0, failed
            mov global[100], 1
            )" + c.load + R"( 0, failed
            result 8
            .word 0
        )" + kFailed);
        Frames(5);
        SCOPED_TRACE(c.save);
        EXPECT_EQ(task.Machine().GetRegisterMain(9), 0u);
        ASSERT_EQ(CurrentSlotIndex(), 1);
        EXPECT_EQ(*VarPtr(kVariableGame, 100), 1234);
        EXPECT_EQ(VCPGetGlobalArea()[100], 1234);

        NovelFileMgrInfo& loaded = CurrentNovelFileMgrInfo();
        NovelFileMgrInfo& saved = NovelFileMgrInfoOfSet(0);
        ASSERT_EQ(loaded.Depth(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(loaded.FileAt(i)->Name(), saved.FileAt(i)->Name());
            EXPECT_EQ(std::memcmp(&loaded.FileAt(i)->GetVCP().Main(),
                                  &saved.FileAt(i)->GetVCP().Main(), sizeof(VCPContext)),
                      0);
        }
        EXPECT_EQ(loaded.Top()->GetVCP().DataArea()[3], 0xCAFEu);
        EXPECT_EQ(loaded.Top()->Pop(), 44u);
        // The bottom file goes on behind its call.
        loaded.ExecCommand(kNovelReturnFile);
        for (std::uint32_t word = loaded.FetchWord(); word != 0; word = loaded.FetchWord()) {
            loaded.ExecCommand(word);
        }
        EXPECT_EQ(loaded.Top()->GetVCP().GetRegisterMain(3), 33u);
        scene_test::ResetSceneState();
    }
}

TEST_F(SaveRoundTripTest, SaveAndLoadCommandsJumpWhenTheyFail) {
    BindSavedSets();
    struct Case {
        const char* command;
        int number;
    };
    const Case cases[] = {
        {"savememory", 10}, {"savememory", -1}, {"loadmemory", 4},  // empty slot
        {"savefile", 1000}, {"loadfile", 5},                        // no such file
        {"savememory", 0},  // an unbound variable number below
    };
    for (const Case& c : cases) {
        const bool unbound = std::string(c.command) == "savememory" && c.number == 0;
        ScriptTask& task =
            StartUnderSystem("mov global[0], " + std::to_string(c.number) + "\n" + c.command +
                             (unbound ? " 600" : " 0") + ", failed\nresult 5\n.word 0\n" + kFailed);
        Frame();
        EXPECT_EQ(task.Machine().GetRegisterMain(9), 1u) << c.command << " " << c.number;
        DeleteAllTasks();
    }
}

// A loaded game saved again, from a file and from a memory slot, writes the image it was loaded
// from: nothing of either half is lost or changed by the load and the swap.
TEST_F(SaveRoundTripTest, ALoadedGameSavesTheImageItWasLoadedFrom) {
    InstallSavedSets(512);
    LoadConfig();
    MemorySlotTable::Setup(10);
    BuildFileStack();
    *VarPtr(kVariableGame, 7) = 77;
    CurrentAVGVCPManager().AddBacklogEntry(1, 2, 3);
    CurrentAVGVCPManager().AddTextChoice(5, 6);
    CurrentAVGVCPManager().RecordResource(MapAttributeFile, 0, "none.map");
    AddSummaryField(kVariableGame, 7);
    CurrentSaveSlot().SizeSummary();
    auto file = [&](int number) { return engine_.Folder().ReadHostFile(SaveFileName(number)); };

    ASSERT_EQ(SaveGame(1), kBlockFileDone);
    ASSERT_EQ(LoadGame(1), kBlockFileDone);
    SwapSlots();
    ASSERT_EQ(SaveGame(2), kBlockFileDone);
    EXPECT_EQ(file(2), file(1));

    ASSERT_EQ(SaveGameMemory(0), kBlockFileDone);
    ASSERT_EQ(LoadGameMemory(0), kBlockFileDone);
    SwapSlots();
    ASSERT_EQ(CurrentSlotIndex(), 0);
    ASSERT_EQ(SaveGame(3), kBlockFileDone);
    EXPECT_EQ(file(3), file(1));
    EXPECT_EQ(VCPGetGlobalArea()[7], 77);
    ResetSceneStates();
}

}  // namespace
