/*
 * Exercises the packing tools end to end on real files: GatherFiles collects inputs under archive
 * names, BuildArchive turns them into an image in memory, and ListArchive or ExtractArchive reads
 * the written image back. The refusal tests feed each stage input it must reject and then check
 * the error text, the returned value or what is left on disk. Tests that touch the disk create
 * their own TempProgramFolder, so their files do not mix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "archive/ArchiveFixtures.h"
#include "archive/Archives.h"
#include "packer/ArchiveBuilder.h"
#include "packer/ArchiveExtractor.h"
#include "packer/ArchiveFile.h"
#include "packer/FolderPacker.h"
#include "platform/Platform.h"
#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"

namespace {

using archive_test::Bytes;
using archive_test::ReadU32;
using archive_test::ToBytes;
using test_support::Utf8;

// The fixed seed gives the same bytes on every run. Each draw keeps only its low 8 bits, which
// leaves no repeats worth compressing, so an entry with this content ends up stored raw.
Bytes RandomBytes(std::size_t count) {
    std::mt19937 random(5);
    Bytes bytes(count);
    for (auto& byte : bytes) {
        byte = static_cast<std::uint8_t>(random());
    }
    return bytes;
}

std::string AsText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(Packer, AFolderRoundTripsByteForByteThroughTheEngineReader) {
    test_support::TempProgramFolder folder;
    // The names here are UTF-8 with forward slashes, as on the host; the archive is expected to
    // hold them in Shift-JIS with backslashes. The contents cover a compressible file, an empty
    // one, an incompressible one and one made of zero bytes.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"BaseSys.bin", std::string(4000, 'b')},
        {"empty.txt", ""},
        {Utf8(u8"画像/表.png"), AsText(RandomBytes(70000))},  // 表 ends in the byte 0x5C
        {Utf8(u8"画像/sub/a b.txt"), "spaces and folders"},
        {"voice/v_001.wav", std::string(20000, '\0')},
    };
    for (const auto& [name, content] : files) {
        folder.WriteHostFile("in/" + name, content);
    }

    std::vector<packer::PackedFile> packed;
    std::string error;
    ASSERT_TRUE(packer::GatherFiles({folder.HostPath("in")}, packed, error)) << error;
    std::vector<std::string> names;
    for (const auto& file : packed) {
        names.push_back(file.name);
    }
    // The order is that of the Shift-JIS bytes, not of the list above. Both Japanese names start
    // with a lead byte above ASCII and so follow "voice"; after the shared folder, the "s" of
    // "sub" (0x73) sorts before the first byte of 表 (0x95).
    EXPECT_EQ(names, (std::vector<std::string>{"BaseSys.bin", "empty.txt", "voice\\v_001.wav",
                                               "画像\\sub\\a b.txt"_sjis, "画像\\表.png"_sjis}));
    folder.WriteHostFile("out/data.adf", packer::BuildArchive(packed));

    std::vector<ArchiveEntry> entries;
    ASSERT_EQ(packer::ListArchive(folder.HostPath("out/data.adf"), entries), 0);
    ASSERT_EQ(entries.size(), files.size());
    // An unpackedSize of zero marks an entry stored without compression. Entry 0 is the run of
    // 4000 equal letters and entry 4 the random picture, following the sorted order checked above.
    EXPECT_NE(entries[0].unpackedSize, 0u);  // compressible: LZSS
    EXPECT_EQ(entries[4].unpackedSize, 0u);  // random: raw
    // Listing fills only the caller's vector; the engine's own entry list must stay as empty as it
    // was.
    EXPECT_TRUE(ArchiveEntries().empty());

    ASSERT_TRUE(packer::ExtractArchive(folder.HostPath("out/data.adf"),
                                       folder.HostPath("extracted"), error))
        << error;
    for (const auto& [name, content] : files) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(folder.HostFileExists("extracted/" + name));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing up to 70000 bytes of binary
        // content.
        EXPECT_TRUE(folder.ReadHostFile("extracted/" + name) == content);
    }
    // The test's own file system is back in place.
    EXPECT_EQ(platform::Current().files, &folder.Files());
}

TEST(Packer, ExtractRefusesNamesThatLeaveTheOutputFolder) {
    // Not all of these would really escape: "a\\.\\evil.txt" stays below the folder, but empty and
    // dot parts are refused as well. From deep/out, "..\\evil.txt" would land in deep/evil.txt,
    // which is why two places are checked below.
    const char* const names[] = {
        "..\\evil.txt",   "a\\..\\..\\evil.txt", "\\evil.txt",  "C:\\evil.txt",
        "a\\.\\evil.txt", "a\\\\evil.txt",       "../evil.txt", "a\\"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        test_support::TempProgramFolder folder;
        // The good entry comes first, so an extractor that checked each name only on reaching it
        // would already have written good.txt.
        folder.WriteHostFile(
            "data.adf", packer::BuildArchive({{"good.txt", ToBytes("x")}, {name, ToBytes("x")}}));
        std::string error;
        EXPECT_FALSE(packer::ExtractArchive(folder.HostPath("data.adf"),
                                            folder.HostPath("deep/out"), error));
        EXPECT_NE(error.find("outside"), std::string::npos) << error;
        EXPECT_FALSE(folder.HostFileExists("evil.txt"));
        EXPECT_FALSE(folder.HostFileExists("deep/evil.txt"));
        // The output folder must not even be created, which holds only if the names are checked
        // before the first write.
        EXPECT_FALSE(std::filesystem::exists(folder.HostPath("deep/out")));
    }
}

TEST(Packer, ExtractReportsAnArchiveTheEngineRefuses) {
    test_support::TempProgramFolder folder;
    Bytes image = packer::BuildArchive({{"a.txt", ToBytes("x")}});
    // One changed byte at the start spoils the signature; the rest of the image stays valid, so
    // the refusal can have no other cause.
    image[0] = 'X';
    folder.WriteHostFile("bad.adf", image);
    std::string error;
    EXPECT_FALSE(packer::ExtractArchive(folder.HostPath("bad.adf"), folder.HostPath("out"), error));
    EXPECT_NE(error.find("not an archive (wrong signature) (result 4)"), std::string::npos)
        << error;
    std::vector<ArchiveEntry> entries;
    // A missing file is told apart by its own result code, not by the signature error.
    EXPECT_EQ(packer::ListArchive(folder.HostPath("missing.adf"), entries), kArchiveMissing);
}

TEST(Packer, ArchiveWritesLeaveNothingBehindOnFailure) {
    test_support::TempProgramFolder folder;
    folder.MakeHostFolder("d");
    // The file inside makes d a folder with content, which a failed write must leave untouched.
    folder.WriteHostFile("d/inside", "x");
    // This name is an obvious choice for a temporary file beside a.adf. It belongs to someone else
    // here, so the writer must neither overwrite nor delete it.
    folder.WriteHostFile("a.adf.tmp", "the user's");
    const Bytes image = packer::BuildArchive({{"a.txt", ToBytes("x")}});
    std::string error;
    EXPECT_FALSE(packer::WriteArchiveFile(folder.HostPath("d"), image, error));
    EXPECT_NE(error.find("folder"), std::string::npos) << error;
    EXPECT_FALSE(packer::WriteArchiveFile(folder.HostPath("missing/a.adf"), image, error));
    ASSERT_TRUE(packer::WriteArchiveFile(folder.HostPath("a.adf"), image, error)) << error;
    // The second write meets an existing a.adf and must replace it.
    ASSERT_TRUE(packer::WriteArchiveFile(folder.HostPath("a.adf"), image, error)) << error;
    EXPECT_EQ(folder.ReadHostFile("a.adf"), AsText(image));
    EXPECT_EQ(folder.ReadHostFile("a.adf.tmp"), "the user's");
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.HostRoot())) {
        entries.push_back(entry.path().lexically_relative(folder.HostRoot()).string());
    }
    // Directory iteration has no fixed order, so the names are sorted before comparing. The
    // complete listing also catches a leftover temporary file of whatever name.
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"a.adf", "a.adf.tmp", "d", "d/inside"}));
}

TEST(Packer, BuildRefusesNamesTheEngineCouldNotFind) {
    const std::vector<std::vector<packer::PackedFile>> refused = {
        {{"", ToBytes("x")}},
        {{std::string("a\0b", 3), ToBytes("x")}},
        {{"same", ToBytes("x")}, {"same", ToBytes("y")}},
    };
    for (const auto& files : refused) {
        EXPECT_TRUE(packer::BuildArchive(files).empty());
    }
    // No files at all is valid and still gives an image, so an empty result means a refusal.
    EXPECT_FALSE(packer::BuildArchive({}).empty());
}

TEST(Packer, CompressionCanBeTurnedOffForEntriesAndTheNameTable) {
    std::vector<packer::PackedFile> files;
    for (int i = 0; i < 30; ++i) {
        // Thirty names that differ only in their number give the name table enough repetition to
        // shrink.
        files.push_back({"bg\\picture_" + std::to_string(i) + ".png", Bytes(500, 'p')});
    }
    const Bytes packed = packer::BuildArchive(files);
    packer::ArchiveOptions uncompressed;
    uncompressed.entries = packer::Compression::kNever;
    uncompressed.nameTable = packer::Compression::kNever;
    const Bytes raw = packer::BuildArchive(files, uncompressed);
    // As with entries, zero in the unpacked-size field means the name table is stored raw.
    EXPECT_NE(ReadU32(packed, archive_test::kUnpackedSizeOffset), 0u);
    EXPECT_EQ(ReadU32(raw, archive_test::kUnpackedSizeOffset), 0u);
    EXPECT_EQ(ReadU32(raw, archive_test::RecordOffset(raw, 0) + 8), 0u);

    test_support::TempProgramFolder folder;
    folder.WriteHostFile("packed.adf", packed);
    folder.WriteHostFile("raw.adf", raw);
    std::vector<ArchiveEntry> entries;
    ASSERT_EQ(packer::ListArchive(folder.HostPath("packed.adf"), entries), 0);
    EXPECT_EQ(entries.size(), 30u);
    // BuildArchive keeps the order it is given. Sorted as text, picture_9 would come last instead
    // of picture_29.
    EXPECT_EQ(entries[29].name, "bg\\picture_29.png");
    ASSERT_EQ(packer::ListArchive(folder.HostPath("raw.adf"), entries), 0);
    EXPECT_EQ(entries[0].storedSize, 500u);
}

TEST(Packer, GatherRefusesMissingInputsEscapingPathsAndRepeatedNames) {
    test_support::TempProgramFolder folder;
    folder.WriteHostFile("one/a.txt", "1");
    folder.WriteHostFile("two/a.txt", "2");
    folder.WriteHostFile("two/b.txt", "3");

    std::vector<packer::PackedFile> files;
    std::string error;
    // Names are relative to each input folder, so both folders yield "a.txt" and the second one
    // collides.
    EXPECT_FALSE(
        packer::GatherFiles({folder.HostPath("one"), folder.HostPath("two")}, files, error));
    EXPECT_NE(error.find("a.txt"), std::string::npos) << error;
    EXPECT_FALSE(packer::GatherFiles({folder.HostPath("none")}, files, error));
    // A file given by an absolute path has no name below the working folder.
    EXPECT_FALSE(packer::GatherFiles({folder.HostPath("two/b.txt")}, files, error));

    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.HostPath("two"));
    const bool gathered = packer::GatherFiles({"b.txt", "./a.txt"}, files, error);
    // The working folder belongs to the whole process. It is restored before the assertion,
    // because a failing ASSERT_TRUE returns at once and would leave later tests running in the
    // wrong folder.
    std::filesystem::current_path(previous);
    ASSERT_TRUE(gathered) << error;
    ASSERT_EQ(files.size(), 2u);
    // The inputs were given as b.txt and ./a.txt: the result is sorted, and the leading "./" is
    // gone from the name.
    EXPECT_EQ(files[0].name, "a.txt");
    EXPECT_EQ(files[1].name, "b.txt");
}

}  // namespace
