// Whole-file reads and existence tests on engine paths, through the platform's files.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

// The whole regular file, or null when it does not open (also a directory), the buffer
// cannot be allocated, or fewer bytes arrive. An empty file gives a non-null buffer.
// LastReadSize is set from the file's size before the read.
std::unique_ptr<std::uint8_t[]> ReadWholeFile(std::string_view path);

// The size found by the last ReadWholeFile; look at it only after a non-null result.
std::uint32_t LastReadSize();

// 1 for a regular file that can be opened for reading, else 0.
int FileExists(std::string_view path);
