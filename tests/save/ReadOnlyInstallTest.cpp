// A game installed in a folder the player cannot write: saves and settings live in the player's
// data folder and come back from there.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "SaveTestSupport.h"
#include "save/SaveFileName.h"

namespace {

using save_test::TestSceneBlock;
using save_test::TestStateBlock;

// Directory iteration gives names in no fixed order, so they are sorted here to let whole lists be
// compared with ==. Only names at the top level are listed; contents and subfolders are not looked
// into.
std::vector<std::string> EntriesOf(const std::string& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        entries.push_back(entry.path().filename().string());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

class ReadOnlyInstallTest : public save_test::SavingTest {
protected:
    ReadOnlyInstallTest() {
        folder_.WriteHostFile("game.adf", std::string("the game's data"));
        // Taken right after the one game file is written, so that a later comparison shows
        // whatever was added to or removed from the install folder.
        installed_ = EntriesOf(folder_.HostRoot());
        std::string home = (std::filesystem::temp_directory_path() / "engine-home-XXXXXX").string();
        // mkdtemp fills in the X characters inside the string's own buffer, so the path can be
        // copied to home_ only after this call.
        EXPECT_NE(::mkdtemp(home.data()), nullptr);
        home_ = home;
        user_ = home + "/.local/share/game";
        // The predicate answers false for whatever path it is given, which makes the install count
        // as read-only without touching real permissions. The user folder does not exist yet; the
        // first write has to create it.
        folder_.Files().UseUserFolderWhenReadOnly(user_, [](const std::string&) { return false; });
        // Two sets, because a game saved from set 0 is loaded into set 1.
        for (int i = 0; i < 2; ++i) {
            InstallSavedSet(i, &state_[i], &scene_[i]);
        }
        LoadConfig();
    }

    ~ReadOnlyInstallTest() override {
        // The error_code overload reports a failure instead of throwing, and an exception leaving
        // a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    std::vector<std::string> installed_;
    std::string home_;
    std::string user_;
    TestStateBlock state_[2];
    TestSceneBlock scene_[2];
};

TEST_F(ReadOnlyInstallTest, SaveAndSettingsLandInTheUserFolderAndLoadBack) {
    state_[0].GetVariables()[2] = 41;
    scene_[0].text = "chapter two";
    ASSERT_EQ(SaveGame(4), kBlockFileDone);
    *ConfigValue("BGMVolume", 0) = 65;
    SetFlagArraySizes(16, 0);
    SetReadFlag(9, 1);  // a flag change writes the settings at once
    SaveConfig("cfg.cfg");

    EXPECT_EQ(EntriesOf(folder_.HostRoot()), installed_);
    // Exactly these two files, in sorted order; save number 4 is padded to three digits in its
    // name.
    EXPECT_EQ(EntriesOf(user_), (std::vector<std::string>{"cfg.cfg", "save_004.sav"}));

    // The next start reads them back from the player's folder.
    ReleaseConfig();
    LoadConfig();
    EXPECT_EQ(*ConfigValue("BGMVolume", 0), 65);
    EXPECT_EQ(IsRead(9), 1);
    // The neighbouring flag was left unset, so this shows that flag 9 came back at its own index.
    EXPECT_EQ(IsRead(8), 0);
    ASSERT_EQ(LoadGame(4), kBlockFileDone);
    // The values were written to set 0 and are read from set 1, so they can only have come through
    // the file.
    EXPECT_EQ(state_[1].GetVariables()[2], 41);
    EXPECT_EQ(scene_[1].text, "chapter two");
    EXPECT_EQ(EntriesOf(folder_.HostRoot()), installed_);
}

}  // namespace
