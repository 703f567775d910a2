// The single-instance guards: the host's lock files and the in-process one for tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/LockFileInstanceGuard.h"
#include "platform/headless/HeadlessInstanceGuard.h"
#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"

namespace {

// Checks that an instance guard gives a name to one holder at a time, and how the lock-file guard
// names its file and copes when it cannot make one. The bool parameter selects the guard, so both
// kinds meet the same test. Acquire reports through its result and held together: a positive
// handle is a lock to pass to Release, 0 with held set means the name is taken, and 0 with held
// clear means there is no lock but no rival was found either.
class InstanceGuardTest : public ::testing::TestWithParam<bool> {
protected:
    std::unique_ptr<platform::InstanceGuard> MakeGuard() {
        if (GetParam()) {
            return std::make_unique<platform::LockFileInstanceGuard>(folder_.HostRoot());
        }
        return std::make_unique<platform::headless::HeadlessInstanceGuard>();
    }

    test_support::TempProgramFolder folder_;
};

TEST_P(InstanceGuardTest, OneHolderAtATime) {
    auto guard = MakeGuard();
    // Starts as true so that the false below must come from Acquire.
    bool held = true;
    const int first = guard->Acquire("ゲーム"_sjis, held);
    EXPECT_GT(first, 0);
    EXPECT_FALSE(held);
    // The same guard refuses a name it already holds, so a second Acquire does not nest.
    EXPECT_EQ(guard->Acquire("ゲーム"_sjis, held), 0);
    EXPECT_TRUE(held);
    const int other = guard->Acquire("別のゲーム"_sjis, held);
    EXPECT_GT(other, 0);
    EXPECT_FALSE(held);
    guard->Release(first);
    const int again = guard->Acquire("ゲーム"_sjis, held);
    EXPECT_GT(again, 0);
    EXPECT_FALSE(held);
    guard->Release(again);
    guard->Release(other);
}

INSTANTIATE_TEST_SUITE_P(Guards, InstanceGuardTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "LockFile" : "Headless");
});

TEST(LockFileInstanceGuardTest, LockFileIsNamedInUtf8InsideTheFolder) {
    test_support::TempProgramFolder folder;
    platform::LockFileInstanceGuard guard(folder.HostRoot());
    // The slash becomes an underscore, so the name stays one file inside the folder instead of a
    // path through another.
    EXPECT_EQ(guard.LockFilePath("体験版 a/b"_sjis),
              folder.HostRoot() + "/" + test_support::Utf8(u8"体験版 a_b.lock"));
    bool held = false;
    const int handle = guard.Acquire("体験版 a/b"_sjis, held);
    EXPECT_GT(handle, 0);
    EXPECT_TRUE(folder.HostFileExists(test_support::Utf8(u8"体験版 a_b.lock")));
    guard.Release(handle);
}

TEST(LockFileInstanceGuardTest, PlantedLinkOrMissingFolderRunsWithoutALock) {
    test_support::TempProgramFolder folder;
    platform::LockFileInstanceGuard guard(folder.HostRoot());
    const std::string target = folder.HostPath("elsewhere");
    ASSERT_EQ(symlink(target.c_str(), guard.LockFilePath("game").c_str()), 0);
    bool held = true;
    EXPECT_EQ(guard.Acquire("game", held), 0);
    EXPECT_FALSE(held);
    // Creating the lock through the link would have made this file.
    EXPECT_FALSE(std::filesystem::exists(target));

    platform::LockFileInstanceGuard nowhere(folder.HostPath("missing"));
    held = true;
    EXPECT_EQ(nowhere.Acquire("game", held), 0);
    EXPECT_FALSE(held);
}

}  // namespace
