// The scene commands: each reads its operands in its own order and reaches its subsystem with
// them. Calls out of the scene layer are logged by the recording services; what stays inside
// the engine (flags, variables, tables, the script task's own state) is read back by a probe.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/Random.h"
#include "draw2d/RenderList.h"
#include "save/FlagArrays.h"
#include "save/MemorySlotTable.h"
#include "save/SaveSlot.h"
#include "save/SummaryFields.h"
#include "scene/AVGVCPManager.h"
#include "scene/MessageWindowHooks.h"
#include "scene/NovelFileMgrInfo.h"
#include "scene/SceneFixture.h"
#include "scene/SceneStateFixtures.h"
#include "scene/ScriptTables.h"
#include "scene/ScriptTask.h"
#include "scene/ScriptVariables.h"
#include "shift_jis_texts.h"

namespace {

using scene_test::RecordingServices;
using scene_test::SceneFixture;

// Points at services_.calls from SetUp to TearDown, so that a window's begin lands in the same
// ordered log as the service calls. It must be set before a script opens a window, since the begin
// hook writes through it unchecked.
std::vector<std::string>* windowLog = nullptr;

// A message window that only logs how it was begun.
MessageWindowHooks LoggingWindowHooks() {
    MessageWindowHooks hooks;
    // A plain task under the given owner stands for the window; only the begin call leaves a trace
    // in the log.
    hooks.create = [](Task* owner) -> Task* { return new Task(owner); };
    hooks.begin = [](Task*, int flags, int mask) {
        windowLog->push_back("window " + std::to_string(flags) + " " + std::to_string(mask));
    };
    return hooks;
}

// Pops one operand and turns the outcome into text. The pop has to come before the status is read,
// because status 3 is how the machine reports an empty stack. Values are shown signed: 0xFFFFFFFF
// gives "pop -1".
std::string Pop(ScriptTask& task) {
    const std::uint32_t value = task.PopOperand();
    if (task.Machine().Main()[VCPContext::kStatus] == 3) {
        return "empty";
    }
    return "pop " + std::to_string(static_cast<std::int32_t>(value));
}

// Lists the resources the current scene state has recorded under one kind, as slot:name pairs. A
// missing group gives "kind 3 none", while a group that exists without entries would give just
// "kind 3", so the two can be told apart.
std::string Recorded(int kind) {
    for (const ResourceGroup& group : CurrentAVGVCPManager().ResourceGroups()) {
        if (group.kind == kind) {
            std::string text = "kind " + std::to_string(kind);
            for (const ResourceEntry& entry : group.entries) {
                text += " " + std::to_string(entry.slot) + ":" + entry.name;
            }
            return text;
        }
    }
    return "kind " + std::to_string(kind) + " none";
}

// Joins the numbers with single spaces and no trailing one, so {1, 0} becomes "1 0" and an empty
// list the empty string.
std::string Words(std::initializer_list<std::int32_t> words) {
    std::string text;
    for (std::int32_t word : words) {
        text += (text.empty() ? "" : " ") + std::to_string(word);
    }
    return text;
}

// Runs short scripts for one frame against services that only log. The saved sets, flag arrays and
// script tables are shared engine state, so SetUp and the loops over cases bring them back to
// known values.
class SceneCommandsTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        ResetSceneStates();
        InstallSceneServices(&services_);
        BindSavedSets();
        // Room for the flag numbers the scripts use, 6 and 7 among them.
        SetFlagArraySizes(64, 64);
        windowLog = &services_.calls;
        SetMessageWindowHooks(LoggingWindowHooks());
    }
    void TearDown() override {
        // The engine holds a pointer to services_, a member of this fixture, so it is taken back
        // before the fixture is destroyed.
        InstallSceneServices(nullptr);
        ResetSceneStates();
        windowLog = nullptr;
        SceneFixture::TearDown();
    }

    // The body, then "se 99" behind it; the label "yes" logs "se 77" instead. The label
    // "table" holds the words 5 and 6.
    ScriptTask& Run(const std::string& body) {
        // The assembly is kept because a probe may need the address of a label. A body that runs
        // through to its end reaches "playse 99"; one that jumps to "yes" logs 77 and stops before
        // the table words.
        assembly_ = WriteScene("t.bin", body + R"(
                playse 99
                result 5
                .word 0
            yes:
                playse 77
                result 5
                .word 0
            table:
                .word 5, 6
        )");
        auto* task = new ScriptTask(nullptr);
        task->AttachAsRootFirst();
        task->EnableMessageWindow();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
        // return a task.
        EXPECT_EQ(task->LoadScript("t.bin"), 1);
        // One frame takes the script up to its "result 5". The task lives on so that the caller
        // can probe it, and the caller deletes it with DeleteAllTasks before the next run.
        Frame();
        return *task;
    }

    RecordingServices services_;
    vcpasm::Assembly assembly_;
};

// Table-driven: each body is run from the same starting state, then the logged calls, followed by
// the probe's text if there is a probe, must equal the expected list exactly. An ignored command
// therefore shows as a lone "se 99".
TEST_F(SceneCommandsTest, EveryCommandReadsItsOperandsInItsOrder) {
    using Probe = std::function<std::string(ScriptTask&, const vcpasm::Assembly&)>;
    struct Case {
        const char* body;
        std::vector<std::string> log;  // the services' calls, then the probe's text
        Probe probe;
    };
    // The scripts name no font, yet addplane has to hand this face to the service.
    const std::string gothic = sjis::kFontGothic;
    // Files that the window and child script cases open by name; they are written once and serve
    // all cases.
    WriteMessage("m.bin", "result 1\n.word 0\n");
    WriteScene("c.bin", "setstring 9, \"child\"\nresult 5\n.word 0\n");
    const auto string9 = [](ScriptTask&, const vcpasm::Assembly&) {
        const std::string* text = GetScriptString(9);
        return text != nullptr ? *text : "none";
    };
    // The alpha is kept with 16 fraction bits, so "overlayalpha 128" is stored as 8388608 and the
    // shift gives 128 back. The last word is the next image, -1 while no crossfade is running.
    const auto screen = [](ScriptTask& task, const vcpasm::Assembly&) {
        const ScriptScreen& s = task.Screen();
        return Words({s.overlayOn, s.overlayImage, s.overlayAlpha >> 16, s.nextImage});
    };
    // Shows the raw words, so fade targets appear unshifted: "overlayfade 200, 30" leaves 30 in
    // word 1 and 200 * 65536 = 13107200 in word 2. A crossfade to image 1 replaces them with 20
    // and 0, whereas one to image 3 is refused and leaves them alone. "tintfade 1, 100, 9" also
    // puts the tint's number in word 3.
    const auto work = [](ScriptTask& task, const vcpasm::Assembly&) {
        return Words({task.WorkWord(0), task.WorkWord(1), task.WorkWord(2), task.WorkWord(3)});
    };
    // Reads tint 1 only. Colours keep their low byte, so 0x101 comes back as 1.
    const auto tints = [](ScriptTask& task, const vcpasm::Assembly&) {
        const ScriptScreen& s = task.Screen();
        return Words(
            {s.tintValue[1] >> 16, s.tintColour[1][0], s.tintColour[1][1], s.tintColour[1][2]});
    };
    // Many commands appear twice, once with operands in range and once just outside, where no call
    // may be logged. Overlay images 0 to 2 are accepted, number 2 going to texture 15, and texture
    // numbers stop at 15. Flag commands come in pairs, with the flag set and unset, to show both
    // the jump and the fall-through.
    const Case cases[] = {
        // Values, strings, pairs and variable names.
        {"skipstring \"x\"", {"se 99"}, nullptr},
        {"push 7\npopnumber", {"se 99", "empty"}, [](auto& t, auto&) { return Pop(t); }},
        {"unused57 8", {"se 99"}, nullptr},
        {"unused89 8", {"se 99"}, nullptr},
        {"pushrandom 10, 1", {"se 99", "pop 10"}, [](auto& t, auto&) { return Pop(t); }},
        {"setstring 9, \"abc\"", {"se 99", "abc"}, string9},
        {"addgroup\naddpair 1, 2\nclearpairs\naddgroup\naddpair 7, 8",
         {"se 99", "7 8"},
         [](auto&, auto&) {
             // The pair 1, 2 was added before clearpairs, so group 0 must now be the one made
             // afterwards, holding 7, 8.
             int a = 0;
             int b = 0;
             return GetPair(0, 0, &a, &b) == 1 ? Words({a, b}) : "none";
         }},
        {"bindvar \"Probe\", 3, 100\npushvar 3",
         {"se 99", "pop 100"},
         [](auto& t, auto&) {
             // The name and the value are both checked: 100 is the third operand of bindvar, read
             // back through variable 3 by pushvar.
             const std::string* name = GetVariableName(3);
             return name != nullptr && *name == "Probe" ? Pop(t) : "unbound";
         }},
        {"bindvar \"Probe\", 3, 100\npush 42\npopvar 3",
         {"se 99", "42 empty"},
         [](auto& t, auto&) { return std::to_string(GetVariable(3, 0)) + " " + Pop(t); }},
        {"push 42\npopvar 5", {"se 99", "empty"}, [](auto& t, auto&) { return Pop(t); }},
        {"bindvar \"Probe\", 3, 1\nclearvarnames",
         {"se 99", "unbound"},
         [](auto&, auto&) { return GetVariableName(3) != nullptr ? "bound" : "unbound"; }},
        // Flags.
        {"setread 7",
         {"se 99", "1 0"},
         [](auto&, auto&) {
             // Both arrays are read at the same number, to show that setting a read flag leaves
             // the CG flag alone.
             return Words({IsRead(7), IsCgShown(7)});
         }},
        {"setread 7\nclearread 7", {"se 99", "0"}, [](auto&, auto&) { return Words({IsRead(7)}); }},
        {"setcg 6",
         {"se 99", "0 1"},
         [](auto&, auto&) {
             return Words({IsRead(6), IsCgShown(6)});
         }},
        {"setcg 6\nclearcg 6", {"se 99", "0"}, [](auto&, auto&) { return Words({IsCgShown(6)}); }},
        {"setread 7\njread 7, yes", {"se 77"}, nullptr},
        {"jread 7, yes", {"se 99"}, nullptr},
        {"jnotread 7, yes", {"se 77"}, nullptr},
        {"setread 7\njnotread 7, yes", {"se 99"}, nullptr},
        {"setcg 6\njcg 6, yes", {"se 77"}, nullptr},
        {"jcg 6, yes", {"se 99"}, nullptr},
        {"jnotcg 6, yes", {"se 77"}, nullptr},
        {"setcg 6\njnotcg 6, yes", {"se 99"}, nullptr},
        {"flagsizes 10, 20",
         {"se 99", "10 20"},
         [](auto&, auto&) {
             // Two different sizes, so that swapped operands would show.
             return Words({ReadFlagCount(), CgFlagCount()});
         }},
        // Summary fields.
        {"clearsummary\naddsummary 1, 9\naddsummary 0, 2\nsizesummary",
         {"se 99", "1 9 0 2 8"},
         [](auto&, auto&) {
             // Fields must keep the order in which they were added, 1 9 before 0 2.
             const auto& fields = SummaryFields();
             std::string text;
             for (const SummaryField& field : fields) {
                 text += std::to_string(field.kind) + " " + std::to_string(field.index) + " ";
             }
             // Two fields of four bytes each make the expected 8.
             return text + std::to_string(CurrentSaveSlot().File().SummarySize());
         }},
        // Sound: loaded and played, never recorded in the saved scene state.
        {"loadbgm \"m.ogg\"",
         {"bgm m.ogg", "se 99", "kind 3 none"},
         [](auto&, auto&) { return Recorded(Bgm); }},
        {"playbgm",
         {"play bgm", "se 99", "0"},
         [](auto&, auto&) { return Words({CurrentAVGVCPManager().IsBgmOn()}); }},
        {"playbgm\nstopbgm",
         {"play bgm", "stop bgm", "se 99", "0"},
         [](auto&, auto&) { return Words({CurrentAVGVCPManager().IsBgmOn()}); }},
        {"playse 5", {"se 5", "se 99"}, nullptr},
        {"releasese", {"release se", "se 99"}, nullptr},
        {"loadse \"s.wav\"", {"load se s.wav", "se 99"}, nullptr},
        {"reloadse 2, \"s.wav\"", {"reload se 2 s.wav", "se 99"}, nullptr},
        // Text planes.
        {"clearsurface 1", {"clear 1", "se 99"}, nullptr},
        {"clearsurface 2", {"se 99"}, nullptr},
        {"addplane 1, 10, 20, 30, 40, 16", {"plane 1 10 20 30 40 16 " + gothic, "se 99"}, nullptr},
        {"addplane -1, 10, 20, 30, 40, 16", {"se 99"}, nullptr},
        {"planetext 0, 2, \"hi\", 0x1FF, 0x102, 3, 5",
         {"text 0 2 hi 255 2 3 1 0 1", "se 99"},
         nullptr},
        {"planetext 0, 2, \"hi\", 1, 2, 3, 6", {"text 0 2 hi 1 2 3 0 1 1", "se 99"}, nullptr},
        {"planetext 2, 0, \"hi\", 1, 2, 3, 0", {"se 99"}, nullptr},
        // Textures and cut tables: not recorded, not even in the slots a load restores.
        {"loadoverlay 2, \"o.png\"",
         {"texture 15 o.png", "se 99", "kind 0 none"},
         [](auto&, auto&) { return Recorded(BackgroundImage); }},
        {"loadoverlay 3, \"o.png\"\nloadoverlay -1, \"o.png\"", {"se 99"}, nullptr},
        {"loadtexture \"b.png\", 12\nloadtexture \"l.png\", 8\nloadtexture \"s.png\", 6",
         {"texture 12 b.png", "texture 8 l.png", "texture 6 s.png", "se 99",
          "kind 0 none kind 1 none kind 2 none"},
         [](auto&, auto&) {
             // One slot was loaded for each of three kinds, 12, 8 and 6, and none of the three may
             // have been recorded.
             return Recorded(BackgroundImage) + " " + Recorded(LayerImage) + " " +
                    Recorded(SceneImage);
         }},
        {"loadtexture \"b.png\", 16\nloadtexture \"b.png\", -1", {"se 99"}, nullptr},
        {"loadcuts \"c.cut\", 4", {"cuts 4 c.cut", "se 99"}, nullptr},
        {"loadcuts \"c.cut\", 16", {"se 99"}, nullptr},
        // The screen mode.
        {"togglescreen", {"toggle screen", "se 99"}, nullptr},
        // Flow: the cancel label, message windows, child scripts, the wait count.
        {"cancel yes",
         {"se 99", "yes"},
         [](auto& t, auto& a) {
             // The task stores the label's address in the script, so it is compared with the
             // address the assembler gave to "yes".
             return t.CancelLabel() == static_cast<int>(a.Label("yes")) ? "yes" : "no";
         }},
        {"openwindow \"m.bin\", 1, 2",
         {"window 1 2", "se 99", "m.bin"},
         [](auto&, auto&) {
             // The log shows the two numbers reaching the window; this shows that the message file
             // was opened on the current stack.
             const NovelFile* top = CurrentNovelFileMgrInfo().Top();
             return top != nullptr ? top->Name() : "none";
         }},
        {"push \"m.bin\"\nopenwindowpop 3, 4",
         {"window 3 4", "se 99", "m.bin"},
         [](auto&, auto&) {
             // Here the file name came from the operand stack, pushed as a string, not from the
             // command itself.
             const NovelFile* top = CurrentNovelFileMgrInfo().Top();
             return top != nullptr ? top->Name() : "none";
         }},
        {"callscript \"c.bin\", 0",
         {"se 99", "child"},
         [this, string9](auto& t, auto& a) {
             // Run has given the parent one frame; a second one makes sure the child script has
             // run before its string is read.
             Frame();
             return string9(t, a);
         }},
        {"waitcount 12", {"se 99", "12 0 0 0"}, work},
        // System variables.
        {"sysvars 2, table",
         {"se 99", "5 6"},
         [](auto&, auto&) {
             // The first operand is the number of words to copy from the label "table", here both
             // of them.
             return Words({GetSystemVar(0), GetSystemVar(1)});
         }},
        // Saves and loads jump only when they fail.
        {"savefile 3, yes\nloadfile 3, yes", {"se 99"}, nullptr},
        {"savefile 4, yes", {"se 77"}, nullptr},
        {"loadfile 4, yes", {"se 77"}, nullptr},
        {"savememory 3, yes\nloadmemory 3, yes", {"se 99"}, nullptr},
        {"savememory 4, yes", {"se 77"}, nullptr},
        {"loadmemory 4, yes", {"se 77"}, nullptr},
        {"savefile 600, yes", {"se 77"}, nullptr},
        // The overlay and the tints.
        {"overlayon", {"se 99", "1 0 0 -1"}, screen},
        {"overlayon\noverlayoff", {"se 99", "0 0 0 -1"}, screen},
        {"overlayimage 2", {"se 99", "0 2 0 -1"}, screen},
        {"overlayimage 3\noverlayimage -1", {"se 99", "0 0 0 -1"}, screen},
        {"overlayalpha 128", {"se 99", "0 0 128 -1"}, screen},
        {"overlayfade 200, 30", {"se 99", "0 30 13107200 0"}, work},
        {"crossfade 1, 20", {"se 99", "0 0 0 1"}, screen},
        {"overlayfade 200, 30\ncrossfade 1, 20", {"se 99", "0 20 0 0"}, work},
        {"overlayfade 200, 30\ncrossfade 3, 20", {"se 99", "0 30 13107200 0"}, work},
        {"tintvalue 1, 50\ntintcolour 1, 0x101, 2, 3", {"se 99", "50 1 2 3"}, tints},
        {"tintfade 1, 100, 9", {"se 99", "0 9 6553600 1"}, work},
    };
    // Cases share the engine's global state, so everything an earlier body may have changed is put
    // back before the next one runs.
    for (const Case& c : cases) {
        services_.calls.clear();
        // Save and load commands take the number of a variable, not the save number itself.
        // Variable 3 gives the valid number 5, and variable 4 gives 1000, which is out of range
        // and makes the command jump to "yes".
        SetVar(kVariableGame, 3, 5);
        SetVar(kVariableGame, 4, 1000);
        SetReadFlag(7, 0);
        SetCgShown(6, 0);
        // The flagsizes case leaves arrays of 10 and 20 behind.
        SetFlagArraySizes(64, 64);
        ResetSceneStates();
        ClearScriptTables();
        ScriptTask& task = Run(c.body);
        // Copied before the probe runs, because the callscript probe runs another frame, whose
        // calls do not belong in the comparison.
        std::vector<std::string> log = services_.calls;
        if (c.probe) {
            log.push_back(c.probe(task, assembly_));
        }
        EXPECT_EQ(log, c.log) << c.body;
        // Without this a task or an open message file of this case would still be there in the
        // next, and a window probe could find the wrong top file.
        DeleteAllTasks();
        ReleaseNovelFileMgrInfos();
        BindSavedSets();
    }
}

// The operands are the lowest value and how many values there are, so 10, 3 means 10 to 12, and a
// count of 1, as in the table above, always gives 10.
TEST_F(SceneCommandsTest, ARandomPushStaysInItsRange) {
    // A fixed seed keeps the outcome repeatable, so the check that every value turns up cannot
    // fail by chance.
    SeedRandom(1);
    std::vector<int> seen(3);
    for (int i = 0; i < 60; ++i) {
        ScriptTask& task = Run("pushrandom 10, 3");
        const auto value = static_cast<std::int32_t>(task.PopOperand());
        ASSERT_GE(value, 10);
        ASSERT_LE(value, 12);
        // The two assertions above keep this index within 0 to 2.
        ++seen[static_cast<std::size_t>(value - 10)];
        DeleteAllTasks();
    }
    // All three must occur, which shows that both ends of the range can be drawn.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST_F(SceneCommandsTest, AnEmptyStackOpensTheScriptOfStringZeroAndRecordsStatusThree) {
    WriteMessage("first.bin", "result 1\n.word 0\n");
    // Written out without Run, whose trailing "playse 99" would add to the log. The skipstring
    // command does nothing at run time but puts its text first in the string table.
    const vcpasm::Assembly assembly = WriteScene("t.bin", R"(
            skipstring "first.bin"
            openwindowpop 5, 6
            result 5
            .word 0
    )");
    // The test rests on this name being string 0, because popping the empty stack gives 0, which
    // openwindowpop then takes as a string number.
    ASSERT_EQ(assembly.strings.front(), "first.bin");
    auto* task = new ScriptTask(nullptr);
    task->AttachAsRootFirst();
    task->EnableMessageWindow();
    ASSERT_EQ(task->LoadScript("t.bin"), 1);
    Frame();
    EXPECT_EQ(services_.calls, std::vector<std::string>{"window 5 6"});
    ASSERT_NE(CurrentNovelFileMgrInfo().Top(), nullptr);
    EXPECT_EQ(CurrentNovelFileMgrInfo().Top()->Name(), "first.bin");
    // The window opens all the same, but the failed pop stays visible in the status.
    EXPECT_EQ(task->Machine().Main()[VCPContext::kStatus], 3u);
}

TEST_F(SceneCommandsTest, TextPlanesReachTheRenderListsSurfaces) {
    // With the recorder removed, the commands go through to the real render list.
    InstallSceneServices(nullptr);
    RenderList& list = GetRenderList();
    Run(R"(
            addplane 1, 10, 20, 100, 30, 16
            addplane 1, 10, 60, 100, 30, 16
            planetext 1, 1, "ab", 0x180, 64, 32, 5
        )");
    TextSurface& surface = list.Surface(1);
    // Planes are numbered in the order they were added, so plane 1 is the second one, the one with
    // y 60.
    ASSERT_EQ(surface.PlaneCount(), 2);
    const TextPlane* plane = surface.Plane(1);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->y, 60);
    EXPECT_EQ(plane->face, sjis::kFontGothic);
    EXPECT_EQ(plane->fontHeight, 16);
    EXPECT_EQ(plane->text, "ab");
    // Only the low byte of a colour operand counts: 0x180 becomes 0x80, which is 128.
    EXPECT_EQ(Words({plane->red, plane->green, plane->blue}), "128 64 32");
    // The last operand holds the style bits: 5 is 1 + 4, italic and strike-out, without the 2 for
    // underline.
    EXPECT_EQ(Words({plane->italic, plane->underline, plane->strikeOut}), "1 0 1");
    DeleteAllTasks();

    // A second script, run after the first task is gone, clears the surface that the first one
    // filled.
    Run("clearsurface 1");
    EXPECT_EQ(surface.PlaneCount(), 0);
}

}  // namespace
