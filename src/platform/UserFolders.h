// Host folders that belong to the player rather than to the installation.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// A Shift-JIS title as one host file name: UTF-8, every '/' made '_'.
std::string TitleFileName(std::string_view title);

// $XDG_DATA_HOME/<title>, else ~/.local/share/<title>; empty when neither base is known.
// The folder need not exist yet.
std::string UserDataFolder(std::string_view title);

// True when this process may create files in the host folder.
bool IsWritableFolder(const std::string& host_folder);

// Makes the folder and any missing parents private to this user; true when it exists then.
bool MakeFolders(const std::string& host_folder);

}  // namespace platform
