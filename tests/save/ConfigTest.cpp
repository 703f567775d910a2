/*
 * Checks the settings kept in "cfg.cfg": integers looked up by name, the packed read and CG flag
 * arrays, and what of both survives a save, a release and a new load. The tests drive the global
 * config functions and then compare either the live block file or a fresh read of the disk.
 * LoadConfig has to run before values or flags are used, because it gives the config file its key.
 * Stored blocks win over defaults and requested sizes, which the tests prove by asking again with
 * different ones. The last test compares font face names byte by byte.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ImageWriter.h"
#include "SaveTestSupport.h"
#include "save/FontFaceName.h"

namespace {

using namespace std::string_view_literals;
using save_test::BlockContent;
using save_test::Bytes;
using save_test::ContentOf;

class ConfigTest : public save_test::SavingTest {
protected:
    // What "cfg.cfg" holds now, read by a block file of its own.
    std::vector<BlockContent> StoredConfig() {
        // A second BlockFile sees just what reached the disk, so a change that stayed in memory
        // fails the comparison. The load is checked with EXPECT because gtest's ASSERT macros
        // cannot be used in a function that returns a value.
        BlockFile stored;
        stored.SetKey(SharedKeyBlob());
        EXPECT_EQ(stored.LoadFile(Path("cfg.cfg").c_str()), kBlockFileDone);
        return ContentOf(stored);
    }

    // The game's lifetime around the settings: start-up, then exit.
    void Restart() {
        // Saving has to come before the release, since the reload finds nothing but what was
        // written.
        SaveConfig("cfg.cfg");
        ReleaseConfig();
        LoadConfig();
    }
};

TEST_F(ConfigTest, FirstRunWithoutConfigWritesOneThatLoadsAgain) {
    LoadConfig();
    EXPECT_TRUE(ConfigFile().DataBlocks().empty());
    int* speed = ConfigValue("MsgSpeed", 0);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(*speed, 0);
    *ConfigValue("BGMVolume", 0) = 80;

    Restart();
    EXPECT_EQ(*ConfigValue("BGMVolume", 0), 80);
    // The default 3 differs from the stored 0, so reading 0 proves the entry came from the file
    // and was not made anew.
    EXPECT_EQ(*ConfigValue("MsgSpeed", 3), 0);
    // Still two blocks: the lookups after the restart found the stored entries and added none.
    EXPECT_EQ(ConfigFile().DataBlocks().size(), 2u);
}

TEST_F(ConfigTest, FirstDefaultWinsAndPointersStayPut) {
    LoadConfig();
    int* first = ConfigValue("Custom", 5);
    EXPECT_EQ(*first, 5);
    // Fifty more entries make the block list grow. The pointer from the first lookup must survive
    // that, so a caller may hold on to it.
    for (int i = 0; i < 50; ++i) {
        ConfigValue(("Other" + std::to_string(i)).c_str(), i);
    }
    SetReadFlag(0, 1);  // a flag change saves the file
    int* again = ConfigValue("Custom", 0);
    EXPECT_EQ(again, first);
    EXPECT_EQ(*again, 5);
    EXPECT_EQ(ConfigValue(nullptr, 0), nullptr);
}

// A longer block is a value in its first four bytes; a shorter one cannot hold one and is
// made anew with the default.
TEST_F(ConfigTest, StoredValueLongerThanFourBytesKeepsItsFirstFour) {
    // The same little-endian 7 is stored in two, five and four bytes.
    ByteWriter payload;
    save_test::PutBlock(payload, "Short", "\x07\x00"sv);
    save_test::PutBlock(payload, "Long", "\x07\x00\x00\x00\x00"sv);
    save_test::PutBlock(payload, "Good", "\x07\x00\x00\x00"sv);
    // The block count is not derived from the payload, so the 3 has to match the PutBlock calls
    // above.
    folder_.WriteHostFile("cfg.cfg", save_test::WriteImage({payload.Bytes(), 3}));
    LoadConfig();
    EXPECT_EQ(*ConfigValue("Short", 1), 1);
    EXPECT_EQ(*ConfigValue("Long", 2), 7);
    EXPECT_EQ(*ConfigValue("Good", 3), 7);
    // "Short" was replaced by a four-byte block, while reading "Long" did not trim its fifth byte.
    EXPECT_EQ(ConfigFile().FindBlock("Short")->GetDataSize(), 4u);
    EXPECT_EQ(ConfigFile().FindBlock("Long")->GetDataSize(), 5u);
}

TEST_F(ConfigTest, ForeignConfigIsIgnoredAndOverwrittenAtExit) {
    BlockFile foreign;
    foreign.SetKey(MakeKeyBlob("another-key!"));
    save_test::AddBlock(foreign, "BGMVolume", "\x09\0\0\0"sv);
    ASSERT_EQ(foreign.SaveFile(Path("cfg.cfg").c_str()), kBlockFileDone);
    EXPECT_EQ(LoadConfigFile("cfg.cfg"), kBlockFileNoKey);  // before LoadConfig keys it

    LoadConfig();
    // The config now has a key, so the same file fails for another reason: its key differs.
    EXPECT_EQ(LoadConfigFile("cfg.cfg"), kBlockFileOtherKey);
    // Getting the default 1 and not the stored 9 shows that no block of the foreign file was taken
    // over.
    EXPECT_EQ(*ConfigValue("BGMVolume", 1), 1);
    SaveConfig("cfg.cfg");
    EXPECT_EQ(StoredConfig(), (std::vector<BlockContent>{{"BGMVolume", Bytes{1, 0, 0, 0}}}));
}

TEST_F(ConfigTest, FlagArraySizesRoundUpAndClampNegativeCounts) {
    struct Case {
        int count;
        int bytes;
    };
    // Eight flags share a byte, rounded up: 9 flags need 2 bytes. INT_MAX flags need 268435456
    // bytes, a case where adding 7 to the int before dividing would overflow.
    for (const Case& c :
         {Case{0, 0}, Case{1, 1}, Case{8, 1}, Case{9, 2}, Case{-3, 0}, Case{INT_MAX, 268435456}}) {
        SetFlagArraySizes(c.count, c.count);
        EXPECT_EQ(ReadFlagBytes(), c.bytes) << c.count;
        EXPECT_EQ(CgFlagBytes(), c.bytes) << c.count;
        EXPECT_EQ(ReadFlagCount(), c.count > 0 ? c.count : 0);
    }
    SetFlagArraySizes(9, 0);
    EXPECT_EQ(ReadFlagBytes(), 2);
    EXPECT_EQ(CgFlagBytes(), 0);
}

TEST_F(ConfigTest, ReadFlagBitsAndEveryChangeRewritesTheConfig) {
    LoadConfig();
    SetFlagArraySizes(9, 16);
    // Flag 9 is bit 9 % 8 = 1 of byte 9 / 8 = 1, so byte 1 becomes 1 << 1 = 0x02.
    SetReadFlag(9, 1);
    ASSERT_EQ(ConfigFile().FindBlock("ReadedFlags")->GetDataSize(), 2u);
    EXPECT_EQ(GetReadFlags()[1], 0x02);
    EXPECT_EQ(IsRead(9), 1);
    EXPECT_EQ(IsRead(8), 0);
    // The CG array has a size but was not touched yet, so the file holds no block for it.
    EXPECT_EQ(StoredConfig(), (std::vector<BlockContent>{{"ReadedFlags", Bytes{0, 2}}}));

    // Unchanged bits still write the file.
    folder_.Files().Remove(Path("cfg.cfg"));
    SetReadFlag(9, 1);
    EXPECT_TRUE(folder_.HostFileExists("cfg.cfg"));

    SetReadFlag(9, 2);  // anything but 1 clears
    EXPECT_EQ(IsRead(9), 0);
    // Flag 15 is the top bit of byte 1 (0x80) and flag 0 the lowest bit of byte 0 (0x01).
    SetCgShown(15, 1);
    SetCgShown(0, 1);
    EXPECT_EQ(IsCgShown(15), 1);
    EXPECT_EQ(IsCgShown(0), 1);
    EXPECT_EQ(IsCgShown(1), 0);
    EXPECT_EQ(StoredConfig(), (std::vector<BlockContent>{{"ReadedFlags", Bytes{0, 0}},
                                                         {"CGShowFlags", Bytes{0x01, 0x80}}}));
}

TEST_F(ConfigTest, FlagIndexesOutsideTheRealArrayReadZeroAndWriteNothing) {
    LoadConfig();
    SetFlagArraySizes(16, 0);
    // With 16 flags the valid indexes are 0 to 15, so -1 and 16 are the nearest misses.
    for (int index : {-1, 16, 17, 1000, INT_MIN, INT_MAX}) {
        SetReadFlag(index, 1);
        EXPECT_EQ(IsRead(index), 0) << index;
    }
    // A refused index must not save, unlike an accepted one, which writes the file even when the
    // bit stays the same.
    EXPECT_FALSE(folder_.HostFileExists("cfg.cfg"));
    EXPECT_EQ(GetReadFlags()[0], 0);
    EXPECT_EQ(GetReadFlags()[1], 0);

    // The CG array has no bytes: nothing to read or write.
    SetCgShown(0, 1);
    EXPECT_EQ(IsCgShown(0), 0);
    EXPECT_EQ(GetCgFlags(), nullptr);
}

TEST_F(ConfigTest, StoredFlagArrayKeepsItsSize) {
    LoadConfig();
    SetFlagArraySizes(32, 0);
    SetReadFlag(31, 1);
    Restart();
    // 100 flags ask for 13 bytes, but the stored block has 4, and its size is what limits the
    // indexes.
    SetFlagArraySizes(100, 0);
    EXPECT_EQ(ReadFlagBytes(), 13);
    EXPECT_EQ(ConfigFile().FindBlock("ReadedFlags")->GetDataSize(), 4u);
    EXPECT_EQ(IsRead(31), 1);
    // Flag 40 lies in byte 5: inside the 13 requested bytes, outside the 4 stored ones.
    SetReadFlag(40, 1);  // beyond the stored array
    EXPECT_EQ(IsRead(40), 0);
    EXPECT_EQ(ConfigFile().FindBlock("ReadedFlags")->GetDataSize(), 4u);
}

TEST_F(ConfigTest, InterruptedFlagWriteKeepsTheFlagsOnDisk) {
    LoadConfig();
    SetFlagArraySizes(64, 0);
    SetReadFlag(3, 1);
    folder_.Files().FailAtomicWrites(1, 20);
    SetReadFlag(4, 1);
    // No failure left pending proves that the second flag change did try to write and was
    // interrupted.
    EXPECT_EQ(folder_.Files().PendingWriteFailures(), 0);
    // 0x08 is flag 3 alone; with flag 4 the byte would be 0x18.
    EXPECT_EQ(StoredConfig(),
              (std::vector<BlockContent>{{"ReadedFlags", Bytes{0x08, 0, 0, 0, 0, 0, 0, 0}}}));
}

TEST(FontFaceNameTest, TwoStylesInShiftJis) {
    const std::string gothic = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";
    const std::string mincho = "\x82\x6C\x82\x72\x20\x96\xBE\x92\xA9";
    // The null checks must stop the test here, as comparing a null char pointer with a std::string
    // is undefined.
    ASSERT_NE(FontFaceName(0), nullptr);
    ASSERT_NE(FontFaceName(1), nullptr);
    EXPECT_EQ(FontFaceName(0), gothic);
    EXPECT_EQ(FontFaceName(1), mincho);
    EXPECT_EQ(FontFaceName(2), nullptr);
    EXPECT_EQ(FontFaceName(-1), nullptr);
}

}  // namespace
