/*
 * Checks the log through the file it leaves in a temporary program folder. The collected lines are
 * compared only after the instance is destroyed, since that is when they are written.
 */
#include "app/Log.h"

#include <gtest/gtest.h>

#include "app/SingletonHolder.h"
#include "support/SjisLiteral.h"
#include "support/TempProgramFolder.h"

namespace {

class LogTest : public ::testing::Test {
protected:
    // This body runs before folder_ is destroyed, so a log that writes on its way out still has
    // its folder.
    ~LogTest() override { SingletonHolder<Log>::Global().DestroyInstance(); }
    test_support::TempProgramFolder folder_;
};

TEST_F(LogTest, DeletesTheOldLogFile) {
    folder_.WriteHostFile("log.txt", "old run");
    Log::Instance()->DeleteLogFile();
    EXPECT_FALSE(folder_.HostFileExists("log.txt"));
}

TEST_F(LogTest, WritesItsLinesBetweenRulesWhenItGoes) {
    Log* log = Log::Instance();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(Log::Instance(), log);
    log->AddLine("first");
    log->AddLine("表"_sjis);
    SingletonHolder<Log>::Global().DestroyInstance();
    const std::string rule(60, '-');
    EXPECT_EQ(folder_.ReadHostFile("log.txt"),
              rule + "\nfirst\n" + rule + "\n" + "表"_sjis + "\n" + rule + "\n");
}

TEST_F(LogTest, WritesNothingWithoutLines) {
    Log::Instance();
    SingletonHolder<Log>::Global().DestroyInstance();
    EXPECT_FALSE(folder_.HostFileExists("log.txt"));
}

}  // namespace
