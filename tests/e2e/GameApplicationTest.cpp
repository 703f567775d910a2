// The game's application entry on the headless platform.
#include "app/game/GameApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Assembler.h"
#include "GameCommands.h"
#include "app/ByteReader.h"
#include "app/FatalError.h"
#include "app/HeadlessWindowPlatform.h"
#include "e2e/ChildProcess.h"
#include "engine_settings.h"
#include "model3d/Object3D.h"
#include "model3d/SkinShaders.h"
#include "packer/ArchiveBuilder.h"
#include "save/BlockFile.h"
#include "save/BlockFileKey.h"
#include "save/ConfigFile.h"
#include "save/MemorySlotTable.h"
#include "save/SaveFileName.h"
#include "support/SjisLiteral.h"

namespace {

using platform::headless::FakeClock;
using platform::headless::HeadlessWindow;

constexpr platform::ModuleHandle kModule = 0x400000;

// Each test prepares the platform, calls WinMain, and inspects what the headless parts recorded.
// WinMain returns only when the game has ended, so anything that should happen during the run, the
// quit request included, has to be arranged before the call.
class GameApplicationTest : public ::testing::Test {
protected:
    // An absent archive is a fatal error, so every test starts with a valid one. It holds no
    // "BaseSys.bin", which leaves runs on it without a boot script; tests that need a script write
    // their own "data.adf" over this one.
    GameApplicationTest() {
        platform_.Folder().WriteHostFile("data.adf",
                                         packer::BuildArchive({{"readme.txt", {'h', 'i'}}}));
    }

    HeadlessWindow& Windows() { return platform_.Window(); }

    test_support::HeadlessWindowPlatform platform_;
};

TEST_F(GameApplicationTest, OpensTheTitledWindowRunsPacedAndQuitsWithZero) {
    // The window does not exist yet, so the message is addressed to the first live one rather than
    // to a handle.
    Windows().Schedule(1000, HeadlessWindow::kFirstLiveWindow, platform::kWmQuitRequest);
    const std::uint32_t start = platform_.Clock().Now();
    EXPECT_EQ(WinMain(kModule), 0);

    ASSERT_EQ(Windows().HostWindows().size(), 1u);
    const HeadlessWindow::HostWindow& host = Windows().HostWindows()[0];
    EXPECT_EQ(host.title, settings::kGameTitle);
    EXPECT_EQ(host.client.Width(), 640);
    EXPECT_EQ(host.client.Height(), 480);
    EXPECT_FALSE(host.alive);
    EXPECT_FALSE(Windows().CursorVisible());
    EXPECT_TRUE(Windows().MessageBoxes().empty());
    // The guard is held under the game's title, the same name the second-instance test takes. Were
    // it still held here, the next start would take itself for a second instance.
    EXPECT_FALSE(platform_.Guard().IsHeld(settings::kGameTitle));
    // Only the pacer's sleeps move the fake clock: the request is taken within a frame of it.
    const std::uint32_t ran = platform_.Clock().Now() - start;
    // At 60 frames a second a frame lasts 16.7 ms, so a request due at 1000 ms is seen by 1017 ms
    // at the latest.
    EXPECT_GE(ran, 1000u);
    EXPECT_LE(ran, 1017u);
    // The timer period is raised once and given back once with the same value, in that order.
    EXPECT_EQ(platform_.Clock().PeriodCalls(),
              (std::vector<FakeClock::PeriodCall>{{true, 1}, {false, 1}}));
}

TEST_F(GameApplicationTest, PresentsBlackFramesAtSixtyPerSecond) {
    Windows().Schedule(1000, HeadlessWindow::kFirstLiveWindow, platform::kWmQuitRequest);
    EXPECT_EQ(WinMain(kModule), 0);

    platform::HeadlessGraphics& graphics = platform_.Graphics();
    // One second at 60 frames a second gives 60 presents, with one frame allowed either way for
    // where the start and the quit fall.
    EXPECT_GE(graphics.PresentCount(), 59);
    EXPECT_LE(graphics.PresentCount(), 61);
    ASSERT_EQ(graphics.FrameWidth(), 640);
    ASSERT_EQ(graphics.FrameHeight(), 480);
    const std::vector<std::uint32_t>& frame = graphics.LastFrame();
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(),
                            [](std::uint32_t pixel) { return pixel == 0xFF000000u; }));
}

// A figure, not a limit: the start-up cost measured on the host's clock, printed for the
// README's performance section (the fake clock only moves with the pacer's sleeps).
TEST_F(GameApplicationTest, PrintsTheTimeToTheFirstFrameWithTheDemoArchive) {
    std::filesystem::copy_file(ENGINE_DEMO_ARCHIVE, platform_.Folder().HostPath("demo.adf"));
    // The 3D module's state is global and outlives a WinMain call. Clearing it first keeps an
    // earlier test's state out of the measured start-up; the second reset does the same for the
    // tests that follow.
    ResetModel3D();
    Windows().Schedule(100, HeadlessWindow::kFirstLiveWindow, platform::kWmQuitRequest);
    long long firstFrame = -1;
    const long long start = e2e::MonotonicMicroseconds();
    // The listener runs at every present, so the check for a negative value keeps only the first
    // time.
    platform_.Graphics().SetPresentListener([&] {
        if (firstFrame < 0) {
            firstFrame = e2e::MonotonicMicroseconds();
        }
    });
    EXPECT_EQ(WinMain(kModule), 0);
    // The listener refers to a local variable of this test, so it is removed before that variable
    // goes out of scope.
    platform_.Graphics().SetPresentListener(nullptr);
    ResetModel3D();
    // If no frame was presented, firstFrame is still -1 and this stops the test before a
    // meaningless figure is printed.
    ASSERT_GE(firstFrame, start);
    const double milliseconds = static_cast<double>(firstFrame - start) / 1000;
    std::printf("start-up to the first presented frame: %.1f ms\n", milliseconds);
    RecordProperty("first_frame_ms", std::to_string(milliseconds));
}

TEST_F(GameApplicationTest, StartUpLoadsTheEightSkinningShadersOfTheDemoArchive) {
    std::filesystem::copy_file(ENGINE_DEMO_ARCHIVE, platform_.Folder().HostPath("demo.adf"));
    // Without this reset, shader handles left by an earlier run in the same process could satisfy
    // the checks below.
    ResetModel3D();
    Windows().Schedule(100, HeadlessWindow::kFirstLiveWindow, platform::kWmQuitRequest);
    EXPECT_EQ(WinMain(kModule), 0);
    // The handles are read before the closing reset; -1 marks a shader that was not loaded.
    for (int i = 0; i < kSkinShaderCount; ++i) {
        EXPECT_NE(SkinShaders[i], -1) << kSkinShaderFiles[i];
    }
    ResetModel3D();
}

TEST_F(GameApplicationTest, SecondInstanceExitsWithZeroAndNoWindow) {
    bool held = false;
    // The test plays the first instance itself: it holds the guard across the WinMain call and
    // releases it afterwards, so later starts are not turned away.
    const int other = platform_.Guard().Acquire(settings::kGameTitle, held);
    EXPECT_EQ(WinMain(kModule), 0);
    EXPECT_TRUE(Windows().HostWindows().empty());
    platform_.Guard().Release(other);
}

TEST_F(GameApplicationTest, NoWindowIsAFatalErrorWithANonzeroExitCode) {
    Windows().FailNextCreates(1);
    EXPECT_EQ(WinMain(kModule), kFatalErrorExitCode);
    ASSERT_EQ(Windows().MessageBoxes().size(), 1u);
    // The error box has no owner because the window it would belong to was never created.
    EXPECT_EQ(Windows().MessageBoxes()[0].owner, platform::kNoWindow);
    EXPECT_EQ(Windows().MessageBoxes()[0].caption, kFatalErrorCaption);
    EXPECT_EQ(Windows().MessageBoxes()[0].text,
              std::string(kWindowCreationFailedText) + "\n\nError Code [0]");
}

TEST_F(GameApplicationTest, CloseButtonQuitsWithZero) {
    // The close button arrives as a system command, not as the quit request the other tests
    // schedule, yet it must end in the same exit code and a destroyed window.
    Windows().Schedule(100, HeadlessWindow::kFirstLiveWindow, platform::kWmSysCommand,
                       platform::kScClose);
    EXPECT_EQ(WinMain(kModule), 0);
    EXPECT_FALSE(Windows().HostWindows()[0].alive);
}

// Each archive start-up result reaches the error box, on standard error, and the exit code.
TEST_F(GameApplicationTest, ArchiveFailuresAreFatalWithTheirCode) {
    struct Case {
        const char* label;
        bool remove;
        // Used only when the archive is kept; ignored when remove is true.
        std::size_t flippedByte;
        const char* code;
    };
    for (const Case& c :
         {Case{"no archive", true, 0, "-1"}, Case{"bad signature", false, 3, "4"}}) {
        SCOPED_TRACE(c.label);
        // A new platform for each case, because the fixture's folder already holds a valid
        // "data.adf" and could not stand for a missing archive.
        test_support::HeadlessWindowPlatform run;
        ConfigFile().SetKey({});  // as in a new process: no run before has set the key
        run.Folder().WriteHostFile("cfg.cfg", std::string("the player's settings"));
        if (!c.remove) {
            std::vector<std::uint8_t> image = packer::BuildArchive({{"a.txt", {'a'}}});
            // The signature fills the first 16 bytes of the image, so byte 3 lies inside it. The
            // exclusive or with 0xFF inverts every bit, so the byte is sure to differ.
            image[c.flippedByte] ^= 0xFF;
            run.Folder().WriteHostFile("data.adf", image);
        }
        EXPECT_EQ(WinMain(kModule), kFatalErrorExitCode);
        ASSERT_EQ(run.Window().MessageBoxes().size(), 1u);
        EXPECT_EQ(run.Window().MessageBoxes()[0].caption, kFatalErrorCaption);
        EXPECT_EQ(run.Window().MessageBoxes()[0].text,
                  std::string("アーカイブファイルの初期化に失敗しました\n\nError Code ["_sjis) +
                      c.code + "]");
        // Without the settings the start never loaded, nothing is written over them.
        EXPECT_EQ(run.Folder().ReadHostFile("cfg.cfg"), "the player's settings");
    }
}

// "BaseSys.bin" from the archive runs from the 31st frame: its red tint covers the screen.
TEST_F(GameApplicationTest, BootsBaseSysFromTheArchiveThirtyFramesAfterStart) {
    vcpasm::AssemblyOptions options;
    options.mnemonics = &vcpasm::SceneMnemonics();
    const vcpasm::Assembly script = vcpasm::Assemble(R"(
        tintcolour 0, 255, 0, 0
        tintvalue 0, 255
        result 5
        .word 0
    )",
                                                     options);
    ASSERT_TRUE(script.Ok()) << script.ErrorText();
    struct Case {
        std::uint32_t quitAt;  // milliseconds
        std::uint32_t centre;
    };
    // Thirty frames take 500 ms. A quit at 400 ms comes after about 24 frames, before the script
    // runs, and the screen is still black; by 1000 ms the tint has been drawn.
    for (const Case& c : {Case{400, 0xFF000000u}, Case{1000, 0xFFF80000u}}) {
        test_support::HeadlessWindowPlatform run;
        run.Folder().WriteHostFile("data.adf",
                                   packer::BuildArchive({{"BaseSys.bin", script.file}}));
        run.Window().Schedule(c.quitAt, HeadlessWindow::kFirstLiveWindow, platform::kWmQuitRequest);
        EXPECT_EQ(WinMain(kModule), 0);
        const std::vector<std::uint32_t>& frame = run.Graphics().LastFrame();
        ASSERT_EQ(frame.size(), 640u * 480u);
        // The pixel is the centre of the 640 x 480 picture. The mask drops the low three bits of
        // each colour channel, so small rounding in the blend does not matter: full red 0xFFFF0000
        // becomes 0xFFF80000.
        EXPECT_EQ(frame[240 * 640 + 320] & 0xFFF8F8F8u, c.centre) << "quit at " << c.quitAt;
    }
}

// The game starts windowed: the scripts' first screen-mode toggle goes full screen.
TEST_F(GameApplicationTest, TheFirstScreenModeToggleGoesFullScreen) {
    vcpasm::AssemblyOptions options;
    options.mnemonics = &vcpasm::SceneMnemonics();
    const vcpasm::Assembly script = vcpasm::Assemble(R"(
        togglescreen
        result 5
        .word 0
    )",
                                                     options);
    ASSERT_TRUE(script.Ok()) << script.ErrorText();
    platform_.Folder().WriteHostFile("data.adf",
                                     packer::BuildArchive({{"BaseSys.bin", script.file}}));
    Windows().Schedule(1000, HeadlessWindow::kFirstLiveWindow, platform::kWmQuitRequest);
    EXPECT_EQ(WinMain(kModule), 0);
    // The script toggles once, so the final mode shows the starting one: a game that began full
    // screen would end windowed here.
    EXPECT_EQ(platform_.Graphics().PresentParameters().Windowed, 0);
}

// The last of the ten memory slots takes a save from "BaseSys.bin": the red tint shows the
// script went on behind the command instead of jumping to its failure label.
TEST_F(GameApplicationTest, TheTenthMemorySlotTakesASave) {
    vcpasm::AssemblyOptions options;
    options.mnemonics = &vcpasm::SceneMnemonics();
    // The first operand of savememory names the global variable that holds the slot number, not
    // the slot itself. Slots count from 0, so the value 9 is the tenth. A failed save jumps over
    // both tint commands and leaves the screen black.
    const vcpasm::Assembly script = vcpasm::Assemble(R"(
        mov global[0], 9
        savememory 0, failed
        tintcolour 0, 255, 0, 0
        tintvalue 0, 255
        failed:
        result 5
        .word 0
    )",
                                                     options);
    ASSERT_TRUE(script.Ok()) << script.ErrorText();
    platform_.Folder().WriteHostFile("data.adf",
                                     packer::BuildArchive({{"BaseSys.bin", script.file}}));
    MemorySlotTable::Instance().Clear();  // as in a new process: the slots are the start-up's
    Windows().Schedule(1000, HeadlessWindow::kFirstLiveWindow, platform::kWmQuitRequest);
    EXPECT_EQ(WinMain(kModule), 0);
    const std::vector<std::uint32_t>& frame = platform_.Graphics().LastFrame();
    ASSERT_EQ(frame.size(), 640u * 480u);
    EXPECT_EQ(frame[240 * 640 + 320] & 0xFFF8F8F8u, 0xFFF80000u);
}

// A save from "BaseSys.bin" carries the set's message-script block with the game variables.
TEST_F(GameApplicationTest, ASaveFromTheFirstScriptHoldsTheGameVariables) {
    vcpasm::AssemblyOptions options;
    options.mnemonics = &vcpasm::SceneMnemonics();
    // Variable 0 selects the save file, so the save lands in number 3; variable 10 carries the
    // value 55 that is looked for in the block afterwards.
    const vcpasm::Assembly script = vcpasm::Assemble(R"(
        mov global[0], 3
        mov global[10], 55
        savefile 0, failed
        result 5
        .word 0
        failed:
        result 3
        .word 0
    )",
                                                     options);
    ASSERT_TRUE(script.Ok()) << script.ErrorText();
    platform_.Folder().WriteHostFile("data.adf",
                                     packer::BuildArchive({{"BaseSys.bin", script.file}}));
    Windows().Schedule(1000, HeadlessWindow::kFirstLiveWindow, platform::kWmQuitRequest);
    EXPECT_EQ(WinMain(kModule), 0);

    BlockFile saved;
    // The key must be set before loading, and must be the one the game saved with.
    saved.SetKey(SharedKeyBlob());
    ASSERT_EQ(saved.LoadFile(SaveFilePath(3).c_str()), kBlockFileDone);
    DataBlock* block = saved.FindBlock("NovelFileMgrInfo");
    ASSERT_NE(block, nullptr);
    ByteReader in(block->GetData(), block->GetDataSize());
    const std::uint32_t files = in.U32();
    const std::uint32_t variables = in.U32();
    // The block starts with two 32-bit counts, followed by the variables at four bytes each.
    // Skipping variables 0 to 9 passes 40 bytes, so the next read, at offset 48, is variable 10.
    in.Skip(4 * 10);
    const std::int32_t tenth = in.I32();
    // One check covers all the reads above, so a block that is too short stops the test before its
    // values are compared.
    ASSERT_FALSE(in.Failed());
    EXPECT_EQ(files, 0u);
    EXPECT_EQ(variables, 512u);
    EXPECT_EQ(tenth, 55);
}

}  // namespace
