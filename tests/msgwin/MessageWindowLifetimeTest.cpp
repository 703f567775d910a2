#include <gtest/gtest.h>

#include "MessageWindowFixture.h"

namespace msgwin_test {
namespace {

// The scene opens a second window as soon as the first one has finished.
TEST_F(MessageWindowTest, AWindowOpenedRightAfterTheLastOneClosedOpens) {
    WriteMessage("msg.bin", "result 1\n .word 0\n");
    WriteMessage("second.bin", "result 2\n .word 0\n");
    WriteScene("BaseSys.bin", R"(
        openwindow "msg.bin", 0, -1
        result 5
        .word 0
        openwindow "second.bin", 0, -1
        result 5
        .word 0
)");
    script_ = new ScriptTask(nullptr);
    script_->EnableMessageWindow();
    script_->AttachAsRootFirst();
    ASSERT_EQ(script_->LoadScript("BaseSys.bin"), 1);
    Frames(4);
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->IsAlive());
    EXPECT_EQ(Window()->Mode(), kModePageWait);
}

}  // namespace
}  // namespace msgwin_test
