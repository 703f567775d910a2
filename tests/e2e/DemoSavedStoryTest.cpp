// A save made from the demo's save screen brings back the story as it was: its pictures, not
// the save screen's, and the music the story was playing, not silence.
#include <gtest/gtest.h>

#include "e2e/DemoPlay.h"

namespace {

constexpr int kMenuX = 320;
constexpr int kStartY = 268;  // the title menu's buttons
constexpr int kLoadY = 312;
constexpr int kSlotX = 300;  // the save list's third row
constexpr int kSlotY = 148;
// Away from the window's buttons and the save list.
constexpr int kRestX = 560;
constexpr int kRestY = 440;

// The music loop's level at the volume of 7 of 10 it starts with; over a second the loop's own
// level varies by some 2 dB.
constexpr double kMusicAtSeven = -27.5;
constexpr double kLevelTolerance = 4;

TEST(DemoSavedStoryTest, ALoadedSaveShowsTheStorysPicturesAndPlaysItsMusic) {
    e2e::DemoPlay first;
    first.At(100).MoveTo(kRestX, kRestY);
    first.At(130).Click(kMenuX, kStartY);
    first.At(560).MoveTo(kRestX, kRestY);
    first.At(600).Capture("page").RightClick();  // the save screen, after the page's voice
    first.At(660).Click(kSlotX, kSlotY);
    first.At(720).MoveTo(kRestX, kRestY);
    first.RecordAudio(900, 60);  // after the save's chime
    first.At(970).Quit();
    ASSERT_EQ(first.Run(), 0);
    EXPECT_NEAR(e2e::RmsDecibels(first.Audio()), kMusicAtSeven, kLevelTolerance)
        << "the story plays the title's music";

    e2e::DemoPlay second;
    second.CarryFilesFrom(first);
    second.At(100).MoveTo(kRestX, kRestY);
    second.At(130).Click(kMenuX, kLoadY);
    second.At(200).Click(kSlotX, kSlotY);
    second.At(240).MoveTo(kRestX, kRestY);
    second.At(330).Capture("loaded");
    second.RecordAudio(400, 60);
    second.At(470).Quit();
    ASSERT_EQ(second.Run(), 0);
    ASSERT_FALSE(first.Frame("page").empty());
    EXPECT_TRUE(second.Frame("loaded") == first.Frame("page"));
    EXPECT_NEAR(e2e::RmsDecibels(second.Audio()), kMusicAtSeven, kLevelTolerance)
        << "the loaded story plays its music";
}

}  // namespace
