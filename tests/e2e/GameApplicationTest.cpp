// The game's application entry on the headless platform.
#include "app/game/GameApplication.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/FatalError.h"
#include "app/HeadlessWindowPlatform.h"
#include "engine_settings.h"
#include "packer/ArchiveBuilder.h"
#include "support/SjisLiteral.h"

namespace {

using platform::headless::FakeClock;
using platform::headless::HeadlessWindow;

constexpr platform::ModuleHandle kModule = 0x400000;

class GameApplicationTest : public ::testing::Test {
protected:
    GameApplicationTest() {
        platform_.Folder().WriteHostFile("data.adf",
                                         packer::BuildArchive({{"readme.txt", {'h', 'i'}}}));
    }

    HeadlessWindow& Windows() { return platform_.Window(); }

    test_support::HeadlessWindowPlatform platform_;
};

TEST_F(GameApplicationTest, OpensTheTitledWindowRunsPacedAndQuitsWithZero) {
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
    EXPECT_FALSE(platform_.Guard().IsHeld(settings::kGameTitle));
    // Only the pacer's sleeps move the fake clock: the request is taken within a frame of it.
    const std::uint32_t ran = platform_.Clock().Now() - start;
    EXPECT_GE(ran, 1000u);
    EXPECT_LE(ran, 1017u);
    EXPECT_EQ(platform_.Clock().PeriodCalls(),
              (std::vector<FakeClock::PeriodCall>{{true, 1}, {false, 1}}));
}

TEST_F(GameApplicationTest, PresentsBlackFramesAtSixtyPerSecond) {
    Windows().Schedule(1000, HeadlessWindow::kFirstLiveWindow, platform::kWmQuitRequest);
    EXPECT_EQ(WinMain(kModule), 0);

    platform::HeadlessGraphics& graphics = platform_.Graphics();
    EXPECT_GE(graphics.PresentCount(), 59);
    EXPECT_LE(graphics.PresentCount(), 61);
    ASSERT_EQ(graphics.FrameWidth(), 640);
    ASSERT_EQ(graphics.FrameHeight(), 480);
    const std::vector<std::uint32_t>& frame = graphics.LastFrame();
    EXPECT_TRUE(std::all_of(frame.begin(), frame.end(),
                            [](std::uint32_t pixel) { return pixel == 0xFF000000u; }));
}

TEST_F(GameApplicationTest, SecondInstanceExitsWithZeroAndNoWindow) {
    bool held = false;
    const int other = platform_.Guard().Acquire(settings::kGameTitle, held);
    EXPECT_EQ(WinMain(kModule), 0);
    EXPECT_TRUE(Windows().HostWindows().empty());
    platform_.Guard().Release(other);
}

TEST_F(GameApplicationTest, NoWindowIsAFatalErrorWithANonzeroExitCode) {
    Windows().FailNextCreates(1);
    EXPECT_EQ(WinMain(kModule), kFatalErrorExitCode);
    ASSERT_EQ(Windows().MessageBoxes().size(), 1u);
    EXPECT_EQ(Windows().MessageBoxes()[0].owner, platform::kNoWindow);
    EXPECT_EQ(Windows().MessageBoxes()[0].caption, kFatalErrorCaption);
    EXPECT_EQ(Windows().MessageBoxes()[0].text,
              std::string(kWindowCreationFailedText) + "\n\nError Code [0]");
}

TEST_F(GameApplicationTest, CloseButtonQuitsWithZero) {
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
        std::size_t flippedByte;
        const char* code;
    };
    for (const Case& c :
         {Case{"no archive", true, 0, "-1"}, Case{"bad signature", false, 3, "4"}}) {
        SCOPED_TRACE(c.label);
        test_support::HeadlessWindowPlatform run;
        if (!c.remove) {
            std::vector<std::uint8_t> image = packer::BuildArchive({{"a.txt", {'a'}}});
            image[c.flippedByte] ^= 0xFF;
            run.Folder().WriteHostFile("data.adf", image);
        }
        EXPECT_EQ(WinMain(kModule), kFatalErrorExitCode);
        ASSERT_EQ(run.Window().MessageBoxes().size(), 1u);
        EXPECT_EQ(run.Window().MessageBoxes()[0].caption, kFatalErrorCaption);
        EXPECT_EQ(run.Window().MessageBoxes()[0].text,
                  std::string("アーカイブファイルの初期化に失敗しました\n\nError Code ["_sjis) +
                      c.code + "]");
    }
}

}  // namespace
