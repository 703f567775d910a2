// The game's file system: the program folder is the folder of the executable.
#pragma once

#include <string>

#include "platform/HostFileSystem.h"

namespace platform {

// The host folder of the running executable (UTF-8), or the working folder when the
// executable's path cannot be read.
std::string ExecutableFolder();

class OsFileSystem : public HostFileSystem {
public:
    OsFileSystem() : HostFileSystem(ExecutableFolder()) {}
};

}  // namespace platform
