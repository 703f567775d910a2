// A program folder for one test: a fresh host temporary folder with the headless file system
// over it and a fake clock, both installed in the platform bundle while the object lives.
// The previous bundle comes back and the folder is removed when it ends.
//
//     test_support::TempProgramFolder folder;
//     folder.WriteHostFile(test_support::Utf8(u8"画像/a.png"), bytes);  // host names: UTF-8
//     Load(folder.EnginePath("画像\\a.png"));  // narrow literals are Shift-JIS engine paths
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/FakeClock.h"
#include "platform/headless/HeadlessFileSystem.h"

namespace test_support {

// Narrow literals compile to Shift-JIS; host names must be written as u8"" literals.
inline std::string Utf8(std::u8string_view text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

class TempProgramFolder {
public:
    TempProgramFolder();
    ~TempProgramFolder();
    TempProgramFolder(const TempProgramFolder&) = delete;
    TempProgramFolder& operator=(const TempProgramFolder&) = delete;

    const std::string& HostRoot() const { return root_; }
    std::string HostPath(std::string_view utf8_name) const;

    // kProgramFolder followed by a Shift-JIS relative name.
    static std::string EnginePath(std::string_view sjis_name);

    // Host files by UTF-8 name relative to the folder ('/' separated); folders on the way are
    // created. ReadHostFile gives the empty string for a missing file.
    void WriteHostFile(std::string_view utf8_name, std::string_view bytes) const;
    void WriteHostFile(std::string_view utf8_name, const std::vector<std::uint8_t>& bytes) const;
    std::string ReadHostFile(std::string_view utf8_name) const;
    bool HostFileExists(std::string_view utf8_name) const;
    void MakeHostFolder(std::string_view utf8_name) const;

    platform::headless::HeadlessFileSystem& Files() { return *files_; }
    platform::headless::FakeClock& Clock() { return clock_; }

private:
    std::string root_;
    platform::Platform previous_;
    platform::headless::FakeClock clock_;
    std::unique_ptr<platform::headless::HeadlessFileSystem> files_;
};

}  // namespace test_support
