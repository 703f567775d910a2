/*
 * Checks the bytes in which a scene state is saved and the way back from them. States are filled
 * through their public calls, written out with DataOf and wrapped again with BlockOf, so that
 * equality of whole states becomes equality of bytes. The first tests fix the layout and the
 * refusal of malformed data on the two managers directly. The later ones go through SaveGame,
 * LoadGame and SwapSlots, where the scene is one of two blocks that must both be present and
 * valid.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SceneStateFixtures.h"
#include "app/ByteReader.h"
#include "save/SaveTestSupport.h"

namespace {

using scene_test::BlockOf;
using scene_test::Bytes;
using scene_test::DataOf;

class SceneStateBlockTest : public scene_test::SceneStateTest {};

// Every part of the state holds values of its own.
void Fill(AVGVCPManager& scene) {
    scene.RecordResource(BackgroundImage, 1, "bg\\first.png");
    scene.RecordResource(Bgm, 0, "music.ogg");
    // Background slot 0 comes after slot 1 and after the music, yet joins the first group as its
    // second entry, so there are two groups and not three. Its empty name covers a length of 0.
    scene.RecordResource(BackgroundImage, 0, "");
    scene.AddBacklogEntry(4, -1, 5);
    scene.AddBacklogEntry(6, 12, 7);
    for (int i = 0; i < AVGVCPManager::kLayerCount; ++i) {
        scene.ShowLayer(i);
        scene.SetLayerPos(i, 100 * i, -i);
        scene.SetLayerFade(i, 200, -3 * i);
        scene.SetLayerDepth(i, 0x50 + i);
    }
    auto* bytes = reinterpret_cast<std::uint8_t*>(&scene.Scene());
    // Neighbouring bytes differ, 3, 10, 17 and so on, wrapping from 255 at index 36 to 6 at index
    // 37, so a field that is moved or left out shows up. This also overwrites the scene image id.
    for (std::size_t i = 0; i < sizeof(SceneBlock); ++i) {
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    scene.AddTextChoice(9, 0x40);
    scene.AddImageChoice(0x80, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
}

TEST_F(SceneStateBlockTest, AFreshStateIs556BytesOfZerosButTheSceneImageId) {
    const Bytes data = DataOf(scene());
    ASSERT_EQ(scene().GetDataSize(), 556u);
    ASSERT_EQ(data.size(), 556u);
    // The 556 bytes are three counts of 4 bytes and 544 bytes of layers and scene. The word at 508
    // is the scene image id, where -1 means none.
    for (std::size_t offset = 0; offset < data.size(); offset += 4) {
        ByteReader in(data.data() + offset, 4);
        EXPECT_EQ(in.I32(), offset == 508 ? -1 : 0) << offset;
    }
}

TEST_F(SceneStateBlockTest, TheDataLaysOutGroupsBacklogLayersSceneAndChoicesInOrder) {
    scene().RecordResource(LayerImage, 2, "ab");
    scene().AddBacklogEntry(1, 2, 3);
    scene().AddTextChoice(7, 8);
    const Bytes data = DataOf(scene());
    // Three counts, then kind and entry count, slot and name length, the two letters, one backlog
    // entry, the fixed part and one choice: 634 bytes.
    ASSERT_EQ(data.size(), 12u + 8 + 8 + 2 + 12 + 544 + 48);
    ASSERT_EQ(scene().GetDataSize(), data.size());
    ByteReader in(data.data(), data.size());
    EXPECT_EQ(in.U32(), 1u);  // G
    EXPECT_EQ(in.U32(), 1u);  // N
    EXPECT_EQ(in.U32(), 1u);  // M
    EXPECT_EQ(in.I32(), LayerImage);
    EXPECT_EQ(in.U32(), 1u);  // E
    EXPECT_EQ(in.I32(), 2);   // slot
    EXPECT_EQ(in.U32(), 2u);  // L
    // The name has neither a terminator nor padding, so the backlog entry starts at offset 30,
    // right after the letters.
    EXPECT_EQ(in.U8(), 'a');
    EXPECT_EQ(in.U8(), 'b');
    EXPECT_EQ(in.I32(), 1);
    EXPECT_EQ(in.I32(), 2);
    EXPECT_EQ(in.I32(), 3);
    in.Skip(544);
    EXPECT_EQ(in.I32(), 0);  // choice type
    EXPECT_EQ(in.I32(), 8);  // label
    EXPECT_EQ(in.I32(), 7);  // text
    // A choice takes 48 bytes whatever its type; three words of it have been read.
    EXPECT_EQ(in.Remaining(), 36u);
}

TEST_F(SceneStateBlockTest, CopyFromRebuildsAByteEqualState) {
    Fill(scene());
    const Bytes data = DataOf(scene());
    AVGVCPManager& copy = AVGVCPManagers()[1];
    // The target has contents of its own, so that a copy which merged instead of replacing would
    // show a third group and a further backlog entry.
    copy.RecordResource(MapAttributeFile, 0, "old.atb");
    copy.AddBacklogEntry(1, 1, 1);
    DataBlock block = BlockOf(data);
    ASSERT_TRUE(copy.CanCopyFrom(block));
    copy.CopyFrom(block);
    EXPECT_EQ(DataOf(copy), data);
    EXPECT_EQ(copy.ResourceGroups().size(), 2u);
    EXPECT_EQ(copy.ResourceGroups()[0].entries[1].name, "");
    EXPECT_EQ(std::memcmp(&copy.Scene(), &scene().Scene(), sizeof(SceneBlock)), 0);
}

// A block whose counts or lengths disagree with its size is refused whole, and CopyFrom of it
// changes nothing.
TEST_F(SceneStateBlockTest, MalformedDataIsRefusedWhole) {
    scene().RecordResource(LayerImage, 0, "layer.png");
    scene().AddBacklogEntry(1, 2, 3);
    scene().AddTextChoice(4, 5);
    const Bytes good = DataOf(scene());
    // Offsets of the good data: G 0, N 4, M 8, kind 12, E 16, slot 20, L 24, name 28..37.
    auto with = [&good](std::size_t offset, std::uint32_t value) {
        Bytes bytes = good;
        save_test::PutU32(bytes, offset, value);
        return bytes;
    };
    struct Case {
        const char* what;
        Bytes data;
    };
    // The counts and lengths must add up to exactly the size of the data, so one byte more is as
    // wrong as one less. The huge values aim at sums that wrap: 0x80000000 backlog entries of 12
    // bytes are 0x600000000 bytes, whose low 32 bits are 0.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"counts cut short", Bytes(good.begin(), good.begin() + 11)},
        {"last byte missing", Bytes(good.begin(), good.end() - 1)},
        {"a byte too many",
         [&] {
             Bytes b = good;
             b.push_back(0);
             return b;
         }()},
        {"one group more", with(0, 2)},
        {"huge group count", with(0, 0xFFFFFFFF)},
        {"huge entry count", with(16, 0xFFFFFFFF)},
        {"name too long", with(24, 10)},
        {"huge name length", with(24, 0xFFFFFFFF)},
        {"one backlog entry more", with(4, 2)},
        {"huge backlog count", with(4, 0x80000000)},
        {"one choice more", with(8, 2)},
        {"huge choice count", with(8, 0xFFFFFFFF)},
    };
    AVGVCPManager& target = AVGVCPManagers()[1];
    target.RecordResource(Bgm, 0, "kept.ogg");
    target.AddBacklogEntry(9, 9, 9);
    // The target holds records of its own, so a refusal that had already cleared or partly filled
    // it would be seen.
    const Bytes before = DataOf(target);
    for (const Case& c : cases) {
        DataBlock block = BlockOf(c.data);
        EXPECT_FALSE(target.CanCopyFrom(block)) << c.what;
        target.CopyFrom(block);
        EXPECT_EQ(DataOf(target), before) << c.what;
    }
    // The same target accepts the unchanged data, so the refusals above come from the changes
    // alone.
    DataBlock block = BlockOf(good);
    EXPECT_TRUE(target.CanCopyFrom(block));
}

// Both sets as start-up binds them, the message-script half being a stand-in.
class SceneStateSaveTest : public scene_test::SceneStateTest {
protected:
    SceneStateSaveTest() {
        // The base fixture has already reset the scene states and installed the recording
        // services. InstallSavedSet gets only the message-script half, and InstallSceneStates
        // follows it with the scene half.
        save_test::ResetSavingState();
        for (int i = 0; i < 2; ++i) {
            InstallSavedSet(i, &state_[i], nullptr);
        }
        InstallSceneStates();
        LoadConfig();
        MemorySlotTable::Setup(10);
    }
    // This body runs before state_ is destroyed, so the saving state is reset while the blocks
    // bound to it still exist.
    ~SceneStateSaveTest() override { save_test::ResetSavingState(); }

    // An image of set 0's blocks in which the scene block's data is replaced, or left out when
    // scene is null.
    void WriteSave(const char* name, const Bytes* scene) {
        BlockFile file;
        file.SetKey(SharedKeyBlob());
        save_test::AddBlock(file, "NovelFileMgrInfo", std::string(16, '\0'));
        if (scene != nullptr) {
            save_test::AddBlock(
                file, "AVGVCPManager",
                std::string_view(reinterpret_cast<const char*>(scene->data()), scene->size()));
        }
        ASSERT_EQ(file.SaveFile(test_support::TempProgramFolder::EnginePath(name).c_str()),
                  kBlockFileDone);
    }

    save_test::TestStateBlock state_[2];
};

TEST_F(SceneStateSaveTest, ASavedSceneComesBackAndReloadsItsResourcesWhenTheSetsSwap) {
    Fill(CurrentAVGVCPManager());
    // The id is whatever Fill's byte pattern left there; without a text for it the scene image
    // would not load after the swap.
    services_.scriptStrings[CurrentAVGVCPManager().GetSceneImageId()] = "scene.png";
    const Bytes saved = DataOf(CurrentAVGVCPManager());
    ASSERT_EQ(SaveGame(3), kBlockFileDone);
    // Set 0 is emptied, so the contents checked below can come only from the save.
    CurrentAVGVCPManager().ClearAll();

    ASSERT_EQ(LoadGame(3), kBlockFileDone);
    // Loading fills the set that is not current; the running scene changes only with the swap.
    EXPECT_EQ(DataOf(AVGVCPManagers()[1]), saved);
    EXPECT_TRUE(services_.calls.empty());  // nothing reloads before the swap

    SwapSlots();
    EXPECT_EQ(&CurrentAVGVCPManager(), &AVGVCPManagers()[1]);
    EXPECT_EQ(services_.calls, (std::vector<std::string>{"texture 12 bg\\first.png", "texture 11 ",
                                                         "bgm music.ogg", "texture 6 scene.png"}));
}

TEST_F(SceneStateSaveTest, ASaveLackingEitherHalfOrWithABadSceneIsRefusedWhole) {
    // Both halves of set 1 get a mark, so that a load which changed just one of them before
    // refusing would be noticed.
    AVGVCPManagers()[1].AddBacklogEntry(1, 2, 3);
    state_[1].GetVariables()[0] = 42;
    const Bytes otherScene = DataOf(AVGVCPManagers()[1]);
    const Bytes good = DataOf(AVGVCPManager());
    // One byte short: 555 of the 556 bytes of a fresh state.
    const Bytes bad(good.begin(), good.end() - 1);

    WriteSave("save_001.sav", nullptr);
    WriteSave("save_002.sav", &bad);
    EXPECT_EQ(LoadGame(1), kBlockFileBadPayload);
    EXPECT_EQ(LoadGame(2), kBlockFileBadPayload);
    // The scene half alone.
    BlockFile sceneOnly;
    sceneOnly.SetKey(SharedKeyBlob());
    save_test::AddBlock(sceneOnly, "AVGVCPManager",
                        std::string_view(reinterpret_cast<const char*>(good.data()), good.size()));
    ASSERT_EQ(
        sceneOnly.SaveFile(test_support::TempProgramFolder::EnginePath("save_004.sav").c_str()),
        kBlockFileDone);
    EXPECT_EQ(LoadGame(4), kBlockFileBadPayload);

    // The message-script block of saves 1 and 2 was there to be copied, yet its variable is
    // unchanged: a refusal of the scene holds back the other half too.
    EXPECT_EQ(DataOf(AVGVCPManagers()[1]), otherScene);
    EXPECT_EQ(state_[1].GetVariables()[0], 42);

    // With both halves present the same scene data loads, and its empty backlog replaces the mark.
    WriteSave("save_005.sav", &good);
    EXPECT_EQ(LoadGame(5), kBlockFileDone);
    EXPECT_EQ(AVGVCPManagers()[1].BacklogCount(), 0);
}

}  // namespace
