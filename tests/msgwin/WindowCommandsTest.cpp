/*
 * Runs one scene script that registers buttons, variables, names and speeds, opens the message
 * window and sends it control messages, then reads the results back through the settings
 * functions. The order in the script matters: the setup comes before openwindow, and control
 * messages stand on both sides of it.
 */
#include <gtest/gtest.h>

#include "MessageWindowFixture.h"

namespace msgwin_test {
namespace {

TEST_F(MessageWindowTest, SceneCommandsSetTheWindowUpAndReachTheOpenWindow) {
    Open("result 2\n .word 0\n", R"(
        addbutton "b.bin", 3, 10, 20, 30, 40
        windowvar 0, 8
        windowvar 1, 100000
        addcallname "c.bin"
        addspeed 4
        addspeed 1
        voiceext ".ogg"
        reloadfont
        windowcontrol 2, 0, 0, 0, 0
        openwindow "msg.bin", 0, -1
        windowcontrol 2, 0, 0, 0, 0
        windowcontrol 0, 7, 0, 0, 0
)");
    ASSERT_EQ(WindowButtonDefs().size(), 1u);
    const WindowButtonDef& button = WindowButtonDefs()[0];
    EXPECT_EQ(button.script, "b.bin");
    EXPECT_EQ(button.enableMask, 3);
    int slide[4] = {};
    CurrentAVGVCPManager().GetButtonSlide(0, &slide[0], &slide[1], &slide[2], &slide[3]);
    EXPECT_EQ(slide[0], 10);
    EXPECT_EQ(slide[3], 40);
    // "windowvar 0, 8" ties window variable 0 to game variable 8, so the value written here must
    // show up there.
    SetWindowVariable(0, 77);
    EXPECT_EQ(*VarPtr(kVariableGame, 8), 77);
    ASSERT_NE(GetCallScriptName(0), nullptr);
    EXPECT_EQ(*GetCallScriptName(0), "c.bin");
    EXPECT_EQ(GetMessageSpeed(1), 1);
    EXPECT_EQ(GetVoiceExtension(), ".ogg");
    // The window's first update took the font request; only the message after it arrived.
    EXPECT_EQ(TakeFontReloadRequest(), 0);
    EXPECT_EQ(Window()->SceneDrawingOn(), 0);
}

}  // namespace
}  // namespace msgwin_test
