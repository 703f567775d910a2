// The demo's message window keeps its buttons: a page shows the same buttons before the save
// screen is called from it and after the screen is left, and a choice shows the same ones
// before and after a page back and forward through the backlog.
#include <gtest/gtest.h>

#include "e2e/DemoPlay.h"

namespace {

constexpr int kMenuX = 320;
constexpr int kStartY = 268;
constexpr int kPageX = 320;
constexpr int kPageY = 200;
constexpr int kWindowButtonY = 337;
constexpr int kBacklogBackX = 468;
constexpr int kBacklogForwardX = 536;
// Away from the window's buttons and the choices.
constexpr int kRestX = 560;
constexpr int kRestY = 440;

TEST(DemoWindowButtonsTest, ACalledScreenAndTheBacklogLeaveTheButtonsAsTheyWere) {
    e2e::DemoPlay play;
    play.At(100).MoveTo(kRestX, kRestY);
    play.At(130).Click(kMenuX, kStartY);
    play.At(250).Capture("page").RightClick();  // the save screen
    play.At(320).RightClick();                  // and back
    play.At(380).Capture("page_after_call");
    play.At(390).Click(kPageX, kPageY);
    play.At(450).Click(kPageX, kPageY);
    play.At(510).Click(kPageX, kPageY);
    play.At(530).MoveTo(kRestX, kRestY);
    play.At(570).Capture("choice").Click(kBacklogBackX, kWindowButtonY);
    play.At(610).Click(kBacklogForwardX, kWindowButtonY);
    play.At(640).MoveTo(kRestX, kRestY);
    play.At(680).Capture("choice_after_backlog");
    play.At(700).Quit();
    ASSERT_EQ(play.Run(), 0);
    ASSERT_FALSE(play.Frame("page").empty());
    EXPECT_TRUE(play.Frame("page_after_call") == play.Frame("page"));
    ASSERT_FALSE(play.Frame("choice").empty());
    EXPECT_TRUE(play.Frame("choice_after_backlog") == play.Frame("choice"));
}

}  // namespace
