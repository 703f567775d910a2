// Writes the image of a script code file: header, code words and the keyed string block.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vcpasm {

// Each string is written byte by byte plus the key, then a terminator (the key itself).
std::vector<std::uint8_t> EncodeStringBlock(const std::vector<std::string>& strings,
                                            std::uint8_t key);

std::vector<std::uint8_t> BuildCodeFile(const std::vector<std::uint32_t>& code,
                                        const std::vector<std::string>& strings,
                                        std::uint32_t dataAreaWords, std::uint8_t key);

}  // namespace vcpasm
