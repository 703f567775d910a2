// The file system of tests: the same resolver over a test's temporary folder, with faults on
// request.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/HostFileSystem.h"

namespace platform::headless {

class HeadlessFileSystem : public HostFileSystem {
public:
    explicit HeadlessFileSystem(std::string host_root) : HostFileSystem(std::move(host_root)) {}

    // Each of the next count atomic writes writes its first bytes_written bytes to the
    // temporary file and then fails, as a full disk would.
    void FailAtomicWrites(int count, std::size_t bytes_written);
    int PendingWriteFailures() const { return write_failures_; }

    // ReadFile and streams opened for reading fail for this file name (the last component of
    // the path, compared case-insensitively); the file still exists.
    void FailReadsOf(std::string_view name);

    void ClearFaults();

protected:
    bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) override;
    bool ReadRefused(std::string_view path) override;

private:
    int write_failures_ = 0;
    std::size_t bytes_before_failure_ = 0;
    std::vector<std::string> unreadable_names_;
};

}  // namespace platform::headless
