// The script task: wait codes, fades, clicks, child scripts, messages and the step's budget.
#include "scene/ScriptTask.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SingletonHolder.h"
#include "draw2d/RenderListFixture.h"
#include "platform_sound/RiffFixtures.h"
#include "save/ConfigFile.h"
#include "scene/CursorTask.h"
#include "scene/ProbeTask.h"
#include "scene/SceneFixture.h"
#include "scene/SystemTask.h"
#include "scene/WindowSettings.h"
#include "sound/DirectSoundModule.h"
#include "sound/ScriptedSoundDevice.h"
#include "sound/SoundManager.h"

namespace {

using scene_test::ProbeTask;
using scene_test::SceneFixture;

// The message window's stand-in: counts what the script task asks of it.
struct WindowDouble : Task {
    // The newest double becomes the current one. The destructor clears the pointer only while it
    // still names this object, so deleting an older double cannot hide a newer one from the
    // current hook.
    explicit WindowDouble(Task* owner) : Task(owner) { current = this; }
    ~WindowDouble() override {
        if (current == this) {
            current = nullptr;
        }
    }
    // Reset leaves this pointer alone: it follows the construction and destruction of the doubles,
    // while the counters below are plain totals that a test has to start from zero.
    static inline WindowDouble* current = nullptr;
    static inline int created = 0;
    static inline int begun = 0;
    static inline int begunScripted = 0;
    static inline int lastFlags = 0;
    static inline int lastMask = 0;

    // The lambdas capture nothing and work on the static members, so the hooks stay usable
    // whichever double exists, or none. The create hook hands back a new window with its owner and
    // leaves any further wiring to the caller.
    static MessageWindowHooks Hooks() {
        MessageWindowHooks hooks;
        hooks.current = [] { return static_cast<Task*>(current); };
        hooks.create = [](Task* owner) -> Task* {
            ++created;
            return new WindowDouble(owner);
        };
        hooks.begin = [](Task*, int flags, int mask) {
            ++begun;
            lastFlags = flags;
            lastMask = mask;
        };
        hooks.beginScripted = [](Task*) { ++begunScripted; };
        return hooks;
    }
    static void Reset() { created = begun = begunScripted = lastFlags = lastMask = 0; }
};

// A message window's stand-in for message 5: counts the close requests it gets.
struct ClosingWindow : Task {
    explicit ClosingWindow(Task* owner) : Task(owner) {
        // A copy of the base handlers with one message added, built once and shared by every
        // window of this type. Being static, it outlives each window that was given it.
        static const Handlers table =
            Handlers(BaseHandlers()).Message(kTaskMessageCloseWindow, &ClosingWindow::OnClose);
        UseHandlers(table);
    }
    int OnClose(const void*, std::uint16_t) {
        ++closes;
        return 0;
    }
    int closes = 0;
};

// Most scripts here set a register behind the wait under test. Registers start at 0, so a register
// still at 0 means the script has not gone on, and the closing "result 5" leaves it waiting with
// its registers readable.
class ScriptTaskTest : public SceneFixture {
protected:
    // The fixture's own set-up has to come first, since it starts the device and empties the scene
    // tables. The double's counters are process-wide and would otherwise carry over from the test
    // before.
    void SetUp() override {
        SceneFixture::SetUp();
        WindowDouble::Reset();
    }

    // A root script task running the source.
    ScriptTask& Start(const std::string& source, Task* parent = nullptr) {
        // Each call overwrites the same t.bin, so a test runs one source at a time. The assembly
        // is kept because tests look up label addresses and string numbers in it.
        assembly_ = WriteScene("t.bin", source);
        auto* task = new ScriptTask(parent);
        if (parent != nullptr) {
            task->Attach();
        } else {
            task->AttachAsRootFirst();
        }
        // An EXPECT, because the ASSERT macros return without a value and so cannot stand in a
        // function that returns a reference. The reference dangles once DeleteAllTasks has run.
        EXPECT_EQ(task->LoadScript("t.bin"), 1);
        return *task;
    }

    std::uint32_t Reg(ScriptTask& task, int index) { return task.Machine().GetRegisterMain(index); }

    vcpasm::Assembly assembly_;
};

TEST_F(ScriptTaskTest, EachWaitCodeLeadsToItsCommand) {
    struct Case {
        std::uint32_t code;
        int command;  // after the first frame; -1: the script has ended
    };
    // Codes 3, 5 and 8 all lead to command 4, and codes 0 and 11 both leave command 0, so the
    // command alone does not tell which code was given.
    const Case cases[] = {{0, 0}, {1, -1}, {2, -1}, {3, 4}, {4, 3},  {5, 4},
                          {6, 5}, {7, 6},  {8, 4},  {9, 8}, {10, 9}, {11, 0}};
    for (const Case& c : cases) {
        ScriptTask& task = Start("result " + std::to_string(c.code) + "\n.word 0\n");
        Frame();
        if (c.command == -1) {
            // The ended task is looked at straight after its own frame, before another task walk
            // or DeleteAllTasks can remove the object.
            EXPECT_FALSE(task.IsAlive()) << "code " << c.code;
            EXPECT_EQ(task.GetHideCount(), 1) << "code " << c.code;
        } else {
            EXPECT_TRUE(task.IsAlive()) << "code " << c.code;
            EXPECT_EQ(task.GetCommand(), c.command) << "code " << c.code;
            EXPECT_EQ(task.GetState(), 2) << "code " << c.code;
        }
        // Without this the scripts of earlier cases would still be in the task list and run in the
        // next case's frame.
        DeleteAllTasks();
    }
}

// Wait code 2 asks the system task to close the windows below it, then ends the script.
TEST_F(ScriptTaskTest, WaitCodeTwoClosesTheWindowsBelowTheSystemTaskAndEnds) {
    auto* system = new SystemTask(nullptr);
    system->AttachAsRootFirst();
    // Window and script are both children of the system task: the script's request goes up to its
    // parent, which passes the close message down to the window.
    auto* window = new ClosingWindow(system);
    window->Attach();
    ScriptTask& task = Start("result 2\n.word 0\n", system);
    Frame();
    EXPECT_EQ(window->closes, 1);
    EXPECT_FALSE(task.IsAlive());
}

// Alpha is held as 16.16 fixed point: 255 is 0xFF0000, and a quarter of it is 0x3FC000, which is
// 63.75. Four such steps add up to 0xFF0000 with no remainder.
TEST_F(ScriptTaskTest, AFourFrameFadeStepsBy63Point75AndEndsAtExactly255) {
    ScriptTask& task = Start(R"(
        overlayon
        overlayalpha 0
        overlayfade 255, 4
        result 6
        .word 0
        mov r1, 1
        result 5
        .word 0
    )");
    // This frame runs the commands and takes up wait code 6; the first fade step comes with the
    // next frame.
    Frame();
    const std::int32_t expected[] = {0x3FC000, 0x7F8000, 0xBF4000, 0xFF0000};
    for (std::int32_t alpha : expected) {
        Frame();
        EXPECT_EQ(task.Screen().overlayAlpha, alpha);
    }
    // The frame that reaches the target does not yet resume the script. That takes one more frame,
    // which sets r1 and ends at code 5, hence command 4.
    EXPECT_EQ(Reg(task, 1), 0u);
    Frame();
    EXPECT_EQ(Reg(task, 1), 1u);
    EXPECT_EQ(task.GetCommand(), 4);
}

TEST_F(ScriptTaskTest, ACrossFadeEndsWithTheNewImageOpaque) {
    ScriptTask& task = Start(R"(
        overlayon
        overlayimage 0
        overlayalpha 255
        crossfade 2, 3
        result 6
        .word 0
        result 5
        .word 0
    )");
    // One frame for the commands and two fade steps of 255 / 3 = 85 each: 255 - 170 = 85, which is
    // 0x55 in the whole part of the alpha.
    Frames(3);
    EXPECT_EQ(task.Screen().nextImage, 2);
    EXPECT_EQ(task.Screen().overlayAlpha, 0x550000);
    // With the last step the new image takes the overlay's place, the alpha jumps back to full,
    // and -1 marks that no next image is pending.
    Frame();
    EXPECT_EQ(task.Screen().overlayImage, 2);
    EXPECT_EQ(task.Screen().overlayAlpha, 0xFF0000);
    EXPECT_EQ(task.Screen().nextImage, -1);
}

TEST_F(ScriptTaskTest, EmptyFadesAndWaitsFinishAtOnceAndTargetsStayInRange) {
    struct Case {
        const char* setup;
        std::uint32_t code;
        int framesUntilResumed;
    };
    // Counting for "waitcount 2": frame 1 runs the command, frames 2 and 3 count, frame 4 sets r1.
    // Zero and negative lengths take one waiting frame, so 3. The target 0x7FFFFFFF would not fit
    // once shifted by 16 bits, so it has to be limited to 255 first.
    const Case cases[] = {
        // A wait ends in the frame after its command; the script goes on in the next one.
        {"overlayfade 255, 0", 6, 3},
        {"overlayfade 255, -3", 6, 3},
        {"overlayfade 0x7FFFFFFF, 1", 6, 3},
        {"tintfade 0, 255, 0", 7, 3},
        {"waitcount 0", 10, 3},
        {"waitcount -5", 10, 3},
        {"waitcount 2", 10, 4},
        // No such layer: the script goes on at once.
        {"tintfade 5, 255, 10", 7, 2},
        {"tintfade -1, 255, 10", 7, 2},
    };
    for (const Case& c : cases) {
        ScriptTask& task = Start(std::string(c.setup) + "\nresult " + std::to_string(c.code) +
                                 "\n.word 0\nmov r1, 1\nresult 5\n.word 0\n");
        int frames = 0;
        // The limit of ten frames keeps a script that does not resume from hanging the test; the
        // count of 10 then fails the comparison below.
        while (Reg(task, 1) == 0 && frames < 10) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilResumed) << c.setup;
        EXPECT_GE(task.Screen().overlayAlpha, 0) << c.setup;
        EXPECT_LE(task.Screen().overlayAlpha, 0xFF0000) << c.setup;
        EXPECT_LE(task.Screen().tintValue[0], 0xFF0000) << c.setup;
        DeleteAllTasks();
    }
}

TEST_F(ScriptTaskTest, ALoopWithoutAZeroWordYieldsAfterTheBudget) {
    ScriptTask& task = Start(R"(
        loop:
        add r0, 1
        jmp loop
    )");
    Frame();
    // The budget counts instructions and commands, alternately add and jmp here.
    EXPECT_EQ(Reg(task, 0), ScriptTask::kWordBudget / 2);
    // Running out of budget leaves the task in the same state as a script that stopped at a zero
    // word, so the next frame simply goes on with it.
    EXPECT_EQ(task.GetState(), 2);
    Frame();
    // The second step continues inside the loop with r0 kept, and adds another half of the budget
    // to the first half.
    EXPECT_EQ(Reg(task, 0), ScriptTask::kWordBudget);
}

TEST_F(ScriptTaskTest, AChildScriptPausesAndHidesTheOthersAndOnlyCodeZeroBringsThemBack) {
    WriteScene("child.bin", "result 1\n.word 0\n");
    auto* other = new ProbeTask("other");
    ScriptTask& task = Start(R"(
        callscript "child.bin", 3
        result 5
        .word 0
        mov r1, 7
        result 5
        .word 0
    )");
    // Attached before the first frame, so that the probe is already there when callscript pauses
    // and hides the other tasks.
    other->AttachToParent(&task);
    Frame();
    // The child ran in the same walk, ended, and the caller goes on in the next frame.
    EXPECT_EQ(task.GetCommand(), 2);
    Frame();
    EXPECT_EQ(Reg(task, 1), 7u);
    // The child ended with code 1: the caller has gone on, yet the probe is still asleep and
    // hidden, once each.
    EXPECT_EQ(other->GetSleepCount(), 1);
    EXPECT_EQ(other->GetHideCount(), 1);

    // Code 0 (message 6's call) resumes and shows them.
    const ChildFinishedRecord done{0, 3};
    task.SendMessage(kTaskMessageChildFinished, &done, sizeof(done));
    EXPECT_EQ(other->GetSleepCount(), 0);
    EXPECT_EQ(other->GetHideCount(), 0);
}

TEST_F(ScriptTaskTest, MessagesWithRecordsOfAnotherSizeAreIgnored) {
    ScriptTask& task = Start(R"(
        result 4
        .word 0
        target:
        mov r1, 5
        result 5
        .word 0
    )");
    Frames(2);
    // State 3 is the wait that code 4 leads to, reached in the second frame. The messages below
    // are meant to arrive during it.
    ASSERT_EQ(task.GetState(), 3);
    const std::int32_t target = static_cast<std::int32_t>(assembly_.Label("target"));
    // The third field is the address to go on from. The second must be 0 for the jump to happen;
    // the record after this one differs only there.
    const PartNotifyRecord notify{{9, 0, target, 0, 0, 0}};
    const PartNotifyRecord notDecided{{9, 1, target, 0, 0, 0}};
    const ChildFinishedRecord finished{1, 0};

    // Two of these three carry a size smaller than their record, and the middle one has the full
    // size but a 1 in its second field. The command must still be 0 after all of them.
    task.SendMessage(kTaskMessagePartNotify, &notify, 20);
    task.SendMessage(kTaskMessagePartNotify, &notDecided, sizeof(notDecided));
    task.SendMessage(kTaskMessageChildFinished, &finished, 4);
    EXPECT_EQ(task.GetCommand(), 0);
    task.SendMessage(kTaskMessagePartNotify, &notify, sizeof(notify));
    // The message itself sets the command; the code at the target runs in the next frame.
    EXPECT_EQ(task.GetCommand(), 2);
    Frame();
    EXPECT_EQ(Reg(task, 1), 5u);

    task.SendMessage(kTaskMessageChildFinished, &finished, sizeof(finished));
    // The frame before ended at "result 5", which leaves command 4, so the 2 can only come from
    // this message.
    EXPECT_EQ(task.GetCommand(), 2);
}

TEST_F(ScriptTaskTest, ARightClickJumpsToTheCancelLabelOnlyWhenOneIsSet) {
    for (const bool withLabel : {true, false}) {
        // The label case jumps past the zero word to "back"; -1 stands for no label. The rest of
        // the source is the same, so r2 tells the two apart: 9 after the jump, 0 without it.
        ScriptTask& task = Start(std::string(withLabel ? "cancel back\n" : "cancel -1\n") + R"(
            result 4
            .word 0
            back:
            mov r2, 9
            result 5
            .word 0
        )");
        Frames(2);
        Click(1);
        Frame();
        EXPECT_EQ(Reg(task, 2), withLabel ? 9u : 0u);
        if (!withLabel) {
            // Without a label the click changes nothing: the script is still in the wait of code
            // 4.
            EXPECT_EQ(task.GetState(), 3);
        }
        DeleteAllTasks();
    }
}

TEST_F(ScriptTaskTest, ALeftClickEndsWaitCodeNine) {
    ScriptTask& task = Start("result 9\n.word 0\nmov r1, 3\nresult 5\n.word 0\n");
    // The third frame brings the script into state 7, where it waits for the click; the click is
    // sent after that.
    Frames(3);
    EXPECT_EQ(task.GetState(), 7);
    Click(0);
    Frame();
    EXPECT_EQ(Reg(task, 1), 3u);
}

TEST_F(ScriptTaskTest, TheEnabledTasksOwnLoadRequestSwapsTheSetsAndReopensTheWindow) {
    BindSavedSets();
    SetMessageWindowHooks(WindowDouble::Hooks());
    auto* system = new SystemTask(nullptr);
    system->AttachAsRootFirst();
    ScriptTask& task = Start("result 8\n.word 0\n", system);
    // The load request is taken up for the task that was enabled, so this has to come before the
    // first frame.
    task.EnableMessageWindow();
    auto* part = new ProbeTask("part");
    part->AttachToParent(&task);

    // The request, the children killed, gone (command 7 next), then the swap.
    Frames(3);
    // Three frames in, set 0 is still current; the swap happens in the fourth frame, after the
    // attached part has been dealt with.
    EXPECT_EQ(CurrentSlotIndex(), 0);
    Frame();
    EXPECT_EQ(CurrentSlotIndex(), 1);
    EXPECT_EQ(WindowDouble::created, 1);
    // The reopened window is started through beginScripted, whereas openwindow in a script goes
    // through begin with its flags and mask.
    EXPECT_EQ(WindowDouble::begunScripted, 1);
    EXPECT_EQ(task.GetState(), 4);
    // The script machine's global area has to move with the sets. If it stayed on set 0, scripts
    // would read and write the variables of the set that is no longer current.
    EXPECT_EQ(VCPGetGlobalArea(), NovelFileMgrInfoOfSet(1).GetVariables());
}

TEST_F(ScriptTaskTest, OneMessageWindowOpensAndOnlyFromTheEnabledTask) {
    BindSavedSets();
    SetMessageWindowHooks(WindowDouble::Hooks());
    // Both commands run in one step. Their numbers differ, so the recorded flags and mask show
    // which of the two opened the window: 1 and 2, the first.
    const std::string source = R"(
        openwindow "msg.bin", 1, 2
        openwindow "msg.bin", 3, 4
        result 5
        .word 0
    )";
    WriteMessage("msg.bin", "result 1\n.word 0\n");
    // This task is not enabled, so the same source must open nothing.
    Start(source);
    Frame();
    EXPECT_EQ(WindowDouble::created, 0);
    DeleteAllTasks();

    ScriptTask& enabled = Start(source);
    enabled.EnableMessageWindow();
    Frame();
    EXPECT_EQ(WindowDouble::created, 1);
    EXPECT_EQ(WindowDouble::begun, 1);
    EXPECT_EQ(WindowDouble::lastFlags, 1);
    EXPECT_EQ(WindowDouble::lastMask, 2);
    ASSERT_NE(WindowDouble::current, nullptr);
    EXPECT_EQ(WindowDouble::current->GetParent(), &enabled);
    // The second openwindow left no entry either: one message script is on the stack, not two.
    ASSERT_EQ(CurrentNovelFileMgrInfo().Depth(), 1);
    EXPECT_EQ(CurrentNovelFileMgrInfo().Top()->Name(), "msg.bin");
}

}  // namespace

namespace {

TEST_F(ScriptTaskTest, SystemVariablesComeFromTheCodeOnlyWhenItHoldsThemAll) {
    auto* cursor = new CursorTask(nullptr);
    cursor->AttachAsRootLast();
    // The table stands last in the code, so a count of 4 reaches one word past the end and is
    // refused, while 3 fits exactly.
    ScriptTask& task = Start(R"(
        sysvars 4, table            ; three words stand there: nothing is taken
        cursor 2, 0, 0
        sysvars 3, table
        result 0
        .word 0
        sysvars 2, other            ; the first table stays
        result 5
        .word 0
        other: .word 8, 9
        table: .word 5, 6, 7
    )");
    // Shape 2 is chosen beforehand so that a shape of 0 afterwards is known to come from the
    // script's commands.
    SelectCursor(2);
    Frame();
    EXPECT_EQ(GetSystemVarCount(), 3);
    EXPECT_EQ(cursor->CurrentShape(), 0);
    // Every 'K' applies the variables, which selects cursor shape 0, also the one that takes
    // nothing.
    SelectCursor(2);
    Frame();
    // Two words were on offer at "other", but the count stays 3 and the values stay 5 to 7: a
    // table once set is not replaced.
    EXPECT_EQ(GetSystemVarCount(), 3);
    EXPECT_EQ(GetSystemVar(0), 5);
    EXPECT_EQ(GetSystemVar(2), 7);
    EXPECT_EQ(cursor->CurrentShape(), 0);
    EXPECT_EQ(task.GetCommand(), 4);
}

// System variables 48, 49 and 50 are the settings values that play effects, the voice and the
// music at full volume; variable 52 is the string number of the voice files' extension.
TEST_F(ScriptTaskTest, SystemVariablesSetTheVolumeScalesAndTheVoiceExtension) {
    // Declared before the guard below: locals are destroyed in reverse order, so the device is
    // still there while the guard's destructor takes the sound manager and DirectSound down.
    fixtures::ScriptedSoundDevice device;
    // The sound manager and DirectSound go before the device, also when an assertion fails.
    struct SoundInstalled {
        explicit SoundInstalled(platform::SoundDevice* device) {
            platform::Platform bundle = before;
            bundle.sound = device;
            platform::Install(bundle);
        }
        ~SoundInstalled() {
            SingletonHolder<SoundManager>::Global().DestroyInstance();
            ResetDirectSoundModule();
            platform::Install(before);
        }
        // Filled before the constructor's body runs, although it is declared below it, so it holds
        // the platform as it was without the scripted device.
        const platform::Platform before = platform::Current();
    } installed(&device);
    ASSERT_EQ(InitDirectSound(engine_.Window()), 1);
    SoundManager* sound = SoundManager::Instance();
    ASSERT_NE(sound, nullptr);
    sound->CreateChannels();
    const std::vector<std::uint8_t> wav =
        fixtures::Wav(fixtures::PcmShape{}, fixtures::BytesOf(fixtures::Pattern(8000)));
    for (const char* name : {"s.wav", "v.wav", "m.wav"}) {
        engine_.Folder().WriteHostFile(name, wav);
    }
    for (const char* name : {"SEVolume", "VoiceVolume", "BGMVolume"}) {
        *ConfigValue(name, 0) = 10;
    }
    // Variable 52 is the highest one needed, so the table has 53 entries; sysvars must be given
    // the same count.
    std::vector<int> table(53, 0);
    table[48] = 20;
    table[49] = 40;
    table[50] = 80;
    table[52] = 1;
    std::string words;
    for (int word : table) {
        words += (words.empty() ? "" : ", ") + std::to_string(word);
    }
    // A different extension to begin with, so that ".ogg" below can only come from the script.
    SetVoiceExtension(".wav");
    // The skipstring commands put two strings into the script. They are numbered from 0 in order
    // of appearance, so the 1 in variable 52 picks ".ogg".
    Start(
        "skipstring \"unused\"\nskipstring \".ogg\"\nsysvars 53, table\nresult 5\n.word 0\n"
        "table: .word " +
        words + "\n");
    ASSERT_EQ(assembly_.strings.size(), 2u);
    ASSERT_EQ(assembly_.strings[1], ".ogg");
    Frame();
    EXPECT_EQ(GetVoiceExtension(), ".ogg");

    // A setting of 10 against full volumes of 20, 40 and 80: a half, a quarter and an eighth,
    // 6.02 dB less for each halving, in hundredths.
    sound->PlaySe(sound->LoadSe("s.wav"));
    // Last gives the buffer made most recently, so it has to be fetched right after each load,
    // before the next sound replaces it.
    fixtures::ScriptedBuffer* effect = device.Last();
    sound->Update();
    ASSERT_FALSE(effect->Volumes().empty());
    // 2000 * log10(10 / 20) is -602.06, cut to -602. The voice gives 10 / 40 and -1204, the music
    // 10 / 80 and -1806.
    EXPECT_EQ(effect->Volumes().back(), -602);
    ASSERT_EQ(sound->LoadVoice("v.wav"), 1);
    fixtures::ScriptedBuffer* voice = device.Last();
    sound->PlayVoice();
    ASSERT_FALSE(voice->Volumes().empty());
    EXPECT_EQ(voice->Volumes().back(), -1204);
    ASSERT_EQ(sound->LoadBgm("m.wav"), 1);
    fixtures::ScriptedBuffer* music = device.Last();
    sound->PlayBgm();
    sound->Update();
    ASSERT_FALSE(music->Volumes().empty());
    EXPECT_EQ(music->Volumes().back(), -1806);
}

TEST_F(ScriptTaskTest, ACountOfZeroSetsAnEmptySystemTableForGood) {
    Start(R"(
        sysvars 0, table
        sysvars 3, table            ; the empty table stays
        result 5
        .word 0
        table: .word 5, 6, 7
    )");
    Frame();
    EXPECT_EQ(GetSystemVarCount(), 0);
    // Reading past the end of the table gives 0, and the lookup by address gives null, so an empty
    // table has no valid index at all.
    EXPECT_EQ(GetSystemVar(0), 0);
    EXPECT_EQ(VarPtr(kVariableSystem, 0), nullptr);
    // Freed with the system task, a table can be set again.
    FreeSystemVars();
    const std::uint32_t words[] = {8};
    InitSystemVars(1, words);
    EXPECT_EQ(GetSystemVar(0), 8);
}

TEST_F(ScriptTaskTest, ARestartRunsTheScriptOnceFromTheStartAndKeepsTheState) {
    ScriptTask& task = Start("add r1, 1\nresult 4\n.word 0\nresult 1\n.word 0\n");
    Frames(2);
    ASSERT_EQ(task.GetState(), 3);
    task.SendMessage(kTaskMessageRestartScript, nullptr, 0);
    // No frame runs in between: the message itself runs the script from the start up to the first
    // zero word. r1 goes from 1 to 2, so the registers are kept, and the "result 1" behind that
    // zero word is not reached.
    EXPECT_EQ(Reg(task, 1), 2u);
    EXPECT_EQ(task.GetState(), 3);
    EXPECT_EQ(task.GetCommand(), 0);
}

}  // namespace

namespace {

TEST_F(ScriptTaskTest, TheOverlayCrossFadesBetweenSlotsAndTheTintsDrawOnlyOnTheTopmostLayer) {
    ScriptTask& task = Start(R"(
        overlayon
        overlayimage 1
        overlayalpha 255
        crossfade 2, 4
        tintcolour 0, 10, 20, 30
        tintvalue 0, 128
        tintcolour 1, 1, 2, 3
        tintvalue 1, 64
        result 6
        .word 0
    )");
    Frame();
    RenderList& list = GetRenderList();
    // Not on the layer stack: no tints; the next image stands behind, not yet faded in.
    ASSERT_EQ(list.ScreenQuadsTaken(), 2);
    // Overlay image n lives in slot 13 + n, so image 1 is slot 14 and the next image 2 is slot 15.
    EXPECT_EQ(list.ScreenQuad(0).TextureSlot(), 14);
    EXPECT_EQ(list.ScreenQuad(0).Vertices()[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(list.ScreenQuad(1).TextureSlot(), 15);
    EXPECT_EQ(list.ScreenQuad(1).Vertices()[0].colour, 0x00FFFFFFu);

    // On the layer stack the task is the topmost layer, which adds the two tint quads to the two
    // overlay quads.
    task.Push();
    Frame();  // a quarter of the fade: alpha 191 out, 64 in
    ASSERT_EQ(list.ScreenQuadsTaken(), 4);
    struct Expected {
        int slot;
        std::uint32_t colour;
    };
    // 255 - 63.75 leaves 191.25, drawn as 0xBF, and the next image gets the remaining 64, 0x40.
    // The tints follow without a texture, slot -1: value 128 over colour 10, 20, 30 gives
    // 0x800A141E.
    const Expected expected[] = {
        {14, 0xBFFFFFFFu}, {15, 0x40FFFFFFu}, {-1, 0x800A141Eu}, {-1, 0x40010203u}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(list.ScreenQuad(i).TextureSlot(), expected[i].slot) << i;
        EXPECT_EQ(list.ScreenQuad(i).Vertices()[3].colour, expected[i].colour) << i;
    }
    const ScreenVertex& corner = list.ScreenQuad(0).Vertices()[3];
    // Vertex 3 is the bottom right corner of the 640 by 480 screen, less half a pixel on both
    // axes.
    EXPECT_FLOAT_EQ(corner.x, 639.5f);
    EXPECT_FLOAT_EQ(corner.y, 479.5f);
}

}  // namespace

namespace {

TEST_F(ScriptTaskTest, ImagesAndCutTablesGoIntoTheirSlotsAndOverlayImagesFrom13) {
    engine_.Folder().WriteHostFile("img.png",
                                   test_images::WritePng(8, 8, test_images::Pixels(64, 0xFF00FF00),
                                                         test_images::PngKind::kRgba));
    engine_.Folder().WriteHostFile("img.cut", draw2d_test::CutFile({{0, 0, 4, 4, 0, 0}}));
    // Overlay numbers 0 to 2 map to slots 13 to 15. The last number would overflow an int once 13
    // is added, so the range has to hold for it as well.
    Start(R"(
        loadtexture "img.png", 3
        loadcuts "img.cut", 3
        loadoverlay 2, "img.png"
        loadoverlay 3, "img.png"        ; slot 16: none
        loadoverlay -14, "img.png"      ; slot -1: none
        loadoverlay 0x7FFFFFFF, "img.png"
        result 5
        .word 0
    )");
    Frame();
    RenderList& list = GetRenderList();
    EXPECT_NE(list.GetSlotTextureHandle(3), -1);
    EXPECT_EQ(list.CutCount(3), 1);
    EXPECT_NE(list.GetSlotTextureHandle(15), -1);
    // The refused images must not end up in a neighbouring overlay slot: 13 and 14 are still
    // empty, and 15 was filled by number 2.
    EXPECT_EQ(list.GetSlotTextureHandle(13), -1);
    EXPECT_EQ(list.GetSlotTextureHandle(14), -1);
}

}  // namespace
