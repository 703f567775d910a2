// Values shared by every script machine: the string key of code files and the global
// variable area that operand kind 35 addresses.
#pragma once

#include <cstddef>
#include <cstdint>

void VCPSetStringKey(std::uint8_t key);
std::uint8_t VCPGetStringKey();

// The area is not owned; its size bounds every access through operand kind 35.
void VCPSetGlobalArea(std::int32_t* area, std::size_t sizeInBytes);
std::int32_t* VCPGetGlobalArea();
std::size_t VCPGetGlobalAreaSize();

// Back to the start-up state: the configured string key and no global area.
void VCPResetGlobals();
