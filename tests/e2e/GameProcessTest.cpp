// The real game executable, headless on SDL's dummy video driver.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/FatalError.h"
#include "e2e/ChildProcess.h"
#include "e2e/GameCopy.h"

namespace {

// The peak resident memory of a running process in kilobytes ("VmHWM"), or -1.
long PeakKilobytes(pid_t pid) {
    // Linux keeps these figures in /proc as text lines; when the file cannot be opened, the loop
    // ends at once and the result is -1.
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // "VmHWM:" is 6 characters long. stol skips the blanks after it and stops at the unit,
            // so "VmHWM:   51200 kB" gives 51200.
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

class GameProcessTest : public ::testing::TestWithParam<int> {};

TEST_P(GameProcessTest, QuitSignalEndsTheGameCleanlyAndASecondCopyExitsAtOnce) {
    e2e::GameCopy game;
    // Both processes get this environment and the same executable, so they compete for one lock
    // file in the copy's folder.
    e2e::ChildProcess::Environment environment = game.Environment();
    environment["SDL_VIDEODRIVER"] = "dummy";

    e2e::ChildProcess first;
    ASSERT_TRUE(first.Start(game.Executable(), {}, environment));
    // The lock exists once the game runs its loop, with the quit signals taken over.
    ASSERT_TRUE(e2e::WaitUntil([&] { return std::filesystem::exists(game.LockFile()); },
                               e2e::kPatienceMilliseconds));

    // A figure for the README, not a limit: the peak memory once the demo has played a while.
    struct timespec play = {1, 0};
    nanosleep(&play, nullptr);
    const long peak = PeakKilobytes(first.Pid());
    std::printf("peak memory of the game playing the demo: %.1f MB\n", peak / 1024.0);
    RecordProperty("peak_memory_kb", std::to_string(peak));

    e2e::ChildProcess second;
    ASSERT_TRUE(second.Start(game.Executable(), {}, environment));
    // An empty result means the process outlived the wait; a status must be tested with WIFEXITED
    // before its exit code means anything.
    const std::optional<int> secondStatus = second.WaitForExit(e2e::kPatienceMilliseconds);
    ASSERT_TRUE(secondStatus.has_value());
    EXPECT_TRUE(WIFEXITED(*secondStatus));
    EXPECT_EQ(WEXITSTATUS(*secondStatus), 0);
    // A wait of 0 only polls: no status means the first game is still running.
    EXPECT_FALSE(first.WaitForExit(0).has_value());  // the first is unaffected

    ASSERT_TRUE(first.Signal(GetParam()));
    const std::optional<int> status = first.WaitForExit(e2e::kPatienceMilliseconds);
    ASSERT_TRUE(status.has_value());
    // A signal left to its default action would kill the process and make WIFEXITED false, so this
    // shows that the game took the signal and left by its own exit.
    EXPECT_TRUE(WIFEXITED(*status)) << "ended by signal " << WTERMSIG(*status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

TEST(GameWithoutDisplayTest, ReportsTheMissingWindowOnStandardErrorAndFails) {
    e2e::GameCopy game;
    e2e::ChildProcess::Environment environment = game.Environment();
    // SDL has no driver of this name to start, so no window can be created.
    environment["SDL_VIDEODRIVER"] = "no-such-driver";
    e2e::ChildProcess process;
    const std::string errors = game.Folder().HostPath("stderr.txt");
    ASSERT_TRUE(process.Start(game.Executable(), {}, environment, errors));
    const std::optional<int> status = process.WaitForExit(e2e::kPatienceMilliseconds);
    ASSERT_TRUE(status.has_value());
    ASSERT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), kFatalErrorExitCode);
    // The text is searched for, not compared whole, as libraries may write to the same stream. It
    // is UTF-8 here, while the box text is Shift-JIS.
    EXPECT_NE(game.Folder()
                  .ReadHostFile("stderr.txt")
                  .find(test_support::Utf8(
                      u8"エラー\nウィンドウの生成に失敗しました\n\nError Code [0]\n")),
              std::string::npos);
}

TEST(GameArchiveTest, ArchiveFailureIsReportedOnStandardErrorWithItsCode) {
    struct Case {
        const char* label;
        bool badSignature;
        const char8_t* report;
    };
    for (const Case& c :
         {Case{"no archive", false,
               u8"エラー\nアーカイブファイルの初期化に失敗しました\n\nError Code [-1]\n"},
          Case{"bad signature", true,
               u8"エラー\nアーカイブファイルの初期化に失敗しました\n\nError Code [4]\n"}}) {
        SCOPED_TRACE(c.label);
        e2e::GameCopy game(e2e::GameCopy::Data::kNone);
        if (c.badSignature) {
            // The 16 characters stand where the signature belongs, followed by 64 zero bytes; the
            // count constructor is used because a plain literal would end at its first zero. The
            // file is found, so the code is 4 and not -1.
            game.Folder().WriteHostFile("bad.adf",
                                        std::string("QUILMAR_ARC_FILX") + std::string(64, '\0'));
        }
        e2e::ChildProcess::Environment environment = game.Environment();
        environment["SDL_VIDEODRIVER"] = "dummy";
        e2e::ChildProcess process;
        ASSERT_TRUE(process.Start(game.Executable(), {}, environment,
                                  game.Folder().HostPath("stderr.txt")));
        const std::optional<int> status = process.WaitForExit(e2e::kPatienceMilliseconds);
        ASSERT_TRUE(status.has_value());
        ASSERT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), kFatalErrorExitCode);
        EXPECT_NE(game.Folder().ReadHostFile("stderr.txt").find(test_support::Utf8(c.report)),
                  std::string::npos)
            << game.Folder().ReadHostFile("stderr.txt");
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, GameProcessTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) {
                             // Becomes the end of the test's name, where only letters, digits and
                             // underscores are accepted.
                             return std::string(info.param == SIGTERM ? "Term" : "Int");
                         });

}  // namespace
