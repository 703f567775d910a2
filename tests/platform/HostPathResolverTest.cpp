/*
 * Checks how engine paths under C:\GAME become host paths. ResolveExisting finds files,
 * ResolveFolder finds folders, and ResolveForCreate also accepts a file name that does not exist
 * yet in a folder that does. Names are matched against the real host entries, so the result
 * carries the host's spelling and not the caller's. A path that is refused or not found gives an
 * empty optional.
 */
#include "platform/HostPathResolver.h"

#include <gtest/gtest.h>

#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"

namespace {

using test_support::TempProgramFolder;
using test_support::Utf8;

class HostPathResolverTest : public ::testing::Test {
protected:
    std::optional<std::string> Existing(std::string_view engine_path) {
        return folder_.Files().Resolver().ResolveExisting(engine_path);
    }
    std::string Host(std::string_view utf8_name) { return folder_.HostPath(utf8_name); }

    TempProgramFolder folder_;
};

TEST_F(HostPathResolverTest, MatchesExactlyElseIgnoringAsciiCase) {
    folder_.WriteHostFile("bg/Title.png", "x");
    EXPECT_EQ(Existing("C:\\GAME\\bg\\Title.png"), Host("bg/Title.png"));
    EXPECT_EQ(Existing("C:\\GAME\\BG\\TITLE.PNG"), Host("bg/Title.png"));
    EXPECT_EQ(Existing("c:\\game\\bg\\title.png"), Host("bg/Title.png"));
    // A forward slash separates components too, also when mixed with backslashes.
    EXPECT_EQ(Existing("C:\\GAME\\bg/Title.png"), Host("bg/Title.png"));
    EXPECT_FALSE(Existing("C:\\GAME\\bg\\Title.pn"));
}

TEST_F(HostPathResolverTest, ExactMatchIsPreferredAndFallbackIsStable) {
    // The three names differ only in case, so the host file system must be case-sensitive. By
    // bytes "SAVE.dat" is the smallest, since 'A' (0x41) comes before 'a' (0x61).
    folder_.WriteHostFile("Save.dat", "1");
    folder_.WriteHostFile("SAVE.dat", "2");
    folder_.WriteHostFile("save.dat", "3");
    EXPECT_EQ(Existing("C:\\GAME\\save.dat"), Host("save.dat"));
    EXPECT_EQ(Existing("C:\\GAME\\Save.dat"), Host("Save.dat"));
    // No exact match: the smallest name by bytes, whatever the listing order.
    EXPECT_EQ(Existing("C:\\GAME\\SAVE.DAT"), Host("SAVE.dat"));
}

TEST_F(HostPathResolverTest, RefusesPathsThatLeaveTheFolder) {
    // Both files exist so that a resolver which collapsed "..", "." or doubled separators would
    // find one of them and fail the test.
    folder_.WriteHostFile("a/b.txt", "x");
    folder_.WriteHostFile("b.txt", "x");
    const char* refused[] = {
        "C:\\GAME\\a\\..\\b.txt",
        "C:\\GAME\\..\\b.txt",
        "C:\\GAME\\.\\b.txt",
        "C:\\GAME\\a\\\\b.txt",
        "C:\\GAME\\a\\b.txt\\",
        "C:\\GAME\\a/../b.txt",
        "C:\\b.txt",
        "D:\\GAME\\b.txt",
        "C:\\GAMES\\b.txt",
        "C:\\GAMEb.txt",
        "b.txt",
        "\\\\server\\GAME\\b.txt",
        "",
        "C:\\GAME\\",
        "C:\\GAME",
    };
    for (const char* path : refused) {
        EXPECT_FALSE(Existing(path)) << path;
    }
    // The view has 15 bytes: the 13 of the path, a zero byte and "x". Code that treated it as a
    // zero-terminated string would stop early and find b.txt.
    EXPECT_FALSE(Existing(std::string_view("C:\\GAME\\b.txt\0x", 15)));
}

TEST_F(HostPathResolverTest, TrailBytesAreNotSeparators) {
    // 表 and ソ end in 0x5C; 表\ソ.txt is a file in a folder, not four components.
    folder_.WriteHostFile(Utf8(u8"表/ソ.txt"), "x");
    EXPECT_EQ(Existing("C:\\GAME\\表\\ソ.txt"_sjis), Host(Utf8(u8"表/ソ.txt")));
    // The same path with its bytes written out: 0x5C after 0x95 or 0x83 belongs to the character,
    // and only the 0x5C between the two characters separates.
    EXPECT_EQ(Existing("C:\\GAME\\\x95\x5C\\\x83\x5C.txt"), Host(Utf8(u8"表/ソ.txt")));
    EXPECT_EQ(folder_.Files().Resolver().ResolveFolder("C:\\GAME\\表\\"_sjis), Host(Utf8(u8"表")));
    EXPECT_EQ(folder_.Files().Resolver().ResolveFolder("C:\\GAME\\表"_sjis), Host(Utf8(u8"表")));
}

TEST_F(HostPathResolverTest, RefusesNamesWithoutAnExactHostForm) {
    // A conversion that replaces unknown characters with "?" would wrongly find this file.
    folder_.WriteHostFile("?.txt", "x");
    EXPECT_FALSE(Existing("C:\\GAME\\\x85\x40.txt"));  // no character: not "?.txt"
    EXPECT_FALSE(Existing("C:\\GAME\\\x95"));          // lead byte cut off
}

TEST_F(HostPathResolverTest, ResolvesFolders) {
    folder_.MakeHostFolder("Sub");
    folder_.WriteHostFile("file", "x");
    const platform::HostPathResolver& resolver = folder_.Files().Resolver();
    // The root resolves with or without its final backslash, though as a file path both forms are
    // refused.
    EXPECT_EQ(resolver.ResolveFolder("C:\\GAME\\"), folder_.HostRoot());
    EXPECT_EQ(resolver.ResolveFolder("C:\\GAME"), folder_.HostRoot());
    EXPECT_EQ(resolver.ResolveFolder("C:\\GAME\\sub\\"), Host("Sub"));
    // The name exists, but it is a file, so it does not resolve as a folder.
    EXPECT_FALSE(resolver.ResolveFolder("C:\\GAME\\file\\"));
    EXPECT_FALSE(resolver.ResolveFolder("C:\\GAME\\missing\\"));
    EXPECT_FALSE(resolver.ResolveFolder("C:\\GAME\\sub\\..\\"));
}

TEST_F(HostPathResolverTest, ResolvesNewFilesInExistingFolders) {
    folder_.MakeHostFolder("Saves");
    folder_.WriteHostFile("Saves/CFG.cfg", "x");
    const platform::HostPathResolver& resolver = folder_.Files().Resolver();
    // The folder takes the host's spelling, and the new name is kept as given.
    EXPECT_EQ(resolver.ResolveForCreate("C:\\GAME\\saves\\new.sav"), Host("Saves/new.sav"));
    // An existing file is matched without regard to case, so writing to it does not create a
    // second file beside it.
    EXPECT_EQ(resolver.ResolveForCreate("C:\\GAME\\saves\\cfg.cfg"), Host("Saves/CFG.cfg"));
    EXPECT_EQ(resolver.ResolveForCreate("C:\\GAME\\表.sav"_sjis), Host(Utf8(u8"表.sav")));
    EXPECT_FALSE(resolver.ResolveForCreate("C:\\GAME\\missing\\new.sav"));
    EXPECT_FALSE(resolver.ResolveForCreate("C:\\GAME\\..\\new.sav"));
    // The folder exists, but the path names no file to create.
    EXPECT_FALSE(resolver.ResolveForCreate("C:\\GAME\\"));
}

}  // namespace
