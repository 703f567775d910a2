/*
 * Checks how archives are found, validated and listed at start-up, and how the key for them is
 * rebuilt from its blob. Apart from the key test, each test writes images into a temporary program
 * folder, opens them and compares the result code and the lists of entries and paths. Valid images
 * come from the packer; broken ones are patched copies or are assembled by hand, so that each
 * stops at a chosen check. The lists belong to the whole process, so they are cleared after each
 * test and between the cases of the table.
 */
#include "archive/Archives.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "archive/ArchiveFixtures.h"
#include "archive/ArchiveKey.h"
#include "archive/LzssCodec.h"
#include "engine_settings.h"
#include "packer/ArchiveBuilder.h"
#include "support/TempProgramFolder.h"

namespace {

using archive_test::Bytes;
using archive_test::HandImage;
using archive_test::KeyTable;
using archive_test::PatchU32;
using archive_test::ReadU32;
using archive_test::RecordOffset;
using archive_test::ToBytes;

class ArchivesTest : public ::testing::Test {
protected:
    void TearDown() override { ClearArchives(); }
    test_support::TempProgramFolder folder;
};

// Record 0 is a.txt and record 1 is b.txt. The start-up cases rely on there being two entries and
// patch record 1.
Bytes GoodImage() {
    return packer::BuildArchive({{"a.txt", ToBytes("first")}, {"b.txt", ToBytes("second")}});
}

// Enough similar names that the packer compresses the name table.
Bytes ImageWithCompressedTable() {
    std::vector<packer::PackedFile> files;
    for (int i = 0; i < 40; ++i) {
        files.push_back({"scene\\chapter_" + std::to_string(i) + ".bin", ToBytes("x")});
    }
    return packer::BuildArchive(files);
}

// Takes the image by value, so a patch changes a copy and the shared original stays valid for the
// other cases.
Bytes Patched(Bytes image, const std::function<void(Bytes&)>& patch) {
    patch(image);
    return image;
}

TEST(ArchiveKey, TheBlobStandsForTheKeyInReverseTransformedBytes) {
    EXPECT_EQ(BuildArchiveKey(kArchiveKeyBlob), settings::kArchiveKey);
    // A two-byte count, low byte first, comes before the key bytes, which are stored last to
    // first: 3, 0, then c, b, a gives "abc".
    const std::uint8_t abc[] = {3, 0, TransformKeyByte('c'), TransformKeyByte('b'),
                                TransformKeyByte('a')};
    EXPECT_EQ(BuildArchiveKey(abc), "abc");
    // The count claims nine bytes but one follows, so the key ends with the blob. A blob too short
    // for the count itself gives an empty key.
    const std::uint8_t countTooLarge[] = {9, 0, TransformKeyByte('z')};
    EXPECT_EQ(BuildArchiveKey(countTooLarge), "z");
    const std::uint8_t tooShort[] = {1};
    EXPECT_EQ(BuildArchiveKey(tooShort), "");
}

TEST(Archives, StartUpResults) {
    const std::string key = packer::EngineArchiveKey();
    const Bytes good = GoodImage();
    const Bytes compressedTable = ImageWithCompressedTable();
    const std::uint32_t tableUnpacked = ReadU32(compressedTable, archive_test::kUnpackedSizeOffset);
    ASSERT_NE(tableUnpacked, 0u);
    // The stream that ends too early is made by adding 200 to this size. The sum must stay within
    // what LZSS could produce, or that case would fail at the size limit and never reach the
    // decoder.
    ASSERT_LE(tableUnpacked + 200, LzssCodec::MaxDecodedLength(
                                       ReadU32(compressedTable, archive_test::kStoredSizeOffset)));
    std::string otherByte = key;
    // Flips one bit and keeps the length, so the key passes the length check (8) and fails the
    // comparison (9).
    otherByte.back() ^= 1;

    struct Case {
        const char* what;
        std::vector<std::pair<const char*, Bytes>> archives;
        int result;
        std::size_t entries;  // left behind afterwards
    };
    // The failing cases follow the order of the checks: header, signature, name table, key, names,
    // records. The header is a 16-byte signature and four 32-bit fields, 32 bytes in all, so 31
    // bytes are one too few. Each image is sound up to the check it is meant to fail, because the
    // first failure decides the code.
    const Case cases[] = {
        {"a good archive", {{"a.adf", good}}, 0, 2},
        {"no archive at all", {}, -1, 0},
        {"a header cut short", {{"a.adf", Bytes(good.begin(), good.begin() + 31)}}, 3, 0},
        {"another signature", {{"a.adf", Patched(good, [](Bytes& b) { b[15] = 'X'; })}}, 4, 0},
        {"a name table longer than the file",
         {{"a.adf",
           Patched(good,
                   [](Bytes& b) { PatchU32(b, archive_test::kStoredSizeOffset, 0xFFFFFFFF); })}},
         6,
         0},
        {"an unpacked name table larger than LZSS can produce",
         {{"a.adf", Patched(compressedTable,
                            [](Bytes& b) {
                                const std::uint32_t stored =
                                    ReadU32(b, archive_test::kStoredSizeOffset);
                                // One byte more than the stored size could ever unpack to, the
                                // smallest claim that can be refused without decoding.
                                PatchU32(b, archive_test::kUnpackedSizeOffset,
                                         static_cast<std::uint32_t>(
                                             LzssCodec::MaxDecodedLength(stored) + 1));
                            })}},
         7,
         0},
        {"an unpacked name table of 0xFFFFFFFF bytes",
         {{"a.adf",
           Patched(compressedTable,
                   [](Bytes& b) { PatchU32(b, archive_test::kUnpackedSizeOffset, 0xFFFFFFFF); })}},
         7,
         0},
        {"a compressed name table whose stream ends too early",
         {{"a.adf", Patched(compressedTable,
                            [](Bytes& b) {
                                const std::uint32_t unpacked =
                                    ReadU32(b, archive_test::kUnpackedSizeOffset);
                                PatchU32(b, archive_test::kUnpackedSizeOffset, unpacked + 200);
                            })}},
         7,
         0},
        {"an empty key", {{"a.adf", HandImage(std::string("\0a\0", 3), 0)}}, 8, 0},
        {"an empty name table", {{"a.adf", HandImage("", 0)}}, 8, 0},
        {"a key of another length",
         {{"a.adf", packer::BuildArchive({{"a.txt", ToBytes("x")}}, {.key = key + "!"})}},
         8,
         0},
        {"a key with one byte wrong",
         {{"a.adf", packer::BuildArchive({{"a.txt", ToBytes("x")}}, {.key = otherByte})}},
         9,
         0},
        {"fewer names than entries",
         {{"a.adf", HandImage(KeyTable(std::string("a\0", 2)), 2, {{0, 0, 0, 0}, {0, 0, 0, 0}})}},
         10,
         0},
        {"an empty name ends the names",
         {{"a.adf",
           HandImage(KeyTable(std::string("a\0\0b\0", 5)), 2, {{0, 0, 0, 0}, {0, 0, 0, 0}})}},
         10,
         0},
        {"records cut short",
         {{"a.adf", HandImage(KeyTable(std::string("a\0b\0", 4)), 2, {{0, 0, 0, 0}})}},
         11,
         0},
        // An entry's own data is checked when it is loaded.
        {"a record whose data lies past the end of the file",
         {{"a.adf", Patched(good, [](Bytes& b) { PatchU32(b, RecordOffset(b, 1), 0xFFFFFFF0); })}},
         0,
         2},
        {"a good archive, then a bad one",
         {{"a.adf", good}, {"b.adf", Patched(good, [](Bytes& b) { b[0] = 'q'; })}},
         4,
         2},
        {"a bad archive ends the search before a good one",
         {{"a.adf", Patched(good, [](Bytes& b) { b[0] = 'q'; })}, {"b.adf", good}},
         4,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test_support::TempProgramFolder local;
        for (const auto& [name, image] : c.archives) {
            local.WriteHostFile(name, image);
        }
        EXPECT_EQ(InitArchives(kArchiveKeyBlob), c.result);
        EXPECT_EQ(ArchiveEntries().size(), c.entries);
        // No case has two good archives, so one path is expected wherever entries remain. After a
        // good archive and a bad one, only the good one is listed.
        EXPECT_EQ(ArchivePaths().size(), c.entries == 0 ? 0u : 1u);
        ClearArchives();
    }
}

TEST_F(ArchivesTest, OnlyRegularFilesMatchingTheArchivePatternAreOpened) {
    folder.MakeHostFolder("folder.adf");
    folder.WriteHostFile("notes.txt", GoodImage());
    folder.WriteHostFile("data.adf.bak", GoodImage());
    EXPECT_EQ(InitArchives(kArchiveKeyBlob), -1);

    // The pattern ignores case, unlike the lookup of entry names.
    folder.WriteHostFile("UPPER.ADF", GoodImage());
    EXPECT_EQ(InitArchives(kArchiveKeyBlob), 0);
    ASSERT_EQ(ArchivePaths().size(), 1u);
    EXPECT_EQ(ArchivePaths()[0], folder.EnginePath("UPPER.ADF"));
}

TEST_F(ArchivesTest, OpenArchiveReportsAMissingOrUnreadableFile) {
    const std::string key = packer::EngineArchiveKey();
    EXPECT_EQ(OpenArchive(folder.EnginePath("missing.adf"), key), kArchiveMissing);
    folder.WriteHostFile("locked.adf", GoodImage());
    // The file is still listed but cannot be read, so the result differs from that for a path with
    // no file.
    folder.Files().FailReadsOf("locked.adf");
    EXPECT_EQ(OpenArchives(key), kArchiveCannotOpen);
    EXPECT_TRUE(ArchiveEntries().empty());
}

TEST_F(ArchivesTest, EntriesKeepTheirArchiveAndRecordFields) {
    folder.WriteHostFile("a.adf", GoodImage());
    folder.WriteHostFile("b.adf", packer::BuildArchive({{"c.txt", Bytes(100, 'c')}}));
    ASSERT_EQ(InitArchives(kArchiveKeyBlob), 0);
    ASSERT_EQ(ArchiveEntries().size(), 3u);
    EXPECT_EQ(ArchivePaths(),
              (std::vector<std::string>{folder.EnginePath("a.adf"), folder.EnginePath("b.adf")}));
    // Entry numbers run on across archives: a.adf supplies 0 and 1, so the first entry of b.adf is
    // 2.
    const ArchiveEntry& c = ArchiveEntries()[2];
    EXPECT_EQ(c.name, "c.txt");
    EXPECT_EQ(c.archiveIndex, 1u);
    // The unpacked size is filled in because 100 equal bytes are stored compressed.
    EXPECT_EQ(c.unpackedSize, 100u);
    EXPECT_LT(c.storedSize, 100u);
    EXPECT_EQ(FindArchiveEntry("c.txt"), 2);
    EXPECT_EQ(FindArchiveEntry("b.txt"), 1);
    EXPECT_EQ(FindArchiveEntry("B.txt"), -1);
    EXPECT_EQ(FindArchiveEntry("c.tx"), -1);
    EXPECT_EQ(FindArchiveEntry(""), -1);

    ClearArchives();
    EXPECT_TRUE(ArchivePaths().empty());
    EXPECT_EQ(FindArchiveEntry("a.txt"), -1);
}

}  // namespace
