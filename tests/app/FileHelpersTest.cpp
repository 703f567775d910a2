/*
 * Checks whole-file reads and existence tests on Windows-style paths, served from a temporary
 * folder mapped to C:\GAME. A null buffer marks failure, so an empty file must still give a
 * buffer, with its size reported separately by LastReadSize.
 */
#include "app/FileHelpers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/Platform.h"
#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"

namespace {

using test_support::TempProgramFolder;

class FileHelpersTest : public ::testing::Test {
protected:
    TempProgramFolder folder_;
};

TEST_F(FileHelpersTest, ReadsTheWholeFile) {
    // The explicit length keeps the zero byte and what follows it.
    folder_.WriteHostFile(test_support::Utf8(u8"表/Data.bin"), std::string("abc\0def", 7));
    // In Shift_JIS the second byte of 表 is 0x5C, the backslash, so it must not be taken for a
    // separator. The name's case also differs from the stored one.
    const auto bytes = ReadWholeFile("C:\\GAME\\表\\data.bin"_sjis);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(LastReadSize(), 7u);
    EXPECT_EQ(std::memcmp(bytes.get(), "abc\0def", 7), 0);
    EXPECT_EQ(FileExists("C:\\GAME\\表\\data.bin"_sjis), 1);
}

TEST_F(FileHelpersTest, AnEmptyFileGivesABufferOfSizeZero) {
    folder_.WriteHostFile("empty.bin", "");
    ReadWholeFile("C:\\GAME\\missing");
    const auto bytes = ReadWholeFile("C:\\GAME\\empty.bin");
    EXPECT_NE(bytes, nullptr);
    EXPECT_EQ(LastReadSize(), 0u);
}

TEST_F(FileHelpersTest, FoldersMissingAndUnreadableFilesGiveNull) {
    folder_.MakeHostFolder("folder");
    folder_.WriteHostFile("locked.bin", "x");
    folder_.Files().FailReadsOf("locked.bin");
    EXPECT_EQ(ReadWholeFile("C:\\GAME\\folder"), nullptr);
    EXPECT_EQ(ReadWholeFile("C:\\GAME\\missing.bin"), nullptr);
    EXPECT_EQ(ReadWholeFile("C:\\GAME\\locked.bin"), nullptr);
    EXPECT_EQ(ReadWholeFile("C:\\GAME\\..\\locked.bin"), nullptr);
    EXPECT_EQ(FileExists("C:\\GAME\\folder"), 0);
    EXPECT_EQ(FileExists("C:\\GAME\\missing.bin"), 0);
}

// Uses no fixture, so no folder is installed and the file service is null.
TEST(FileHelpers, WithoutInstalledFilesNothingExists) {
    EXPECT_EQ(platform::Current().files, nullptr);
    EXPECT_EQ(ReadWholeFile("C:\\GAME\\a"), nullptr);
    EXPECT_EQ(FileExists("C:\\GAME\\a"), 0);
}

}  // namespace
