/*
 * Loads a source file whole into a string and turns the assembler's errors into a report of
 * limited length. Both work on input of any content, so messages have their unprintable bytes
 * escaped; the path is copied into the report as given.
 */
#include "CommandLine.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace vcpasm {

bool ReadSourceFile(const std::string& path, std::string& source, std::string& error) {
    std::error_code failure;
    // A folder also exists, so it is tested first to get its own message. Passing failure keeps
    // these calls from throwing.
    if (std::filesystem::is_directory(path, failure)) {
        error = "cannot read " + path + ": it is a folder";
        return false;
    }
    if (!std::filesystem::exists(path, failure)) {
        error = "cannot read " + path + ": no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(path, failure)) {
        error = "cannot read " + path + ": not a regular file";
        return false;
    }
    // C streams report a failed read instead of throwing, as a file stream's buffer does.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = "cannot read " + path;
        return false;
    }
    source.clear();
    char buffer[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        source.append(buffer, got);
    }
    // fread returns 0 at the end and on an error alike, so ferror must be asked, and before fclose
    // ends the stream.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "cannot read " + path;
        return false;
    }
    return true;
}

std::string Printable(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string printable;
    for (const char c : text) {
        // A plain char may be negative, and byte >> 4 would then index outside kHex.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            printable += c;
        } else {
            printable += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
        }
    }
    return printable;
}

std::string ErrorReport(const std::string& path, const std::vector<AssemblyError>& errors) {
    std::string report;
    for (std::size_t i = 0; i < errors.size() && i < kErrorsShown; ++i) {
        report += path + ":" + std::to_string(errors[i].line) + ": " +
                  Printable(errors[i].message) + "\n";
    }
    // With 23 errors, 20 lines are followed by "3 more errors".
    if (errors.size() > kErrorsShown) {
        report += path + ": " + std::to_string(errors.size() - kErrorsShown) + " more errors\n";
    }
    return report;
}

}  // namespace vcpasm
