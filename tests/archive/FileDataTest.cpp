/*
 * Checks how one file is fetched by name: from the opened archives if an entry has exactly that
 * name, otherwise from the program folder. A test puts files into a temporary folder, opens the
 * archives where it needs them, and then loads or streams through a FileData. Loading yields the
 * whole content or null, while streaming reaches plain files only. The object owns its data and
 * its stream, and the tests follow that ownership through reload, close, destruction and release.
 */
#include "archive/FileData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "archive/ArchiveFixtures.h"
#include "archive/ArchiveKey.h"
#include "archive/Archives.h"
#include "packer/ArchiveBuilder.h"
#include "support/TempProgramFolder.h"

namespace {

using archive_test::Bytes;
using archive_test::PatchU32;
using archive_test::ReadU32;
using archive_test::RecordOffset;
using archive_test::ToBytes;

std::string Text(const FileData& file) {
    const auto bytes = file.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

class FileDataTest : public ::testing::Test {
protected:
    // The archive list belongs to the process, so entries left here would be open to the next
    // test's lookups.
    void TearDown() override { ClearArchives(); }

    // Call it after the archives are written, since their records are read at this point. A failed
    // ASSERT leaves only this helper, and the test body goes on.
    void OpenAll() { ASSERT_EQ(InitArchives(kArchiveKeyBlob), 0); }

    test_support::TempProgramFolder folder;
};

TEST_F(FileDataTest, NamesResolveToTheFirstArchiveInNameOrderThenToTheFolder) {
    // b.adf is written first: the listing order, not the creation order, decides.
    folder.WriteHostFile("b.adf", packer::BuildArchive({{"both.txt", ToBytes("from b")},
                                                        {"only_b.txt", ToBytes("b only")}}));
    folder.WriteHostFile("a.adf", packer::BuildArchive({{"both.txt", ToBytes("from a")},
                                                        {"Case.txt", ToBytes("archived")}}));
    folder.WriteHostFile("both.txt", "from the folder");
    folder.WriteHostFile("plain.txt", "plain file");
    folder.WriteHostFile("case.txt", "folder case");
    OpenAll();

    struct Case {
        const char* name;
        const char* expected;  // null: nothing loads
    };
    const Case cases[] = {
        {"both.txt", "from a"},
        {"only_b.txt", "b only"},
        {"plain.txt", "plain file"},
        {"Case.txt", "archived"},
        // Names differ by case in the archives; the folder's own lookup ignores case.
        {"case.txt", "folder case"},
        {"CASE.TXT", "folder case"},
        {"ONLY_B.txt", nullptr},
        {"missing.txt", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so data from an earlier load cannot pass for a result.
        FileData file;
        const std::uint8_t* data = file.Load(c.name);
        if (c.expected == nullptr) {
            EXPECT_EQ(data, nullptr);
            continue;
        }
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data, file.GetData());
        EXPECT_EQ(Text(file), c.expected);
    }
}

TEST_F(FileDataTest, RawAndCompressedEntriesLoadWhole) {
    Bytes compressible;
    for (int i = 0; i < 5000; ++i) {
        // The phrase is 11 characters long and repeats through all 5000 bytes, so the packer
        // stores this entry compressed.
        compressible.push_back(static_cast<std::uint8_t>("scene text "[i % 11]));
    }
    const Bytes small = ToBytes("tiny");
    folder.WriteHostFile("a.adf",
                         packer::BuildArchive({{"big.txt", compressible}, {"small.txt", small}}));
    OpenAll();
    ASSERT_EQ(ArchiveEntries().size(), 2u);
    EXPECT_EQ(ArchiveEntries()[0].unpackedSize, compressible.size());
    // An unpacked size of 0 marks an entry stored raw; four bytes are too few to compress.
    EXPECT_EQ(ArchiveEntries()[1].unpackedSize, 0u);

    FileData file;
    ASSERT_NE(file.Load("big.txt"), nullptr);
    EXPECT_EQ(file.GetSize(), compressible.size());
    EXPECT_TRUE(Bytes(file.Bytes().begin(), file.Bytes().end()) == compressible);
    // Loading again replaces the data.
    ASSERT_NE(file.Load("small.txt"), nullptr);
    EXPECT_EQ(Text(file), "tiny");
}

TEST_F(FileDataTest, EmptyEntriesAreMissingButEmptyPlainFilesLoad) {
    folder.WriteHostFile("a.adf", packer::BuildArchive({{"empty.bin", {}}}));
    folder.WriteHostFile("empty.bin", "");
    folder.WriteHostFile("nothing.bin", "");
    OpenAll();
    FileData file;
    // The archive entry ends the search although the folder has a file of the same name. An empty
    // plain file gives a pointer that is not null, so success shows in the pointer and not in the
    // size.
    EXPECT_EQ(file.Load("empty.bin"), nullptr);
    EXPECT_NE(file.Load("nothing.bin"), nullptr);
    EXPECT_EQ(file.GetSize(), 0u);
}

TEST_F(FileDataTest, EntriesThatCannotBeReadOrDecodedLoadAsNull) {
    Bytes text(3000);
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<std::uint8_t>(i % 251);
    }
    Bytes image = packer::BuildArchive({{"raw.bin", ToBytes("0123456789")}, {"packed.bin", text}});
    // The packed entry claims 100 bytes more than its stream holds (still a plausible size).
    const std::size_t packed = RecordOffset(image, 1);
    // Offset 8 in a record is the unpacked size. Start-up accepts the changed record; the fault
    // only shows when the stream runs out during decoding.
    PatchU32(image, packed + 8, ReadU32(image, packed + 8) + 100);
    folder.WriteHostFile("a.adf", image);
    OpenAll();

    FileData file;
    EXPECT_EQ(file.Load("packed.bin"), nullptr);
    ASSERT_NE(file.Load("raw.bin"), nullptr);

    // The archive shrinks after start-up: a short read is a failure, not a crash.
    folder.WriteHostFile("a.adf", Bytes(image.begin(), image.begin() + RecordOffset(image, 2)));
    // RecordOffset(image, 2) is the end of a table of two records, so the rewritten file has no
    // entry data left, while the list in memory still points to where it was.
    EXPECT_EQ(file.Load("raw.bin"), nullptr);
    // The ten bytes from the earlier successful load must be gone too; a failed load leaves no old
    // content behind.
    EXPECT_EQ(file.GetData(), nullptr);
}

// Records are taken as they stand at start-up; an entry whose data is missing, short or
// impossible fails only its own load.
TEST_F(FileDataTest, AnEntryOutsideItsArchiveFailsOnlyItsOwnLoad) {
    Bytes image = packer::BuildArchive({{"intact.txt", ToBytes("intact")},
                                        {"far.bin", ToBytes("far")},
                                        {"huge.bin", ToBytes("huge")},
                                        {"inflated.bin", ToBytes("inflated")},
                                        {"last.txt", ToBytes("last")}});
    // A record holds the data offset at 0, the stored size at 4 and the unpacked size at 8. Each
    // patch makes one of them impossible. The raw entry inflated.bin also turns into a compressed
    // one, as its unpacked size is no longer 0.
    PatchU32(image, RecordOffset(image, 1), 0xFFFFFFF0);      // offset
    PatchU32(image, RecordOffset(image, 2) + 4, 0xFFFFFFFF);  // stored size
    PatchU32(image, RecordOffset(image, 3) + 8, 0xFFFFFFFF);  // unpacked size
    const std::size_t last = RecordOffset(image, 4);
    // Confirms that the data of last.txt ends the file, so that pop_back takes one byte from this
    // entry and from no other.
    ASSERT_EQ(ReadU32(image, last) + ReadU32(image, last + 4), image.size());
    image.pop_back();
    folder.WriteHostFile("a.adf", image);
    OpenAll();
    ASSERT_EQ(ArchiveEntries().size(), 5u);

    FileData file;
    ASSERT_NE(file.Load("intact.txt"), nullptr);
    EXPECT_EQ(Text(file), "intact");
    for (const char* name : {"far.bin", "huge.bin", "inflated.bin", "last.txt"}) {
        EXPECT_EQ(file.Load(name), nullptr) << name;
    }
}

TEST_F(FileDataTest, StreamsOpenPlainFilesOnly) {
    folder.WriteHostFile("a.adf", packer::BuildArchive({{"music.ogg", ToBytes("archived")}}));
    folder.WriteHostFile("bgm.ogg", "plain music");
    OpenAll();

    FileData file;
    // The archive has this name but the folder does not: a stream is a C file handle, and archived
    // data is not offered as one.
    EXPECT_EQ(file.OpenStream("music.ogg", "rb"), 1);
    EXPECT_FALSE(file.IsStreamMode());
    EXPECT_EQ(file.GetStream(), nullptr);

    ASSERT_EQ(file.OpenStream("bgm.ogg", "rb"), 0);
    EXPECT_TRUE(file.IsStreamMode());
    ASSERT_NE(file.GetStream(), nullptr);
    // Zeroed and longer than the 11 bytes read, so the text is terminated for the string
    // comparison.
    char buffer[16] = {};
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, file.GetStream()), 11u);
    EXPECT_STREQ(buffer, "plain music");
}

TEST_F(FileDataTest, CloseFreesDataLoadedInStreamModeAndLeavesIt) {
    folder.WriteHostFile("a.adf", packer::BuildArchive({{"voice.wav", ToBytes("pcm")}}));
    folder.WriteHostFile("bgm.ogg", "plain music");
    OpenAll();

    FileData file;
    ASSERT_EQ(file.OpenStream("bgm.ogg", "rb"), 0);
    // Loading leaves the open stream alone, so the object now owns both, and Close has to free
    // both.
    ASSERT_NE(file.Load("voice.wav"), nullptr);
    file.Close();
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetStream(), nullptr);
    EXPECT_FALSE(file.IsStreamMode());

    // Destroyed in stream mode with data loaded: the sanitizer build sees any leak.
    FileData other;
    ASSERT_EQ(other.OpenStream("bgm.ogg", "rb"), 0);
    ASSERT_NE(other.Load("voice.wav"), nullptr);
}

TEST_F(FileDataTest, AReleasedStreamBelongsToItsNewOwner) {
    folder.WriteHostFile("bgm.ogg", "plain music");
    std::FILE* stream = nullptr;
    {
        FileData file;
        EXPECT_EQ(file.ReleaseStream(), nullptr);
        ASSERT_EQ(file.OpenStream("bgm.ogg", "rb"), 0);
        // Passes ownership to the caller: the destructor must not close this stream, and the test
        // does so at the end.
        stream = file.ReleaseStream();
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(file.GetStream(), nullptr);
        EXPECT_FALSE(file.IsStreamMode());
    }
    // Still open after the FileData is gone.
    char buffer[6] = {};
    EXPECT_EQ(std::fread(buffer, 1, 5, stream), 5u);
    EXPECT_STREQ(buffer, "plain");
    std::fclose(stream);
}

}  // namespace
