/*
 * Each overload settles the text form of one argument type, and a matrix is spelled out through
 * the string and float ones.
 */
#include "platform/graphics/TraceFormat.h"

#include <cstdio>

namespace platform::trace_format {

void Append(std::string& line, std::uint32_t value) {
    line += " " + std::to_string(value);
}

void Append(std::string& line, std::int32_t value) {
    line += " " + std::to_string(value);
}

void Append(std::string& line, float value) {
    char text[32];
    // Six significant digits at most, so 0.1f reads 0.1 and 1.0f reads 1; 32 bytes hold the
    // longest.
    std::snprintf(text, sizeof text, " %g", static_cast<double>(value));
    line += text;
}

void Append(std::string& line, const char* text) {
    line += " ";
    line += text;
}

void Append(std::string& line, const D3DMATRIX* matrix) {
    if (matrix == nullptr) {
        Append(line, "null");
        return;
    }
    for (const auto& row : matrix->m) {
        for (float value : row) {
            Append(line, value);
        }
    }
}

}  // namespace platform::trace_format
