/*
 * Lines gather in memory and reach the disk only from the destructor; the one instance comes from
 * a process-wide singleton holder.
 */
#include "app/Log.h"

#include <cstdio>

#include "app/Paths.h"
#include "app/SingletonHolder.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"

namespace {

constexpr char kLogFileName[] = "log.txt";

}  // namespace

Log* Log::Instance() {
    return SingletonHolder<Log>::Global().Instance();
}

Log::~Log() {
    // Looked up at destruction, so the lines are dropped if the platform's files are gone by then.
    platform::FileSystem* files = platform::Current().files;
    if (lines_.empty() || files == nullptr) {
        return;
    }
    std::FILE* file = files->OpenStream(CombinePath(ProgramDirectory(), kLogFileName), "w");
    if (file == nullptr) {
        return;
    }
    // The parentheses matter: braces would make a two-character string.
    const std::string rule(60, '-');
    for (const std::string& line : lines_) {
        std::fprintf(file, "%s\n", rule.c_str());
        // Going through "%s" keeps percent signs in a line from being read as formats.
        std::fprintf(file, "%s\n", line.c_str());
    }
    std::fprintf(file, "%s\n", rule.c_str());
    std::fclose(file);
}

void Log::AddLine(std::string_view line) {
    lines_.emplace_back(line);
}

void Log::DeleteLogFile() {
    if (platform::FileSystem* files = platform::Current().files) {
        files->Remove(CombinePath(ProgramDirectory(), kLogFileName));
    }
}
