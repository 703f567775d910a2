/*
 * Checks that a temporary program folder installs its file system and clock as the current ones
 * while it lives, and that the executable's folder is found.
 */
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/OsFileSystem.h"

namespace {

using test_support::TempProgramFolder;

TEST(TempProgramFolder, InstallsItsFacilitiesForItsLifetime) {
    std::string root;
    {
        // The folders are nested because destroying the inner one must bring back the outer one's
        // facilities, not just clear them.
        TempProgramFolder outer;
        {
            TempProgramFolder folder;
            // Copied so the path can still be checked after the folder object is gone.
            root = folder.HostRoot();
            EXPECT_NE(root, outer.HostRoot());
            EXPECT_EQ(platform::Current().files, &folder.Files());
            EXPECT_EQ(platform::Current().clock, &folder.Clock());
            folder.WriteHostFile("a/b.txt", "x");
            EXPECT_TRUE(
                platform::Current().files->Exists(TempProgramFolder::EnginePath("A\\B.TXT")));
        }
        EXPECT_EQ(platform::Current().files, &outer.Files());
        EXPECT_FALSE(std::filesystem::exists(root));
    }
    EXPECT_EQ(platform::Current().files, nullptr);
}

TEST(OsFileSystem, IsTheFolderOfTheExecutable) {
    // On Linux /proc/self/exe links to the running program.
    EXPECT_EQ(std::filesystem::path(platform::ExecutableFolder()),
              std::filesystem::canonical("/proc/self/exe").parent_path());
}

}  // namespace
