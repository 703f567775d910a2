// The single-instance guards: the host's lock files and the in-process one for tests.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/LockFileInstanceGuard.h"
#include "platform/headless/HeadlessInstanceGuard.h"
#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"

namespace {

// Runs one contract against two instance guards, the test parameter choosing which, then checks
// the lock-file guard alone against real files, links and flock locks. Acquire answers in two
// parts: a positive handle means the name was taken, while a zero handle is explained by held,
// true when the lock is already held and false when the game goes on without one. A handle stays
// taken until it is passed to Release.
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
    // Starts true so that the first Acquire has to clear it.
    bool held = true;
    const int first = guard->Acquire("ゲーム"_sjis, held);
    EXPECT_GT(first, 0);
    EXPECT_FALSE(held);
    // The same guard object is refused too: a lock is not re-entrant for its holder.
    EXPECT_EQ(guard->Acquire("ゲーム"_sjis, held), 0);
    EXPECT_TRUE(held);
    // Locks go by name, so a second title is free while the first is held.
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
    // A slash in the title would name a subfolder, so it becomes an underscore: "a/b" gives "a_b",
    // while the space stays.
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
    // The link dangles, since its target is never created. An open that followed it would create
    // the target, which the exists check below would notice.
    ASSERT_EQ(symlink(target.c_str(), guard.LockFilePath("game").c_str()), 0);
    bool held = true;
    EXPECT_EQ(guard.Acquire("game", held), 0);
    EXPECT_FALSE(held);
    EXPECT_FALSE(std::filesystem::exists(target));

    platform::LockFileInstanceGuard nowhere(folder.HostPath("missing"));
    held = true;
    EXPECT_EQ(nowhere.Acquire("game", held), 0);
    EXPECT_FALSE(held);
}

// Holds an flock on a host file, as another running game would.
class HeldLock {
public:
    // An flock belongs to one open of the file, so a guard opening the same path conflicts with
    // this one even inside one process.
    explicit HeldLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT, 0644)) {
        EXPECT_GE(fd_, 0) << path;
        EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0) << path;
    }
    // Closing the only descriptor drops the lock.
    ~HeldLock() { close(fd_); }
    int Fd() const { return fd_; }

private:
    int fd_;
};

TEST(LockFileInstanceGuardTest, WithoutARuntimeFolderTheLockCarriesTheUserId) {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // Copied before the environment changes, because the pointer from getenv may not survive
    // setenv or unsetenv.
    const std::string kept = old != nullptr ? old : "";
    unsetenv("XDG_RUNTIME_DIR");
    const std::string fallback = platform::LockFileInstanceGuard().LockFilePath("game");
    setenv("XDG_RUNTIME_DIR", "/run/user/77", 1);
    const std::string runtime = platform::LockFileInstanceGuard().LockFilePath("game");
    // Restored before the expectations, with an unset variable kept distinct from an empty one.
    if (old != nullptr) {
        setenv("XDG_RUNTIME_DIR", kept.c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_EQ(fallback, "/tmp/game-" + std::to_string(geteuid()) + ".lock");
    EXPECT_EQ(runtime, "/run/user/77/game.lock");
}

TEST(LockFileInstanceGuardTest, InASharedFolderOnlyThisUsersLockCounts) {
    test_support::TempProgramFolder folder;
    // Locks held under the shared name and under another user's name keep nobody out.
    HeldLock shared(folder.HostPath("game.lock"));
    HeldLock other_user(folder.HostPath("game-" + std::to_string(geteuid() + 1) + ".lock"));
    platform::LockFileInstanceGuard guard(folder.HostRoot(), true);
    const std::string path = guard.LockFilePath("game");
    EXPECT_EQ(path, folder.HostPath("game-" + std::to_string(geteuid()) + ".lock"));

    // With the umask at zero, the mode checked below comes from the guard alone; a mask of 077
    // would make even a 0666 request look like 0600.
    const mode_t old_mask = umask(0);
    bool held = true;
    const int handle = guard.Acquire("game", held);
    umask(old_mask);
    EXPECT_GT(handle, 0);
    EXPECT_FALSE(held);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and keeps the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // This user's second start finds it held.
    platform::LockFileInstanceGuard second(folder.HostRoot(), true);
    EXPECT_EQ(second.Acquire("game", held), 0);
    EXPECT_TRUE(held);
    guard.Release(handle);
}

TEST(LockFileInstanceGuardTest, ALockFileOfAnotherOwnerIsNotThisUsersLock) {
    test_support::TempProgramFolder folder;
    platform::LockFileInstanceGuard guard(folder.HostRoot(), true);
    const std::string path = guard.LockFilePath("game");
    HeldLock planted(path);
    // The mode is opened to everyone first, while this user still owns the file, so that ownership
    // is what remains to tell it apart. The group, -1, is left unchanged.
    if (fchmod(planted.Fd(), 0666) != 0 || fchown(planted.Fd(), geteuid() + 1, -1) != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    bool held = true;
    // The planted file is also locked, so judging by the flock alone would report held as true.
    EXPECT_EQ(guard.Acquire("game", held), 0);
    EXPECT_FALSE(held);  // the game runs, without a lock
}

}  // namespace
