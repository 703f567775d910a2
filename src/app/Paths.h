// The program folder and the engine's path strings: Shift-JIS bytes with backslashes. Every
// routine that looks for a separator steps over the trail byte of a double-byte character,
// which may be 0x5C ('\\') or '/', and never reads past a lead byte at the end.
#pragma once

#include <string>
#include <string_view>

// The folder of the executable, final backslash included: platform::kProgramFolder. Built on
// first use, so it is ready for any static initialiser.
const std::string& ProgramDirectory();

// The executable's path: the program folder and "game.exe".
std::string ModuleFileName();

// The path up to and including its last '\\' ('/' does not count here); unchanged when no
// '\\' follows its first byte.
std::string GetDirectoryPart(std::string_view path);

// Every '/' that is a character of its own becomes '\\'.
std::string ToBackslashes(std::string_view path);

// base joined with relative: '/' becomes '\\', leading ".\\" and "..\\" are applied to base
// (".." stops at the root), and a relative part that is absolute (a UNC path, or one with a
// drive colon) replaces base. An empty relative part gives base unchanged.
std::string CombinePath(std::string_view base, std::string_view relative);

// Removes the last folder of a folder path that ends with a separator ("C:\\a\\b\\" becomes
// "C:\\a\\"): 0 when done, 1 when there is nothing to remove (a drive root, or a UNC server and
// share, stay).
int ParentDirectory(std::string& path);

// The text after the last '.'; the whole path when it has no '.'; empty for a path of fewer
// than two bytes.
std::string GetExtension(std::string_view path);
