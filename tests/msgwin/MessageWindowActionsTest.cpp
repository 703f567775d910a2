/*
 * Tests what a message window does with input and with control messages. Some tests build a bare
 * window and call ReadInput or SendMessage directly, looking at the pending action; others open a
 * script and run frames, looking at the mode, the backlog count and read flags. The read flag of
 * the current passage decides whether Control may skip, so tests set it before they press the key.
 * The remaining tests cover which window counts as current, the window variables and the reopening
 * of a window from kept state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "MessageWindowFixture.h"
#include "support/SjisLiteral.h"

namespace msgwin_test {
namespace {

using Event = platform::headless::InputEvent;

Event Key(GameKey key) {
    return Event{Event::Type::KeyDown, kGameKeyScanCodes[static_cast<int>(key)]};
}
Event Button(int button) {
    return Event{Event::Type::ButtonDown, button};
}

// The first input of the frame in this order: click, right click, Space, Control (when
// skipping is allowed), Return or keypad Enter, Shift.
TEST_F(MessageWindowTest, ReadInputTakesTheFirstInputInItsOrder) {
    struct Case {
        std::vector<Event> events;
        int rightClickOn;
        int passageRead;
        int action;
    };
    // Neighbouring rows differ in one setting. Rows two and three both press the right button and
    // Space, and Space wins once right clicks are off. Rows four and five both press Control and
    // Return, and Return wins once the passage is unread.
    const Case cases[] = {
        {{Button(0), Button(1), Key(GameKey::Space)}, 1, 1, kActionClick},
        {{Button(1), Key(GameKey::Space)}, 1, 1, kActionRightClick},
        {{Button(1), Key(GameKey::Space)}, 0, 1, kActionSpaceKey},
        {{Key(GameKey::RightControl), Key(GameKey::Return)}, 0, 1, kActionSkipKey},
        {{Key(GameKey::RightControl), Key(GameKey::Return)}, 0, 0, kActionEnterKey},
        {{Key(GameKey::NumpadEnter), Key(GameKey::LeftShift)}, 0, 0, kActionEnterKey},
        {{Key(GameKey::RightShift), Key(GameKey::LeftControl)}, 0, 0, kActionInstantKey},
        {{Key(GameKey::Up)}, 1, 1, kActionNone},
    };
    // This window is never attached to the task list, so ReadInput runs just when the loop calls
    // it.
    MessageWindow window(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        CurrentAVGVCPManager().SetRightClickEnabled(c.rightClickOn);
        // Passage number and read flag number must agree: skipping is allowed when the flag of the
        // current passage is set.
        CurrentAVGVCPManager().SetPassage(2);
        SetReadFlag(2, c.passageRead);
        input_.QueueFrame(c.events);
        UpdateInput();
        window.SetPendingAction(kActionNone);
        window.ReadInput();
        EXPECT_EQ(window.PendingAction(), c.action);
        // The same events go out again as releases in a second frame. Without it, keys held from
        // one case would still be down in the next and blur its result.
        std::vector<Event> releases = c.events;
        for (Event& e : releases) {
            e.type = e.type == Event::Type::KeyDown ? Event::Type::KeyUp : Event::Type::ButtonUp;
        }
        input_.QueueFrame(releases);
        UpdateInput();
    }
}

TEST_F(MessageWindowTest, InputActsByTheMode) {
    SetReadFlag(2, 1);
    Open(kPlainPages);
    Frame();
    ASSERT_EQ(Window()->Mode(), kModePageWait);
    // Shift does nothing in a page wait; Space suspends; Return resumes.
    struct Step {
        GameKey key;
        int mode;
    };
    // The steps form a chain: each starts in the mode that the one before it left, so their order
    // matters.
    for (const Step& step :
         {Step{GameKey::LeftShift, kModePageWait}, Step{GameKey::Space, kModeSuspended},
          Step{GameKey::LeftShift, kModeSuspended}, Step{GameKey::Return, kModePageWait}}) {
        Press(step.key);
        Frame();
        EXPECT_EQ(Window()->Mode(), step.mode) << static_cast<int>(step.key);
    }
    // Return only brought the window back from suspension and the page stayed. The next Enter,
    // pressed in the page wait, is the one that moves on to the second page.
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 1);
    Press(GameKey::NumpadEnter);
    Frames(2);
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 2);
}

TEST_F(MessageWindowTest, ControlContinuesATimedWaitOnlyWhenTheScriptAllowsIt) {
    SetReadFlag(2, 1);
    for (const int allowed : {0, 1}) {
        SCOPED_TRACE(allowed);
        // The loop value serves as both the script's setting and the expected flag. setread 9
        // comes after a wait of 100 frames, so within two frames only Control can have brought the
        // script there.
        Open("passage 2\n allowedactions " + std::to_string(allowed) +
             "\n waitframes 100\n result 3\n .word 0\n setread 9\n result 2\n .word 0\n");
        Frame();
        ASSERT_EQ(Window()->Mode(), kModeTimedWait);
        Hold(GameKey::LeftControl);
        Frames(2);
        EXPECT_EQ(IsRead(9), allowed);
        Release(GameKey::LeftControl);
        SetReadFlag(9, 0);
        // Both rounds share one fixture, so the tasks and script files of the first have to go,
        // and the saved sets be bound anew, before Open can start from a clean state.
        DeleteAllTasks();
        ReleaseNovelFileMgrInfos();
        BindSavedSets();
    }
}

TEST_F(MessageWindowTest, WindowControlValuesOutsideTheProtocolAreIgnored) {
    AddCallScriptName("a.bin");
    MessageWindow window(nullptr);
    struct Case {
        int code, value;
        std::uint16_t size;
        int action;
    };
    // A full record is five ints, 20 bytes, and the one announced with 16 is ignored whatever it
    // holds. For code 1 the value is an index into the call script names; just one was added, so 0
    // is accepted while 1 and -1 are not.
    const Case cases[] = {
        {0, 0, 20, kActionSpaceKey}, {0, 5, 20, kActionVoiceButton},  {0, 6, 20, kActionNone},
        {0, -1, 20, kActionNone},    {1, 0, 20, kActionScriptButton}, {1, 1, 20, kActionNone},
        {1, -1, 20, kActionNone},    {0, 1, 16, kActionNone},         {9, 0, 20, kActionNone},
    };
    for (const Case& c : cases) {
        window.SetPendingAction(kActionNone);
        const WindowControlRecord record{{c.code, c.value, 0, 0, 0}};
        window.SendMessage(kTaskMessageWindowControl, &record, c.size);
        EXPECT_EQ(window.PendingAction(), c.action) << c.code << ", " << c.value;
    }
    // The name was set by the accepted record {1, 0}, and the rejected ones after it left it
    // alone.
    EXPECT_EQ(window.AuxText(), "a.bin");
    // Codes 2 and 3 take effect within SendMessage itself: no frame runs before the checks.
    const WindowControlRecord layersOff{{2, 0, 0, 0, 0}};
    window.SendMessage(kTaskMessageWindowControl, &layersOff, sizeof(layersOff));
    EXPECT_EQ(window.SceneDrawingOn(), 0);
    const WindowControlRecord skipBlock{{3, 1, 0, 0, 0}};
    window.SendMessage(kTaskMessageWindowControl, &skipBlock, sizeof(skipBlock));
    EXPECT_EQ(CurrentAVGVCPManager().GetSkipBlock(), 1);
}

TEST_F(MessageWindowTest, AnOlderWindowLeavesTheNewerOneItsPlace) {
    // The older window is on the heap so that it can be deleted while the newer one still exists.
    // Its destructor must leave the current window pointer alone and take away no listener but its
    // own.
    auto* older = new MessageWindow(nullptr);
    MessageWindow newer(nullptr);
    EXPECT_EQ(MessageWindow::Current(), &newer);
    delete older;
    EXPECT_EQ(MessageWindow::Current(), &newer);
    EXPECT_EQ(MouseListenerCount(), 1);
}

TEST_F(MessageWindowTest, TheWindowVariablesStayInsideTheGameVariables) {
    SetWindowVariableIndex(0, 12);
    // An index this far outside the game variables makes the slot inert: writing 6 has no effect
    // and reading gives 0.
    SetWindowVariableIndex(1, 100000);
    SetWindowVariableIndex(2, 13);
    SetWindowVariable(0, 5);
    SetWindowVariable(1, 6);
    // Slot 2 is not usable, so game variable 13 stays 0 even though the slot was pointed at it.
    SetWindowVariable(2, 7);
    EXPECT_EQ(*VarPtr(kVariableGame, 12), 5);
    EXPECT_EQ(GetWindowVariable(0), 5);
    EXPECT_EQ(GetWindowVariable(1), 0);
    EXPECT_EQ(*VarPtr(kVariableGame, 13), 0);
}

// A loaded game reopens in its kept mode after an eight-frame fade; input waits for the fade.
TEST_F(MessageWindowTest, AReopenedWindowFadesInAndAnUnknownKeptModeWaitsForAPage) {
    BindSavedSets();
    WriteMessage("msg.bin", "page \"一\", \"\"\n result 7\n .word 0\n result 2\n .word 0\n");
    // The state a loaded game would bring is put together by hand: an open message file, one
    // backlog entry and a window mode of 7, which the window doesn't know.
    CurrentNovelFileMgrInfo().PushFile()->Open("msg.bin");
    CurrentAVGVCPManager().AddBacklogEntry(0, -1, 1);
    CurrentAVGVCPManager().SetWindowMode(7);
    auto* owner = new ScriptTask(nullptr);
    owner->AttachAsRootFirst();
    auto* window = new MessageWindow(owner);
    window->Attach();
    window->BeginScripted();
    Frame();
    EXPECT_EQ(window->Mode(), kModeNone);
    EXPECT_EQ(window->ShownText(), "一\n"_sjis);
    Click(0);
    Frames(6);
    EXPECT_EQ(window->Mode(), kModeNone);
    Frames(2);
    EXPECT_EQ(window->Mode(), kModePageWait);
    // The one entry is the one added by hand above. The click made during the fade was dropped and
    // not kept for later, or a second page would have followed.
    EXPECT_EQ(CurrentAVGVCPManager().BacklogCount(), 1);
}

}  // namespace
}  // namespace msgwin_test
