// One temporary program folder with the headless platform for the whole run of a target, made
// on first use; targets write each input into it as the file the engine will read.
#pragma once

#include <string>
#include <string_view>

#include "FuzzTarget.h"
#include "support/TempProgramFolder.h"

namespace fuzz {

inline test_support::TempProgramFolder& Folder() {
    static test_support::TempProgramFolder folder;
    return folder;
}

inline void WriteInput(std::string_view utf8Name, Input input) {
    Folder().WriteHostFile(
        utf8Name, std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
}

}  // namespace fuzz
