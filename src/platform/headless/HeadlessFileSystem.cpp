/*
 * Puts faults in front of the host file system through its write and read hooks. Writes fail by a
 * countdown and reads by a list of names; with neither set, writes go straight to the base class
 * and no read is refused.
 */
#include "platform/headless/HeadlessFileSystem.h"

#include <algorithm>

#include "platform/HostPathResolver.h"
#include "platform/Text.h"

namespace platform::headless {
namespace {

// The last component of an engine path; trail bytes are never separators.
std::string_view LastComponent(std::string_view path) {
    // A Shift-JIS trail byte can equal the backslash, 0x5C, so the loop steps by whole characters.
    // A path that ends in a separator gives an empty name.
    std::size_t start = 0;
    for (std::size_t i = 0; i < path.size(); i += SjisCharacterLength(path, i)) {
        if (path[i] == '\\' || path[i] == '/') {
            start = i + 1;
        }
    }
    return path.substr(start);
}

}  // namespace

// Replaces an earlier request rather than adding to it.
void HeadlessFileSystem::FailAtomicWrites(int count, std::size_t bytes_written) {
    write_failures_ = count;
    bytes_before_failure_ = bytes_written;
}

void HeadlessFileSystem::FailReadsOf(std::string_view name) {
    unreadable_names_.emplace_back(name);
}

void HeadlessFileSystem::ClearFaults() {
    write_failures_ = 0;
    bytes_before_failure_ = 0;
    unreadable_names_.clear();
}

bool HeadlessFileSystem::WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    if (write_failures_ <= 0) {
        return HostFileSystem::WriteAll(fd, data, size);
    }
    --write_failures_;
    // With 10 bytes allowed, a 25-byte write leaves 10 in the file; a 4-byte write goes out whole
    // and still reports failure.
    HostFileSystem::WriteAll(fd, data, std::min(size, bytes_before_failure_));
    return false;
}

bool HeadlessFileSystem::ReadRefused(std::string_view path) {
    const std::string_view name = LastComponent(path);
    return std::any_of(
        unreadable_names_.begin(), unreadable_names_.end(),
        [&](const std::string& refused) { return EqualsIgnoringAsciiCase(refused, name); });
}

}  // namespace platform::headless
