// The built game copied into a temporary folder, with or without the game's data beside it;
// the folder is its program folder and its runtime folder (where its instance lock lives).
#pragma once

#include <string>

#include "e2e/ChildProcess.h"
#include "support/TempProgramFolder.h"

namespace e2e {

class GameCopy {
public:
    enum class Data { kDemoArchive, kNone };
    explicit GameCopy(Data data = Data::kDemoArchive);

    const std::string& Executable() const { return executable_; }
    std::string LockFile() const;
    // The environment a run of the copy starts with: its runtime folder and the audio driver.
    ChildProcess::Environment Environment() const;
    test_support::TempProgramFolder& Folder() { return folder_; }

private:
    test_support::TempProgramFolder folder_;
    std::string executable_;
};

}  // namespace e2e
