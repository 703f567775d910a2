// Key blobs: a 16-bit little-endian length, then each key byte in its stored form, so the
// plain keys do not stand in the program as text. The plain keys are build settings.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

using KeyBlob = std::vector<std::uint8_t>;

KeyBlob MakeKeyBlob(std::string_view key);

// The plain key a blob holds; empty when the blob is malformed.
std::vector<std::uint8_t> KeyFromBlob(const KeyBlob& blob);

// The key of the settings file and of both save slots.
const KeyBlob& SharedKeyBlob();

// The key the save list peeks at save files with.
const KeyBlob& SaveListKeyBlob();
