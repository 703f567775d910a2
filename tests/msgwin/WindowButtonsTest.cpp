// What the window tells its children when it reopens, suspends and resumes, and how a
// button's slide in ends.
#include <gtest/gtest.h>

#include <vector>

#include "MessageProbe.h"
#include "MessageWindowFixture.h"
#include "msgwin/MessageButton.h"

namespace msgwin_test {
namespace {

// The commands a task received for all parts at once (part id -1).
std::vector<int> AllPartCommands(const MessageProbe& probe) {
    std::vector<int> commands;
    for (const MessageProbe::Received& r : probe.received) {
        if (r.message == kTaskMessagePartCommand && r.a == -1) {
            commands.push_back(r.b);
        }
    }
    return commands;
}

TEST_F(MessageWindowTest, AReopenedWindowSlidesInTheButtonsThatWereIn) {
    BindSavedSets();
    WriteMessage("msg.bin", "page \"一\", \"\"\n result 7\n .word 0\n result 2\n .word 0\n");
    CurrentNovelFileMgrInfo().PushFile()->Open("msg.bin");
    CurrentAVGVCPManager().AddBacklogEntry(0, -1, 1);
    CurrentAVGVCPManager().SetButtonFlags(5, 1);
    auto* owner = new ScriptTask(nullptr);
    owner->AttachAsRootFirst();
    auto* window = new MessageWindow(owner);
    window->Attach();
    auto* probe = new MessageProbe(window);
    probe->Attach();
    window->BeginScripted();
    Frame();
    ASSERT_EQ(probe->Firsts(kTaskMessageWindowControl), std::vector<int>{6});
    EXPECT_EQ(probe->Of(kTaskMessageWindowControl)[0].b, 5);
}

TEST_F(MessageWindowTest, ASuspendHidesTheChildrenAndAResumeShowsThemAgain) {
    Open(kPlainPages);
    Frame();
    ASSERT_EQ(Window()->Mode(), kModePageWait);
    auto* probe = new MessageProbe(Window());
    probe->Attach();
    Press(GameKey::Space);
    EXPECT_EQ(Window()->Mode(), kModeSuspended);
    EXPECT_EQ(probe->Firsts(kTaskMessageWindowControl), std::vector<int>{4});
    Press(GameKey::Return);
    EXPECT_EQ(Window()->Mode(), kModePageWait);
    EXPECT_EQ(probe->Firsts(kTaskMessageWindowControl), (std::vector<int>{4, 5}));
}

// Over eight frames: the parts come back disabled at the start and are enabled at the end.
TEST_F(MessageWindowTest, AButtonSlidingInEnablesItsPartsAtTheEndOfTheSlide) {
    WriteScene("b.bin", "result 5\n .word 0\n");
    Open(kPlainPages, "addbutton \"b.bin\", 1, 100, 400, 100, 520\n");
    MessageButton* button = nullptr;
    for (Task* task : GetTaskList()) {
        if (auto* b = dynamic_cast<MessageButton*>(task)) {
            button = b;
        }
    }
    ASSERT_NE(button, nullptr);
    auto* probe = new MessageProbe(button);
    probe->Attach();
    Window()->SendButtonCommand(0, 0, 0, 0, 0, 0);
    Frames(7);
    EXPECT_EQ(AllPartCommands(*probe), (std::vector<int>{6, 4}));
    EXPECT_EQ(button->SlideFlags(), 0);
    Frame();
    EXPECT_EQ(AllPartCommands(*probe), (std::vector<int>{6, 4, 3}));
    EXPECT_EQ(button->SlideFlags(), 2);
}

}  // namespace
}  // namespace msgwin_test
