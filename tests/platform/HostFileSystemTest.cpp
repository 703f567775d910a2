/*
 * Exercises reading, listing, atomic writing, removing and streaming of files whose engine paths
 * (Shift-JIS, under C:\GAME) stand for files in a temporary host folder. A test prepares files
 * through folder_ under their host names in UTF-8, acts through Files() with engine paths, and
 * then looks at the host folder directly, so an error in the path mapping cannot cancel itself
 * out. Injected faults are state of the file system object, so they last from one call to the next
 * until used up or cleared. The pattern matcher behind the listing is also tested alone.
 */
#include "platform/HostFileSystem.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"

namespace {

using test_support::TempProgramFolder;
using test_support::Utf8;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Keeps the order of the listing, so comparing the result checks the sorting as well as the names.
std::vector<std::string> Names(const std::vector<platform::FileInfo>& files) {
    std::vector<std::string> names;
    for (const platform::FileInfo& file : files) {
        names.push_back(file.name);
    }
    return names;
}

// Names in the host folder, to see that no temporary file is left behind.
std::vector<std::string> HostEntries(const std::string& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        entries.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no specified order; without the sort the
    // comparisons would depend on the host.
    std::sort(entries.begin(), entries.end());
    return entries;
}

// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own
// and no faults left from another test.
class HostFileSystemTest : public ::testing::Test {
protected:
    platform::headless::HeadlessFileSystem& Files() { return folder_.Files(); }
    TempProgramFolder folder_;
};

TEST_F(HostFileSystemTest, ReadsRegularFilesOnly) {
    // The length is given because the text begins with a zero byte; built from the bare literal,
    // the string would be empty.
    folder_.WriteHostFile("Data/a.bin", std::string("\0\1\2", 3));
    folder_.WriteHostFile("empty", "");
    // Starts with a byte in it to show that a read replaces the contents instead of appending. For
    // the same reason the empty file is read after the one with three bytes.
    std::vector<std::uint8_t> bytes{9};
    ASSERT_TRUE(Files().ReadFile("C:\\GAME\\data\\A.BIN", bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0, 1, 2}));
    ASSERT_TRUE(Files().ReadFile("C:\\GAME\\empty", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(Files().ReadFile("C:\\GAME\\Data", bytes));
    EXPECT_FALSE(Files().ReadFile("C:\\GAME\\missing", bytes));
    EXPECT_TRUE(Files().Exists("C:\\GAME\\data\\a.bin"));
    EXPECT_FALSE(Files().Exists("C:\\GAME\\Data"));
    // The path would lead to the existing file "empty" if ".." were followed, so the false result
    // shows that it is refused.
    EXPECT_FALSE(Files().Exists("C:\\GAME\\data\\..\\empty"));
}

TEST_F(HostFileSystemTest, StatGivesSizeAndTime) {
    folder_.WriteHostFile(Utf8(u8"表.sav"), "12345");
    // The file clock may count from another epoch than the system clock, so the time is converted
    // with from_sys. FileInfo gives it back as seconds since 1970.
    std::filesystem::last_write_time(
        folder_.HostPath(Utf8(u8"表.sav")),
        std::filesystem::file_time_type::clock::from_sys(
            std::chrono::sys_seconds{std::chrono::seconds{1700000000}}));
    platform::FileInfo info;
    ASSERT_TRUE(Files().Stat("C:\\GAME\\表.sav"_sjis, info));
    EXPECT_EQ(info.name, "表.sav"_sjis);
    EXPECT_EQ(info.size, 5u);
    EXPECT_EQ(info.modified, 1700000000);
    folder_.MakeHostFolder("dir");
    EXPECT_FALSE(Files().Stat("C:\\GAME\\dir", info));
}

TEST_F(HostFileSystemTest, ListsMatchingFilesSortedWithoutFolders) {
    // c.adf.bak contains ".adf" but does not end with it, so it must not match. The names also
    // differ in case, which the sort order below depends on.
    for (const char* name : {"b.adf", "A.ADF", "c.adf.bak", "a.txt", "_.adf"}) {
        folder_.WriteHostFile(name, "x");
    }
    folder_.WriteHostFile(Utf8(u8"表.adf"), "xy");
    folder_.WriteHostFile(Utf8(u8"é.adf"), "x");  // no Shift-JIS name: the engine cannot open it
    // A folder whose name matches the pattern, and below it a matching file in a subfolder:
    // neither may show up in the list.
    folder_.MakeHostFolder("z.adf");
    folder_.WriteHostFile("sub/d.adf", "x");

    const std::vector<platform::FileInfo> files = Files().List("C:\\GAME\\", "*.adf");
    // The order is by bytes: 'A' is 0x41, '_' 0x5F, 'b' 0x62 and the first byte of 表 0x95. Folding
    // to lower case would put "_.adf" first, and folding to upper case would put it after "b.adf".
    EXPECT_EQ(Names(files), (std::vector<std::string>{"A.ADF", "_.adf", "b.adf", "表.adf"_sjis}));
    // This file alone has two bytes, so the size is seen to belong to its own entry.
    EXPECT_EQ(files.back().size, 2u);
    EXPECT_EQ(Names(Files().List("C:\\GAME\\SUB", "*")), std::vector<std::string>{"d.adf"});
    // A folder that is missing or refused gives an empty list, just as a folder without matches
    // does.
    EXPECT_TRUE(Files().List("C:\\GAME\\missing\\", "*").empty());
    EXPECT_TRUE(Files().List("C:\\GAME\\..\\", "*").empty());
}

TEST(FilePattern, MatchesCharactersIgnoringAsciiCase) {
    // "abcbd" against "a*b?" needs backtracking: with an empty star, "b?" takes "bc" and leaves
    // "bd" over, so the star has to grow to "bc" before "b?" can take "bd" at the end.
    const struct {
        std::string name;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"a.adf", "*.adf", true},
        {"a.ADF", "*.adf", true},
        {"a.adfx", "*.adf", false},
        {".adf", "*.adf", true},
        {"save_001.sav", "save_???.sav", true},
        {"save_01.sav", "save_???.sav", false},
        {"表.adf"_sjis, "?.adf", true},  // a double-byte character is one character
        {"表.adf"_sjis, "??.adf", false},
        {"ab", "a*b*", true},
        {"abcbd", "a*b?", true},
        {"abc", "a*d", false},
        {"", "*", true},
        {"a", "", false},
        {"ソ"_sjis, "\x83*", false},  // half a character matches nothing
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::MatchesPattern(c.name, c.pattern), c.matches)
            << c.name << " ~ " << c.pattern;
    }
}

TEST_F(HostFileSystemTest, WritesAtomicallyOverTheFileInAnyCase) {
    // The host name is in upper case and the write below asks for lower case. The existing file
    // must be replaced under its own spelling, not joined by a second one.
    folder_.WriteHostFile("CFG.CFG", "old");
    const std::vector<std::uint8_t> data = Bytes("new contents");
    ASSERT_EQ(Files().WriteFileAtomic("C:\\GAME\\cfg.cfg", data.data(), data.size()),
              platform::WriteResult::kWritten);
    EXPECT_EQ(folder_.ReadHostFile("CFG.CFG"), "new contents");
    // Only the first 3 of the 12 bytes are passed, which gives "new".
    ASSERT_EQ(Files().WriteFileAtomic("C:\\GAME\\表.sav"_sjis, data.data(), 3),
              platform::WriteResult::kWritten);
    EXPECT_EQ(folder_.ReadHostFile(Utf8(u8"表.sav")), "new");
    // A null pointer is accepted with size 0 and still creates the file.
    ASSERT_EQ(Files().WriteFileAtomic("C:\\GAME\\empty", nullptr, 0),
              platform::WriteResult::kWritten);
    EXPECT_TRUE(folder_.HostFileExists("empty"));
    // The full listing shows that no temporary file is left and that cfg.cfg did not become a
    // separate file.
    EXPECT_EQ(HostEntries(folder_.HostRoot()),
              (std::vector<std::string>{"CFG.CFG", "empty", Utf8(u8"表.sav")}));
}

TEST_F(HostFileSystemTest, RefusedWritesChangeNothing) {
    folder_.MakeHostFolder("dir");
    const std::vector<std::uint8_t> data = Bytes("x");
    EXPECT_EQ(Files().WriteFileAtomic("C:\\GAME\\dir", data.data(), 1),
              platform::WriteResult::kCannotCreate);
    EXPECT_EQ(Files().WriteFileAtomic("C:\\GAME\\missing\\a", data.data(), 1),
              platform::WriteResult::kCannotCreate);
    EXPECT_EQ(Files().WriteFileAtomic("C:\\GAME\\..\\a", data.data(), 1),
              platform::WriteResult::kCannotCreate);
    // This path is on the right drive but outside C:\GAME.
    EXPECT_EQ(Files().WriteFileAtomic("C:\\a", data.data(), 1),
              platform::WriteResult::kCannotCreate);
    // Nothing was created beside the folder, not even a temporary file.
    EXPECT_EQ(HostEntries(folder_.HostRoot()), std::vector<std::string>{"dir"});
}

TEST_F(HostFileSystemTest, FailedAtomicWriteLeavesTheOldFileWhole) {
    folder_.WriteHostFile("save_000.sav", "old save");
    const std::vector<std::uint8_t> data = Bytes("a much longer new save");
    // The first argument is the number of writes that will fail: the next two do, and the third
    // one goes through.
    Files().FailAtomicWrites(2, 5);
    EXPECT_EQ(Files().WriteFileAtomic("C:\\GAME\\save_000.sav", data.data(), data.size()),
              platform::WriteResult::kWriteFailed);
    // This target does not exist yet, so the failure must not leave a new file, whole or partial.
    EXPECT_EQ(Files().WriteFileAtomic("C:\\GAME\\save_001.sav", data.data(), data.size()),
              platform::WriteResult::kWriteFailed);
    EXPECT_EQ(folder_.ReadHostFile("save_000.sav"), "old save");
    EXPECT_EQ(HostEntries(folder_.HostRoot()), std::vector<std::string>{"save_000.sav"});
    // Both failures are used up, so the same write as before now succeeds without a call to
    // ClearFaults.
    EXPECT_EQ(Files().PendingWriteFailures(), 0);
    EXPECT_EQ(Files().WriteFileAtomic("C:\\GAME\\save_000.sav", data.data(), data.size()),
              platform::WriteResult::kWritten);
    EXPECT_EQ(folder_.ReadHostFile("save_000.sav"), "a much longer new save");
}

TEST_F(HostFileSystemTest, WriteRemovesTheTemporariesOfInterruptedWrites) {
    // A temporary is named with a dot, the target's name, another dot and six letters or digits.
    // Each of these names breaks one part of that form, so the write must leave it alone.
    const std::vector<std::string> kept = {
        ".save_000.sav.AbC12",   // one letter short
        ".save_000.sav.AbC12-",  // not a letter
        ".save_001.sav.AbC123",  // another target
        "save_000.sav.AbC123",   // not hidden
    };
    for (const std::string& name : kept) {
        folder_.WriteHostFile(name, "x");
    }
    // This name and the next have the full form and must go. The second shows that the target's
    // name is compared without regard to ASCII case.
    folder_.WriteHostFile(".save_000.sav.AbC123", std::string(4096, 's'));
    folder_.WriteHostFile(".SAVE_000.SAV.zz9ZZ0", "s");
    // "folder" happens to have six letters, so the name fits the form; the entry is kept because
    // it is a folder.
    folder_.MakeHostFolder(".save_000.sav.folder");
    folder_.WriteHostFile("SAVE_000.SAV", "old");
    const std::vector<std::uint8_t> data = Bytes("new");
    ASSERT_EQ(Files().WriteFileAtomic("C:\\GAME\\save_000.sav", data.data(), data.size()),
              platform::WriteResult::kWritten);
    std::vector<std::string> expected = kept;
    expected.push_back(".save_000.sav.folder");
    expected.push_back("SAVE_000.SAV");
    // HostEntries returns its names sorted, so the expected list has to be sorted the same way.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(HostEntries(folder_.HostRoot()), expected);
    EXPECT_EQ(folder_.ReadHostFile("SAVE_000.SAV"), "new");
}

TEST_F(HostFileSystemTest, RemovesFilesButNotFolders) {
    folder_.WriteHostFile("Log.txt", "x");
    folder_.MakeHostFolder("dir");
    EXPECT_TRUE(Files().Remove("C:\\GAME\\log.txt"));
    EXPECT_FALSE(folder_.HostFileExists("Log.txt"));
    // The file is already gone, so removing it again reports false.
    EXPECT_FALSE(Files().Remove("C:\\GAME\\log.txt"));
    EXPECT_FALSE(Files().Remove("C:\\GAME\\dir"));
    EXPECT_TRUE(std::filesystem::is_directory(folder_.HostPath("dir")));
}

TEST_F(HostFileSystemTest, OpensStreams) {
    folder_.WriteHostFile("Music.ogg", "OggS");
    folder_.MakeHostFolder("dir");
    std::FILE* in = Files().OpenStream("C:\\GAME\\music.ogg", "rb");
    ASSERT_NE(in, nullptr);
    char buffer[8] = {};
    // The buffer asks for 8 bytes, and the count of 4 shows that the stream ends with the file.
    EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, in), 4u);
    std::fclose(in);

    std::FILE* out = Files().OpenStream("C:\\GAME\\log.txt", "w");
    ASSERT_NE(out, nullptr);
    std::fputs("line\n", out);
    // Closing flushes the buffered line; without it the host file could still be empty when it is
    // read below.
    std::fclose(out);
    EXPECT_EQ(folder_.ReadHostFile("log.txt"), "line\n");

    EXPECT_EQ(Files().OpenStream("C:\\GAME\\dir", "rb"), nullptr);
    EXPECT_EQ(Files().OpenStream("C:\\GAME\\dir", "w"), nullptr);
    EXPECT_EQ(Files().OpenStream("C:\\GAME\\missing", "rb"), nullptr);
    // The file exists, so it is the unknown mode that makes this fail.
    EXPECT_EQ(Files().OpenStream("C:\\GAME\\music.ogg", "q"), nullptr);
    EXPECT_EQ(Files().OpenStream("C:\\GAME\\..\\x", "w"), nullptr);
}

TEST_F(HostFileSystemTest, InjectedReadFailuresKeepTheFileExisting) {
    folder_.WriteHostFile("bgm.ogg", "x");
    folder_.WriteHostFile("other.ogg", "x");
    // The fault is given by file name without a folder, and its case does not matter. It hits both
    // ReadFile and OpenStream, while Exists still reports the file, as with a file that is present
    // but unreadable.
    Files().FailReadsOf("BGM.OGG");
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(Files().ReadFile("C:\\GAME\\bgm.ogg", bytes));
    EXPECT_EQ(Files().OpenStream("C:\\GAME\\bgm.ogg", "rb"), nullptr);
    EXPECT_TRUE(Files().Exists("C:\\GAME\\bgm.ogg"));
    // Other files stay readable while the fault is set.
    EXPECT_TRUE(Files().ReadFile("C:\\GAME\\other.ogg", bytes));
    Files().ClearFaults();
    EXPECT_TRUE(Files().ReadFile("C:\\GAME\\bgm.ogg", bytes));
}

}  // namespace
