#include "app/Paths.h"

#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "support/SjisLiteral.h"

namespace {

// 表 is 0x95 0x5C and ソ is 0x83 0x5C: their trail bytes look like backslashes. A lead byte
// at the very end ("\x95" alone) must not make a routine read past the string.

TEST(Paths, ProgramDirectoryIsTheEngineSideProgramFolder) {
    EXPECT_EQ(ProgramDirectory(), platform::kProgramFolder);
    EXPECT_EQ(ModuleFileName(), std::string(platform::kProgramFolder) + "game.exe");
}

TEST(Paths, GetDirectoryPart) {
    const struct {
        std::string path, expected;
    } cases[] = {
        {"C:\\GAME\\game.exe", "C:\\GAME\\"},
        {"C:\\表\\game.exe"_sjis, "C:\\表\\"_sjis},
        {"C:\\a\\表"_sjis, "C:\\a\\"},  // the trail byte of 表 is not the last separator
        {"C:\\a/b", "C:\\"},            // '/' does not count
        {"noseparator", "noseparator"},
        {"\\rooted", "\\rooted"},  // a '\\' only at the first byte
        {"\x95\\x", "\x95\\x"},    // ... even when it is the first byte's trail
        {"C:\\a\\\x95", "C:\\a\\"},
        {"\x95", "\x95"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetDirectoryPart(c.path), c.expected) << c.path;
    }
}

TEST(Paths, ToBackslashes) {
    const struct {
        std::string path, expected;
    } cases[] = {
        {"bg/a.png", "bg\\a.png"},
        {"a//b\\c/", "a\\\\b\\c\\"},
        {"\x81/x/", "\x81/x\\"},  // 0x81 0x2F is not a valid pair, but the trail stays a trail
        {"表/ソ"_sjis, "表\\ソ"_sjis},
        {"x/\x95", "x\\\x95"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToBackslashes(c.path), c.expected) << c.path;
    }
}

TEST(Paths, CombinePath) {
    const struct {
        std::string base, relative, expected;
    } cases[] = {
        {"C:\\game\\", "bg/a.png", "C:\\game\\bg\\a.png"},
        {"C:\\game", "save_000.sav", "C:\\game\\save_000.sav"},
        {"C:\\game\\", "..\\x.txt", "C:\\x.txt"},
        {"C:\\a\\b\\", "..\\..\\x", "C:\\x"},
        {"C:\\a\\b\\", "../../../../x", "C:\\x"},  // stops at the root
        {"C:\\a\\b\\", ".\\.\\x", "C:\\a\\b\\x"},
        {"C:\\a\\", "\\x", "C:\\a\\x"},
        {"C:\\a/b/", "", "C:\\a/b/"},  // an empty relative part: base unchanged, not converted
        {"C:\\a\\", "\\\\server\\share\\x", "\\\\server\\share\\x"},
        {"C:\\a\\", "//server/x", "\\\\server\\x"},
        {"C:\\a\\", "D:\\x", "D:\\x"},
        {"C:\\a\\", "sub\\D:x", "sub\\D:x"},
        {"", "x", "\\x"},
        {"C:\\表\\"_sjis, "a.txt", "C:\\表\\a.txt"_sjis},
        {"C:\\表"_sjis, "a.txt", "C:\\表\\a.txt"_sjis},  // the trail of 表 is not a final separator
        {"C:\\表\\ソ\\"_sjis, "..\\a.txt", "C:\\表\\a.txt"_sjis},
        {"C:\\a\\", "表.txt"_sjis, "C:\\a\\表.txt"_sjis},
        {"C:\\a\\", "\\表"_sjis, "C:\\a\\表"_sjis},
        {"C:\\a\\", "..", "C:\\a\\.."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CombinePath(c.base, c.relative), c.expected) << c.base << " + " << c.relative;
    }
}

TEST(Paths, ParentDirectory) {
    const struct {
        std::string path;
        int result;
        std::string after;
    } cases[] = {
        {"C:\\a\\b\\", 0, "C:\\a\\"},
        {"C:\\a\\", 0, "C:\\"},
        {"C:\\", 1, "C:\\"},
        {"a/b/", 0, "a/"},
        {"a\\", 1, "a\\"},
        {"", 1, ""},
        {"C:\\表\\"_sjis, 0, "C:\\"},
        {"C:\\a\\表\\"_sjis, 0, "C:\\a\\"},
        {"C:\\ソ表\\"_sjis, 0, "C:\\"},
        {"\\\\", 1, "\\\\"},
        {"\\\\server\\", 1, "\\\\server\\"},
        {"\\\\server\\share\\", 1, "\\\\server\\share\\"},
        {"\\\\server\\share\\dir\\", 0, "\\\\server\\share\\"},
        {"\\\\表\\share\\dir\\"_sjis, 0, "\\\\表\\share\\"_sjis},
        {"C:\\a\\\x95", 0, "C:\\"},
        {"\\\\\x95", 1, "\\\\\x95"},
    };
    for (const auto& c : cases) {
        std::string path = c.path;
        EXPECT_EQ(ParentDirectory(path), c.result) << c.path;
        EXPECT_EQ(path, c.after) << c.path;
    }
}

TEST(Paths, GetExtension) {
    const struct {
        std::string path, expected;
    } cases[] = {
        {"a.b.wav", "wav"}, {"voice\\v_001.OGG", "OGG"},
        {"noext", "noext"}, {"a", ""},
        {"", ""},           {"a.", ""},
        {".wav", "wav"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetExtension(c.path), c.expected) << c.path;
    }
}

}  // namespace
