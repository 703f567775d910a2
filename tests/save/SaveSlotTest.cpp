/*
 * Checks saving and loading through two sets of blocks, one running and one that receives loads.
 * SaveGame and SaveGameMemory write the current set, while LoadGame and LoadGameMemory fill the
 * other. SwapSlots then makes the loaded set current and tells its blocks, so a failed load never
 * disturbs the running game. Summary fields are registered first, then sized with SizeSummary, and
 * filled in by SaveGame. Further tests cover file names, the range of save numbers and the release
 * of the sets.
 */
#include <gtest/gtest.h>

#include "SaveTestSupport.h"
#include "save/SaveFileName.h"

namespace {

using save_test::Bytes;
using save_test::TestSceneBlock;
using save_test::TestStateBlock;
using save_test::U32At;

// Two installed sets of test blocks, bound as start-up binds them.
class SaveSetsTest : public save_test::SavingTest {
protected:
    // The blocks have to be installed before LoadConfig, which binds what it finds. Ten memory
    // slots make indexes 0 to 9 valid.
    SaveSetsTest() {
        for (int i = 0; i < 2; ++i) {
            InstallSavedSet(i, &state_[i], &scene_[i]);
        }
        LoadConfig();
        MemorySlotTable::Setup(10);
    }

    // Declared before the blocks because they are given its address; members are destroyed in
    // reverse order, so the log outlives them.
    std::vector<std::string> log_;
    TestStateBlock state_[2] = {TestStateBlock(&log_), TestStateBlock(&log_)};
    TestSceneBlock scene_[2] = {TestSceneBlock(&log_), TestSceneBlock(&log_)};
};

TEST_F(SaveSetsTest, BindRegistersBothBlocksAndAllocatesTheVariables) {
    for (int i = 0; i < 2; ++i) {
        SaveSlot& slot = SaveSlots()[i];
        EXPECT_EQ(slot.Index(), i);
        EXPECT_EQ(slot.FindRegistered("NovelFileMgrInfo"), &state_[i]);
        EXPECT_EQ(slot.FindRegistered("AVGVCPManager"), &scene_[i]);
        // Binding allocates the variables once, and the slot hands out the block's own array, not
        // a copy.
        EXPECT_EQ(state_[i].allocations, 1);
        EXPECT_EQ(slot.GetVariables(), state_[i].GetVariables());
        EXPECT_EQ(slot.GetVariableCount(), 4);
    }
    // Start-up makes set 0's variables the script machine's global area.
    EXPECT_EQ(log_, (std::vector<std::string>{"NovelFileMgrInfo bound"}));
    EXPECT_EQ(CurrentSlotIndex(), 0);
}

TEST_F(SaveSetsTest, SaveHoldsBothBlocksInRegistrationOrder) {
    state_[0].GetVariables()[2] = 77;
    scene_[0].text = "scene";
    ASSERT_EQ(SaveGame(5), kBlockFileDone);
    ASSERT_TRUE(folder_.HostFileExists("save_005.sav"));

    // A separate BlockFile reads the save, so the check does not depend on the slots' own loading.
    BlockFile plain;
    plain.SetKey(SharedKeyBlob());
    ASSERT_EQ(plain.LoadFile(Path("save_005.sav").c_str()), kBlockFileDone);
    ASSERT_EQ(plain.DataBlocks().size(), 2u);
    EXPECT_STREQ(plain.DataBlocks()[0]->GetName(), "NovelFileMgrInfo");
    EXPECT_STREQ(plain.DataBlocks()[1]->GetName(), "AVGVCPManager");
}

TEST_F(SaveSetsTest, LoadGameTouchesOnlyTheOtherSetUntilSwapSlots) {
    state_[0].GetVariables()[1] = 11;
    scene_[0].text = "saved scene";
    ASSERT_EQ(SaveGame(1), kBlockFileDone);
    // The running set is changed after the save, so 11 can come just from the file and 12 just
    // from the running set.
    state_[0].GetVariables()[1] = 12;
    scene_[0].text = "running scene";
    // Kept to show that a load does not move the running variables, to which the script machine
    // may still point.
    int* runningVariables = CurrentSaveSlot().GetVariables();

    ASSERT_EQ(LoadGame(1), kBlockFileDone);
    EXPECT_EQ(CurrentSlotIndex(), 0);
    EXPECT_EQ(CurrentSaveSlot().GetVariables(), runningVariables);
    EXPECT_EQ(state_[0].GetVariables()[1], 12);
    EXPECT_EQ(scene_[0].text, "running scene");
    EXPECT_EQ(state_[1].GetVariables()[1], 11);
    EXPECT_EQ(scene_[1].text, "saved scene");
    EXPECT_EQ(log_.size(), 1u);  // no block told of the load yet

    // The swap is what tells the blocks of the load, the state block before the scene block.
    SwapSlots();
    EXPECT_EQ(CurrentSlotIndex(), 1);
    EXPECT_EQ(CurrentSaveSlot().GetVariables()[1], 11);
    EXPECT_EQ(log_, (std::vector<std::string>{"NovelFileMgrInfo bound", "NovelFileMgrInfo loaded",
                                              "AVGVCPManager loaded"}));

    SwapSlots();
    EXPECT_EQ(CurrentSlotIndex(), 0);
    // One bind and two messages for each of the two swaps make 5.
    EXPECT_EQ(log_.size(), 5u);
    // Swapping back reads no file: set 0 still holds the 12 it had before the load.
    EXPECT_EQ(CurrentSaveSlot().GetVariables()[1], 12);
}

TEST_F(SaveSetsTest, FailedLoadLeavesBothSets) {
    state_[1].GetVariables()[0] = 3;
    scene_[1].text = "other set";
    // The tag is right, but the 26 bytes end inside the 40-byte header. That gives a different
    // result from the file that does not exist.
    folder_.WriteHostFile("save_002.sav", std::string("ZARIN_GAME_SAVE_ but short"));
    EXPECT_EQ(LoadGame(2), kBlockFileBadWrite);
    EXPECT_EQ(LoadGame(3), kBlockFileCannotOpen);
    EXPECT_EQ(state_[1].GetVariables()[0], 3);
    EXPECT_EQ(scene_[1].text, "other set");
    EXPECT_EQ(CurrentSlotIndex(), 0);
}

TEST_F(SaveSetsTest, SaveNumbersOutsideThreeDigitsAreRefused) {
    // File names keep just the last three digits, so an accepted 1234 would overwrite the save of
    // number 234.
    for (int number : {-1, 1000, 1234, -5}) {
        EXPECT_EQ(SaveGame(number), kBlockFileCannotOpen) << number;
        EXPECT_EQ(LoadGame(number), kBlockFileCannotOpen) << number;
    }
    EXPECT_FALSE(folder_.HostFileExists("save_234.sav"));
    // 999 and 0 are the two ends of the accepted range.
    EXPECT_EQ(SaveGame(999), kBlockFileDone);
    EXPECT_TRUE(folder_.HostFileExists("save_999.sav"));
    EXPECT_EQ(SaveGame(0), kBlockFileDone);
    EXPECT_TRUE(folder_.HostFileExists("save_000.sav"));
}

TEST_F(SaveSetsTest, MemorySavesRoundTripIntoTheOtherSet) {
    state_[0].GetVariables()[3] = 99;
    EXPECT_EQ(LoadGameMemory(4), kBlockFileCannotOpen);  // never saved
    ASSERT_EQ(SaveGameMemory(4), kBlockFileDone);
    EXPECT_EQ(MemorySlotTable::Instance().Slot(4)->storedAt, clock_.Now());
    // Clearing the running variable shows that the 99 found later came out of the memory image.
    state_[0].GetVariables()[3] = 0;
    ASSERT_EQ(LoadGameMemory(4), kBlockFileDone);
    EXPECT_EQ(state_[1].GetVariables()[3], 99);
    EXPECT_EQ(state_[0].GetVariables()[3], 0);

    // Index 10 is one past the last slot. A save that gets no buffer counts as a bad write, a load
    // without an image as a file that cannot be opened.
    EXPECT_EQ(SaveGameMemory(10), kBlockFileBadWrite);
    EXPECT_EQ(SaveGameMemory(-1), kBlockFileBadWrite);
    EXPECT_EQ(LoadGameMemory(10), kBlockFileCannotOpen);
}

// Game variable 3 and system variable 0 stand behind the lookup the scene subsystem installs.
int gameVariable3 = 0;
int systemVariable0 = 0;
// Kind 1 stands for game variables and kind 2 for system variables; other pairs give null, which
// the summary has to cope with.
int* LookupForTest(int kind, int number) {
    if (kind == 1 && number == 3) {
        return &gameVariable3;
    }
    if (kind == 2 && number == 0) {
        return &systemVariable0;
    }
    return nullptr;
}

TEST_F(SaveSetsTest, SummaryHoldsTheFieldsInOrder) {
    SetSummaryVariableLookup(LookupForTest);
    gameVariable3 = 0x01020304;
    systemVariable0 = -2;
    AddSummaryField(1, 3);
    AddSummaryField(2, 0);
    // Sizing must follow the AddSummaryField calls: two fields of 4 bytes make the blob 8 bytes
    // long.
    CurrentSaveSlot().SizeSummary();
    EXPECT_EQ(CurrentSaveSlot().File().SummarySize(), 8u);
    ASSERT_EQ(SaveGame(7), kBlockFileDone);

    BlockFile list;
    list.SetKey(SaveListKeyBlob());
    ASSERT_EQ(list.PeekFile(SaveFilePath(7).c_str()), kBlockFileDone);
    ASSERT_EQ(list.SummarySize(), 8u);
    // Values are stored lowest byte first, so 0x01020304 becomes 4, 3, 2, 1 and -2 becomes 0xFE
    // and three times 0xFF.
    EXPECT_EQ(Bytes(list.Summary(), list.Summary() + 8),
              (Bytes{4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF}));
}

TEST_F(SaveSetsTest, SummaryFillStaysInsideTheBlobAndStoresZeroForMissingVariables) {
    SetSummaryVariableLookup(LookupForTest);
    gameVariable3 = 5;
    // The missing variable still takes up its 4 bytes, which keeps the next field at offset 4.
    AddSummaryField(9, 9);  // no such variable
    AddSummaryField(1, 3);
    CurrentSaveSlot().SizeSummary();
    // This field would need bytes 8 to 11 of an 8-byte blob, so the fill must stop before it.
    AddSummaryField(1, 3);  // added after sizing: does not fit
    ASSERT_EQ(SaveGame(8), kBlockFileDone);

    BlockFile list;
    list.SetKey(SaveListKeyBlob());
    ASSERT_EQ(list.PeekFile(SaveFilePath(8).c_str()), kBlockFileDone);
    ASSERT_EQ(list.SummarySize(), 8u);
    EXPECT_EQ(Bytes(list.Summary(), list.Summary() + 8), (Bytes{0, 0, 0, 0, 5, 0, 0, 0}));
}

TEST_F(SaveSetsTest, NoSummaryFieldsGiveAnEmptySummary) {
    CurrentSaveSlot().SizeSummary();
    ASSERT_EQ(SaveGame(9), kBlockFileDone);
    const std::string image = folder_.ReadHostFile("save_009.sav");
    // The summary size sits at offset 32, behind the 16-byte tag and four 32-bit fields.
    EXPECT_EQ(U32At(Bytes(image.begin(), image.end()), 32), 0u);
}

TEST_F(SaveSetsTest, MemorySaveKeepsTheSummaryAsItStands) {
    SetSummaryVariableLookup(LookupForTest);
    AddSummaryField(1, 3);
    CurrentSaveSlot().SizeSummary();
    // The variable is set before the save, yet the stored summary stays zero: SaveGame fills the
    // blob from the variables, and SaveGameMemory does not.
    gameVariable3 = 6;
    ASSERT_EQ(SaveGameMemory(0), kBlockFileDone);
    ASSERT_EQ(LoadGameMemory(0), kBlockFileDone);
    const BlockFile& other = OtherSaveSlot().File();
    ASSERT_EQ(other.SummarySize(), 4u);
    EXPECT_EQ(Bytes(other.Summary(), other.Summary() + 4), Bytes(4, 0));
}

TEST_F(SaveSetsTest, ReleaseConfigForgetsTheSetsBlocksAndFields) {
    AddSummaryField(1, 3);
    ReleaseConfig();
    EXPECT_TRUE(SummaryFields().empty());
    // The slots must forget the blocks, which belong to the fixture and die with it.
    for (SaveSlot& slot : SaveSlots()) {
        EXPECT_EQ(slot.FindRegistered("NovelFileMgrInfo"), nullptr);
    }
}

TEST(SaveFileNameTest, ThreeDigitsOfTheNumber) {
    struct Case {
        int number;
        const char* name;
    };
    for (const Case& c :
         {Case{0, "save_000.sav"}, Case{7, "save_007.sav"}, Case{42, "save_042.sav"},
          Case{999, "save_999.sav"}, Case{1234, "save_234.sav"}, Case{-5, "save_-005.sav"}}) {
        // The name function refuses nothing: 1234 keeps its last three digits and -5 becomes a
        // sign before three digits. Keeping to 0 to 999 is left to SaveGame and LoadGame.
        EXPECT_EQ(SaveFileName(c.number), c.name) << c.number;
        EXPECT_EQ(SaveFilePath(c.number), std::string(platform::kProgramFolder) + c.name);
    }
}

TEST(SaveSetsWithoutBlocksTest, BindWithNothingInstalledRegistersNothing) {
    // This test has no fixture, so it clears the sets itself to be sure nothing is installed.
    ResetSaveSlots();
    // Without a state block there are no variables, so callers must expect a null pointer with a
    // count of 0.
    SaveSlots()[1].Bind(1);
    EXPECT_EQ(SaveSlots()[1].FindRegistered("NovelFileMgrInfo"), nullptr);
    EXPECT_EQ(SaveSlots()[1].GetVariables(), nullptr);
    EXPECT_EQ(SaveSlots()[1].GetVariableCount(), 0);
}

}  // namespace
