/*
 * Splits, joins and shortens folder paths held as Shift-JIS bytes. The separator scans start at
 * the front and advance by whole characters, because a backslash byte met from the end could be
 * half of a double-byte character. CombinePath does the most: it converts both parts with
 * ToBackslashes, then has ParentDirectory shorten the base for each leading "..\".
 */
#include "app/Paths.h"

#include "platform/FileSystem.h"
#include "platform/Text.h"

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

// True when the last character of text is a backslash of its own, not a trail byte.
bool EndsWithBackslash(std::string_view text) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += platform::SjisCharacterLength(text, i)) {
        // Ends as the start of the last character; an empty text leaves npos and counts as having
        // no backslash.
        last = i;
    }
    return last != std::string_view::npos && text[last] == '\\';
}

}  // namespace

const std::string& ProgramDirectory() {
    static const std::string directory = GetDirectoryPart(ModuleFileName());
    return directory;
}

std::string ModuleFileName() {
    return std::string(platform::kProgramFolder) + "game.exe";
}

std::string GetDirectoryPart(std::string_view path) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); i += platform::SjisCharacterLength(path, i)) {
        if (path[i] == '\\') {
            last = i;
        }
    }
    // A lone backslash at index 0 does not count as the end of a folder: "\name" comes back whole.
    if (last == std::string_view::npos || last == 0) {
        return std::string(path);
    }
    return std::string(path.substr(0, last + 1));
}

std::string ToBackslashes(std::string_view path) {
    std::string result(path);
    for (std::size_t i = 0; i < result.size(); i += platform::SjisCharacterLength(result, i)) {
        if (result[i] == '/') {
            result[i] = '\\';
        }
    }
    return result;
}

int ParentDirectory(std::string& path) {
    if (path.empty()) {
        return 1;
    }
    std::size_t i = 0;
    if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
        i = 2;
        if (i == path.size()) {
            return 1;
        }
        // The server name and its separator are never removed.
        while (i < path.size() && !IsSeparator(path[i])) {
            i += platform::SjisCharacterLength(path, i);
        }
        // Steps past the separator after the server, so the share's own separator is the first one
        // counted: "\\srv\share\" has just that one and stays.
        ++i;
    }
    std::size_t last = std::string::npos;
    std::size_t before_last = std::string::npos;
    for (; i < path.size(); i += platform::SjisCharacterLength(path, i)) {
        if (IsSeparator(path[i])) {
            before_last = last;
            last = i;
        }
    }
    // Two separators are needed, the closing one and the one before the last folder: "C:\a\" has
    // them at 2 and 4 and becomes "C:\".
    if (before_last == std::string::npos) {
        return 1;
    }
    path.resize(before_last + 1);
    return 0;
}

std::string CombinePath(std::string_view base, std::string_view relative) {
    std::string b = ToBackslashes(base);
    const std::string converted = ToBackslashes(relative);
    std::string_view r = converted;
    if (r.empty()) {
        return std::string(base);
    }
    if (r.starts_with("\\\\")) {
        return std::string(r);
    }
    if (!EndsWithBackslash(b)) {
        b += '\\';
    }
    // A byte search is enough: ':' is below 0x40, where no Shift-JIS trail byte lies.
    if (r.find(':') != std::string_view::npos) {
        return std::string(r);
    }
    // Only leading steps are resolved; "a\..\b" keeps its dots. Base "C:\g\save\" with "..\img\x"
    // leaves "C:\g\" and "img\x". A single leading backslash is dropped, so such a path stays
    // under base.
    for (;;) {
        if (r.starts_with("..\\")) {
            ParentDirectory(b);  // at the root b stays as it is
            r.remove_prefix(3);
        } else if (r.starts_with(".\\")) {
            r.remove_prefix(2);
        } else if (r.starts_with("\\")) {
            r.remove_prefix(1);
        } else {
            break;  // empty, a double-byte character, or a name
        }
    }
    return b + std::string(r);
}

std::string GetExtension(std::string_view path) {
    if (path.size() < 2) {
        return std::string();
    }
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos) {
        return std::string(path);
    }
    return std::string(path.substr(dot + 1));
}
