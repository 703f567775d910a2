// What the vcpasm command line does around the assembler: reading the source file and
// reporting its errors.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Assembler.h"

namespace vcpasm {

// The whole file at path. False, with a message, when it is not a regular file or cannot be
// read.
bool ReadSourceFile(const std::string& path, std::string& source, std::string& error);

// Errors shown before the rest are only counted: a file that is not source (a binary, say)
// fails on nearly every line.
inline constexpr std::size_t kErrorsShown = 20;

// Bytes outside printable ASCII as \xNN: the source may be anything, a binary file too.
std::string Printable(std::string_view text);

// One "path:line: message" line per error, the message made printable, at most kErrorsShown,
// then a line with the number of the others.
std::string ErrorReport(const std::string& path, const std::vector<AssemblyError>& errors);

}  // namespace vcpasm
