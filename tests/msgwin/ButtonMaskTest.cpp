// The window's buttons come back as they stood: after a script called from a page, and after
// paging through the backlog at a choice, which hides the skip and auto buttons. Button 0's
// parts 1 to 5 stand for the mask's bits 1 to 5 (skip, auto, back, forward, voice); the scene
// binds window variable 0, which receives the mask.
#include <gtest/gtest.h>

#include <string>

#include "MessageWindowFixture.h"
#include "parts/MenuPart.h"
#include "parts/PartFactory.h"
#include "scene/PartFactoryHooks.h"
#include "scene/TaskMessage.h"

namespace msgwin_test {
namespace {

constexpr int kMaskVariable = 9;

constexpr const char* kSceneSetup = R"(
        windowvar 0, 9
        addbutton "buttons.bin", 1, 0, 0, 0, 0
)";

constexpr const char* kButtons = R"(
        part 1, 0, 0, image
        part 2, 0, 0, image
        part 3, 0, 0, image
        part 4, 0, 0, image
        part 5, 0, 0, image
        result 4
        .word 0
image:
        .word 3, 0x50000, 0, 10, 10, 0
)";

// Every window action and button allowed, on a read passage so that skipping is.
constexpr const char* kAllowed = R"(
        allowedactions 3
        allowaction 0
        allowaction 1
        allowaction 2
        allowaction 3
        allowaction 4
        allowaction 5
        passage 2
)";

// The bits of button 0's parts 1 to 5 that are shown and enabled.
int ShownParts() {
    int bits = 0;
    for (Task* task : GetTaskList()) {
        auto* part = dynamic_cast<MenuPart*>(task);
        if (part != nullptr && part->IsAlive() && part->IsShown() == 1 && part->IsEnabled() == 1) {
            bits |= 1 << part->Id();
        }
    }
    return bits;
}

int Mask() {
    return *VarPtr(kVariableGame, kMaskVariable);
}

class ButtonMaskTest : public MessageWindowTest {
protected:
    void SetUp() override {
        MessageWindowTest::SetUp();
        InstallPartFactory();
        SetReadFlag(2, 1);
        WriteScene("buttons.bin", kButtons);
    }
    void TearDown() override {
        MessageWindowTest::TearDown();
        SetPartFactoryHooks({});
    }

    void Control(int code, int value) {
        const WindowControlRecord record{{code, value, 0, 0, 0}};
        SendToMessageWindow(kTaskMessageWindowControl, &record, sizeof(record));
        Frame();
    }
};

TEST_F(ButtonMaskTest, AScriptCalledFromAPageReturnsToTheButtonsOfThePage) {
    // The called screen waits for a click and ends.
    WriteScene("menu.bin", "result 9\n.word 0\nresult 1\n.word 0\n");
    Open(std::string(kAllowed) + R"(
        rightclickon
        auxtext "menu.bin"
        page "一", ""
        result 7
        .word 0
        page "二", ""
        result 7
        .word 0
        result 2
        .word 0
    )",
         kSceneSetup);
    Click(0);
    Frames(2);
    ASSERT_EQ(Window()->Mode(), kModePageWait);
    // The second and last page: all but forward (no next page) and voice (none).
    const int page = 0b001111;
    ASSERT_EQ(Mask(), page);
    ASSERT_EQ(ShownParts(), page & 0b111110);

    Click(1);
    Frames(3);
    EXPECT_EQ(ShownParts(), 0) << "hidden while the called script runs";
    Click(0);
    Frames(3);
    EXPECT_EQ(Window()->Mode(), kModePageWait);
    EXPECT_EQ(Mask(), page);
    EXPECT_EQ(ShownParts(), page & 0b111110);
}

TEST_F(ButtonMaskTest, PagingTheBacklogAtAChoiceKeepsTheChoicesButtons) {
    Open(std::string(kAllowed) + R"(
        page "一", ""
        result 7
        .word 0
        page "二", ""
        result 7
        .word 0
        beginchoices
        textchoice "甲", chosen
        textchoice "乙", chosen
        result 4
        .word 0
    chosen:
        result 2
        .word 0
    )",
         kSceneSetup);
    for (int page = 0; page < 2; ++page) {
        Click(0);
        Frames(3);
    }
    ASSERT_EQ(Window()->Mode(), kModeChoice);
    // The choice hides skip and auto; the last page has neither a next page nor a voice.
    const int choice = 0b001001;
    ASSERT_EQ(Mask(), choice);

    Control(0, 3);  // back to the first page: forward instead of back
    EXPECT_EQ(Mask(), 0b010001);
    EXPECT_EQ(ShownParts(), 0b010000);
    Control(0, 4);
    EXPECT_EQ(Window()->Mode(), kModeChoice);
    EXPECT_EQ(Mask(), choice);
    EXPECT_EQ(ShownParts(), choice & 0b111110);
}

}  // namespace
}  // namespace msgwin_test
