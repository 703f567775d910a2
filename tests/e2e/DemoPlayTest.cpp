// The built demo played headless from start-up to its end, twice over: its frames compared
// with the reference pictures, its sound measured, its save and settings files carried from
// one start of the game to the next.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "e2e/DemoPlay.h"
#include "e2e/ReferenceFrames.h"
#include "platform/LocalTime.h"
#include "save/ConfigFile.h"
#include "scene/AVGVCPManager.h"
#include "scene/ScriptVariables.h"

namespace {

// Places on the screen.
constexpr int kMenuX = 320;
constexpr int kStartY = 268;  // the title menu's buttons
constexpr int kLoadY = 312;
constexpr int kOptionsY = 356;
constexpr int kQuitY = 400;
constexpr int kPageX = 320;  // anywhere in the window
constexpr int kPageY = 200;
constexpr int kWalkY = 160;  // the two choices
constexpr int kReadY = 216;
constexpr int kSlot2X = 300;  // the first and the third row of the save list
constexpr int kSlot0Y = 72;
constexpr int kSlot2Y = 148;
constexpr int kWindowButtonY = 337;  // the message window's buttons
constexpr int kBacklogBackX = 440;
constexpr int kBacklogForwardX = 508;
constexpr std::uint8_t kLeftControl = 0x1D;

// The music loop's level at the volume of 7 of 10 it starts with, and at 3 of 10.
constexpr double kMusicAtSeven = -27.5;
constexpr double kMusicAtThree = kMusicAtSeven - 20 * 0.3680;  // 20 log10(3 / 7)
constexpr double kLevelTolerance = 1.5;

int Setting(const char* name) {
    const int* value = ConfigValue(name, -1);
    return value != nullptr ? *value : -1;
}

std::set<std::string> FileNames(test_support::TempProgramFolder& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.HostRoot())) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::uint32_t Pixel(const std::vector<std::uint32_t>& frame, int x, int y) {
    return frame.empty() ? 0 : frame[static_cast<std::size_t>(y) * 640 + x];
}

class DemoPlayTest : public ::testing::Test {
protected:
    DemoPlayTest() { platform::InstallLocalTime(&clock_); }
    ~DemoPlayTest() override { platform::InstallLocalTime(nullptr); }

    // Every save is stamped with this local time.
    platform::FixedLocalTime clock_{platform::DateTime{2026, 4, 0, 1, 9, 30, 15, 0}};
};

// First start: the title over the music; the story read page by page to its choice and its
// first branch, the music fading out at the end; the story again, its read pages skipped with
// Control, the other branch taken and saved from its first page, read to the end; quit from
// the title. Second start: the save loaded from the title's load screen, a page back in the
// backlog and forward again with the window's buttons; a save onto a full disk refused with a
// notice and no chime; the options changed.
// Third start: the changed options came back from "cfg.cfg".
TEST_F(DemoPlayTest, PlaysThroughSavesQuitsLoadsAndKeepsTheOptions) {
    e2e::DemoPlay first;
    first.At(100).MoveTo(560, 440);
    first.RecordAudio(100, 30);
    first.At(130).Capture("title").Click(kMenuX, kStartY);
    first.At(250).Capture("message_window").Click(kPageX, kPageY);
    first.At(320).Click(kPageX, kPageY);
    first.At(380).Click(kPageX, kPageY);
    first.At(430).Capture("choice").Click(kMenuX, kWalkY);
    first.At(455).Capture("cross_fade");
    // Control on the branch's first page, never read before, skips nothing.
    first.At(490).Key(kLeftControl, 20);
    int pagesAfterControl = -1, sceneAfterControl = -1;
    first.At(515).Do([&] {
        pagesAfterControl = CurrentAVGVCPManager().BacklogCount();
        sceneAfterControl = *VarPtr(1, 20);
    });
    first.At(520).Click(kPageX, kPageY);
    first.At(580).Click(kPageX, kPageY);
    first.At(640).Click(kPageX, kPageY);
    int musicAfterFade = 0;
    first.At(745).Do([&] {
        musicAfterFade = 0;
        for (std::int16_t sample : first.Platform().Sound().Captured()) {
            musicAfterFade = std::max(musicAfterFade, std::abs(int{sample}));
        }
    });
    first.At(760).Click(kPageX, kPageY);
    first.At(850).Click(kMenuX, kStartY);
    first.At(930).Key(kLeftControl, 60);
    first.At(1000).Capture("skipped_to_choice");
    first.At(1030).Click(kMenuX, kReadY);
    first.At(1100).RightClick();
    first.At(1130).MoveTo(kSlot2X, kSlot2Y);
    first.At(1145).Capture("save_screen").Click(kSlot2X, kSlot2Y);
    first.At(1220).Click(kPageX, kPageY);
    first.At(1280).Click(kPageX, kPageY);
    first.At(1340).Click(kPageX, kPageY);
    first.At(1400).Click(kPageX, kPageY);
    first.At(1500).Click(kMenuX, kQuitY);
    ASSERT_EQ(first.Run(), 0) << "the title's quit button ends the game";
    EXPECT_EQ(pagesAfterControl, 4) << "the opening's three pages and the branch's first";
    EXPECT_EQ(sceneAfterControl, 2) << "still in the first branch";
    EXPECT_NEAR(e2e::RmsDecibels(first.Audio()), kMusicAtSeven, kLevelTolerance);
    EXPECT_EQ(musicAfterFade, 0) << "the music has faded out at the story's end";
    EXPECT_TRUE(first.Folder().HostFileExists("save_002.sav"));
    EXPECT_FALSE(first.Folder().HostFileExists("save_000.sav"));
    for (const char* name :
         {"title", "message_window", "choice", "cross_fade", "skipped_to_choice", "save_screen"}) {
        EXPECT_TRUE(e2e::MatchesReference(name, first.Frame(name)));
    }

    e2e::DemoPlay second;
    second.CarryFilesFrom(first);
    second.At(130).Click(kMenuX, kLoadY);
    second.At(180).Click(kSlot2X, kSlot0Y);  // an empty slot cannot be loaded
    second.At(200).Capture("load_screen").Click(kSlot2X, kSlot2Y);
    second.At(260).Capture("loaded").Click(kBacklogBackX, kWindowButtonY);
    second.At(290).Capture("backlog").Click(kBacklogForwardX, kWindowButtonY);
    second.At(320).RightClick();
    std::set<std::string> filesBefore, filesAfter;
    second.At(350).Capture("save_screen_again").Do([&] {
        filesBefore = FileNames(second.Folder());
        second.Folder().Files().FailAtomicWrites(1, 0);
    });
    second.At(350).Click(kSlot2X, kSlot0Y);
    second.RecordAudio(362, 40);  // after the click's blip, while the notice stands
    int pendingFailures = -1;
    second.At(380).Capture("save_failed").Do([&] {
        filesAfter = FileNames(second.Folder());
        pendingFailures = second.Folder().Files().PendingWriteFailures();
    });
    second.At(500).Capture("save_failed_gone").RightClick();
    second.At(540).Click(kPageX, kPageY);
    second.At(600).Click(kPageX, kPageY);
    second.At(660).Click(kPageX, kPageY);
    second.At(720).Click(kPageX, kPageY);
    second.At(810).Click(kMenuX, kOptionsY);
    second.At(870).Click(488, 236);  // fast typing
    second.At(890).Click(296, 98);   // music at 3
    second.At(910).Capture("options");
    second.At(930).Click(320, 434);  // back
    second.At(990).Click(kMenuX, kQuitY);
    ASSERT_EQ(second.Run(), 0);
    for (const char* name : {"load_screen", "loaded", "backlog", "save_failed", "options"}) {
        EXPECT_TRUE(e2e::MatchesReference(name, second.Frame(name)));
    }
    EXPECT_EQ(pendingFailures, 0) << "the click on the slot tried to save";
    EXPECT_EQ(filesAfter, filesBefore) << "the failed save left no file behind";
    EXPECT_FALSE(second.Folder().HostFileExists("save_000.sav"));
    // The notice covers the middle of the list while it stands, and the list comes back after.
    EXPECT_NE(Pixel(second.Frame("save_failed"), 320, 240),
              Pixel(second.Frame("save_screen_again"), 320, 240));
    EXPECT_EQ(Pixel(second.Frame("save_failed_gone"), 320, 240),
              Pixel(second.Frame("save_screen_again"), 320, 240));
    EXPECT_NEAR(e2e::RmsDecibels(second.Audio()), kMusicAtSeven, kLevelTolerance)
        << "the story's music and no chime over it";

    e2e::DemoPlay third;
    third.CarryFilesFrom(second);
    int speed = -1;
    int music = -1;
    third.At(100).Do([&] {
        speed = Setting("MsgSpeed");
        music = Setting("BGMVolume");
    });
    third.RecordAudio(100, 30);
    third.At(130).Quit();
    ASSERT_EQ(third.Run(), 0);
    EXPECT_EQ(speed, 2);
    EXPECT_EQ(music, 3);
    EXPECT_NEAR(e2e::RmsDecibels(third.Audio()), kMusicAtThree, kLevelTolerance);
}

}  // namespace
