// The built demo played headless from start-up, its frames compared with the reference pictures.
#include <gtest/gtest.h>

#include "e2e/DemoPlay.h"
#include "e2e/ReferenceFrames.h"

namespace {

TEST(DemoPlayTest, TheTitleFadesInOverTheMusicUnderTheCursorAndACrossFadeShowsTheRoom) {
    e2e::DemoPlay play;
    play.At(60).MoveTo(420, 300).Capture("title_fading_in");
    play.At(120).Capture("title");
    play.At(130).Click(420, 300);
    play.At(155).Capture("cross_fade");
    play.At(200).Capture("room");
    play.At(201).Quit();
    play.RecordAudio(100, 30);
    ASSERT_EQ(play.Run(), 0);
    EXPECT_EQ(play.Audio().size(), 30 * e2e::DemoPlay::kSamplesPerFrame * 2);
    // The music loop at volume 7 of 10.
    EXPECT_NEAR(e2e::RmsDecibels(play.Audio()), -27.5, 1.5);
    for (const char* name : {"title_fading_in", "title", "cross_fade", "room"}) {
        EXPECT_TRUE(e2e::MatchesReference(name, play.Frame(name)));
    }
}

}  // namespace
