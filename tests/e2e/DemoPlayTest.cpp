// The built demo played headless from start-up, its frames compared with the reference pictures.
#include <gtest/gtest.h>

#include "e2e/DemoPlay.h"
#include "e2e/ReferenceFrames.h"

namespace {

TEST(DemoPlayTest, TheTitleFadesInUnderTheCursorAndACrossFadeShowsTheRoom) {
    e2e::DemoPlay play;
    play.At(60).MoveTo(420, 300).Capture("title_fading_in");
    play.At(120).Capture("title");
    play.At(130).Click(420, 300);
    play.At(155).Capture("cross_fade");
    play.At(200).Capture("room");
    play.At(201).Quit();
    ASSERT_EQ(play.Run(), 0);
    for (const char* name : {"title_fading_in", "title", "cross_fade", "room"}) {
        EXPECT_TRUE(e2e::MatchesReference(name, play.Frame(name)));
    }
}

}  // namespace
