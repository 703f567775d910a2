// The game's file system: the program folder is the folder of the executable; when that
// cannot be written, the files the game writes go to the player's data folder for the title.
#pragma once

#include <string>
#include <string_view>

#include "platform/HostFileSystem.h"

namespace platform {

// The host folder of the running executable (UTF-8), or the working folder when the
// executable's path cannot be read.
std::string ExecutableFolder();

class OsFileSystem : public HostFileSystem {
public:
    // title: Shift-JIS, the game's title.
    explicit OsFileSystem(std::string_view title);
};

}  // namespace platform
