// Lines of the device call trace: the call's name, then each argument after one space.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics/D3D8Types.h"

namespace platform::trace_format {

void Append(std::string& line, std::uint32_t value);
void Append(std::string& line, std::int32_t value);
void Append(std::string& line, float value);
void Append(std::string& line, const char* text);
void Append(std::string& line, const D3DMATRIX* matrix);

template <typename... Args>
std::string Line(const char* name, Args... args) {
    std::string line = name;
    (Append(line, args), ...);
    return line;
}

}  // namespace platform::trace_format
