// The player's data folder, and the file system that writes there when the program folder
// cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/UserFolders.h"
#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"

namespace {

using test_support::TempProgramFolder;
using test_support::Utf8;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    // The old value is copied before the change, as setenv may invalidate what getenv returned. A
    // null value removes the variable, while an empty string sets it to empty; the folder test
    // needs both cases.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    // A variable that was not set before is removed again, not left empty.
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    // Empty optional means the variable was unset, which differs from set to an empty string.
    std::optional<std::string> old_;
};

TEST(UserDataFolderTest, FollowsXdgDataHomeElseHome) {
    // The expected folder name: the Shift-JIS title given below as UTF-8, with its slash turned
    // into an underscore so that it stays a single folder.
    const std::string title = Utf8(u8"体験版 Ver.C a_b");
    struct Case {
        const char* data_home;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/x/data", "/h", "/x/data/" + title},
        {nullptr, "/h", "/h/.local/share/" + title},
        {"", "/h", "/h/.local/share/" + title},
        {"relative/data", "/h", "/h/.local/share/" + title},
    };
    // Only an absolute XDG_DATA_HOME counts: unset, empty and relative values all fall back to
    // .local/share under HOME. Both variables are restored at the end of each round, so no case
    // sees the one before.
    for (const Case& c : cases) {
        ScopedEnv data("XDG_DATA_HOME", c.data_home);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(platform::UserDataFolder("体験版 Ver.C a/b"_sjis), c.expected)
            << (c.data_home ? c.data_home : "(unset)");
    }
}

// Answers for the check whether the program folder can be written. A fixed answer makes the result
// independent of real permissions, which would not stop a test run as root.
bool ReadOnly(const std::string&) {
    return false;
}
bool Writable(const std::string&) {
    return true;
}

std::string Text(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Names only, sorted because directory iteration has no fixed order. The sort is by byte, so
// capitals come before small letters. The folder must exist, or the iterator throws.
std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        entries.push_back(entry.path().filename().string());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// A program folder holding the game's data, and a user folder two levels below a fresh
// folder, as ~/.local/share/<title> is before the first run.
class ReadOnlyProgramFolderTest : public ::testing::Test {
protected:
    ReadOnlyProgramFolderTest() {
        program_.WriteHostFile("game.adf", std::string("archive"));
        program_.WriteHostFile("cfg.cfg", std::string("shipped settings"));
        // Only the path is set; neither share nor the folder below it is created here, so a test
        // can tell whether a write made them.
        user_ = home_.HostPath(Utf8(u8"share/体験版"));
    }

    std::string Engine(const char* name) { return TempProgramFolder::EnginePath(name); }

    TempProgramFolder home_;
    TempProgramFolder program_;  // installed last: its file system is the current one
    std::string user_;
};

TEST_F(ReadOnlyProgramFolderTest, WritesLandInTheUserFolderAndAreReadFromThereFirst) {
    platform::HostFileSystem& files = program_.Files();
    files.UseUserFolderWhenReadOnly(user_, ReadOnly);
    ASSERT_TRUE(files.WritesToUserFolder());
    // Taken before the first write, so that comparing again afterwards shows that no file was
    // added beside the game.
    const std::vector<std::string> before = EntriesOf(program_.HostRoot());

    ASSERT_EQ(files.WriteFileAtomic(Engine("save_003.sav"), "save", 4),
              platform::WriteResult::kWritten);
    // Differs in case from the shipped cfg.cfg, yet the later read of cfg.cfg must find this copy:
    // names match without regard to case across both folders.
    ASSERT_EQ(files.WriteFileAtomic(Engine("CFG.CFG"), "mine", 4), platform::WriteResult::kWritten);
    std::FILE* log = files.OpenStream(Engine("log.txt"), "w");
    ASSERT_NE(log, nullptr);
    std::fputs("line\n", log);
    // Closing flushes the five bytes that the size check below counts.
    std::fclose(log);

    EXPECT_EQ(EntriesOf(program_.HostRoot()), before);
    EXPECT_EQ(EntriesOf(user_), (std::vector<std::string>{"CFG.CFG", "log.txt", "save_003.sav"}));
    struct stat info;
    ASSERT_EQ(::stat(user_.c_str(), &info), 0);
    // The folder is made on demand, open to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The player's copy wins over the shipped one; the game's data still comes from beside it.
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(files.ReadFile(Engine("cfg.cfg"), bytes));
    EXPECT_EQ(Text(bytes), "mine");
    ASSERT_TRUE(files.ReadFile(Engine("save_003.sav"), bytes));
    EXPECT_EQ(Text(bytes), "save");
    ASSERT_TRUE(files.ReadFile(Engine("game.adf"), bytes));
    EXPECT_EQ(Text(bytes), "archive");
    EXPECT_TRUE(files.Exists(Engine("save_003.sav")));
    platform::FileInfo info_of;
    ASSERT_TRUE(files.Stat(Engine("log.txt"), info_of));
    EXPECT_EQ(info_of.size, 5u);
    std::FILE* stream = files.OpenStream(Engine("log.txt"), "r");
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);

    // One listing of both folders, the player's file standing for both copies of a name.
    std::vector<std::string> names;
    for (const platform::FileInfo& file : files.List(platform::kProgramFolder, "*")) {
        names.push_back(file.name + ":" + std::to_string(file.size));
    }
    // The 16-byte shipped cfg.cfg is missing here: the player's 4-byte CFG.CFG hides it, with its
    // own spelling and size.
    EXPECT_EQ(names,
              (std::vector<std::string>{"CFG.CFG:4", "game.adf:7", "log.txt:5", "save_003.sav:4"}));

    // Removal takes the player's copy first; the shipped one shows through again.
    EXPECT_TRUE(files.Remove(Engine("cfg.cfg")));
    EXPECT_TRUE(files.Remove(Engine("log.txt")));
    EXPECT_FALSE(std::filesystem::exists(user_ + "/log.txt"));
    ASSERT_TRUE(files.ReadFile(Engine("cfg.cfg"), bytes));
    EXPECT_EQ(Text(bytes), "shipped settings");
}

TEST_F(ReadOnlyProgramFolderTest, AWritableProgramFolderKeepsEveryFileBesideTheGame) {
    platform::HostFileSystem& files = program_.Files();
    files.UseUserFolderWhenReadOnly(user_, Writable);
    EXPECT_FALSE(files.WritesToUserFolder());
    ASSERT_EQ(files.WriteFileAtomic(Engine("save_000.sav"), "s", 1),
              platform::WriteResult::kWritten);
    EXPECT_TRUE(program_.HostFileExists("save_000.sav"));
    // With a writable program folder the user folder is not even created.
    EXPECT_FALSE(std::filesystem::exists(user_));

    // Without a user folder to go to, nothing changes either.
    files.UseUserFolderWhenReadOnly("", ReadOnly);
    EXPECT_FALSE(files.WritesToUserFolder());
}

TEST_F(ReadOnlyProgramFolderTest, AUserFolderThatCannotBeMadeRefusesTheWrite) {
    // A plain file named share blocks the path, so the folder below it cannot be created, whatever
    // the permissions.
    home_.WriteHostFile("share", std::string("a file where the folder would go"));
    platform::HostFileSystem& files = program_.Files();
    files.UseUserFolderWhenReadOnly(user_, ReadOnly);
    EXPECT_EQ(files.WriteFileAtomic(Engine("save_001.sav"), "s", 1),
              platform::WriteResult::kCannotCreate);
    EXPECT_EQ(files.OpenStream(Engine("log.txt"), "w"), nullptr);
    // A failed write is reported and does not fall back to the program folder.
    EXPECT_FALSE(program_.HostFileExists("save_001.sav"));
    EXPECT_FALSE(program_.HostFileExists("log.txt"));
}

}  // namespace
