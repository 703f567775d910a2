/*
 * Gives a test its own folder on the host and points the platform bundle's file system and clock
 * at objects held here. The constructor saves the current bundle, and the destructor puts it back
 * before deleting the folder. Nested instances must therefore end in reverse order of creation.
 */
#include "support/TempProgramFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/FileSystem.h"

namespace test_support {
namespace fs = std::filesystem;

TempProgramFolder::TempProgramFolder() : previous_(platform::Current()) {
    std::string pattern = (fs::temp_directory_path() / "engine-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards. A failure throws before anything is installed, leaving the bundle as it was.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary program folder");
    }
    root_ = pattern;
    files_ = std::make_unique<platform::headless::HeadlessFileSystem>(root_);
    // Starting from a copy of the previous bundle keeps its other services in place; just files
    // and clock change.
    platform::Platform bundle = previous_;
    bundle.files = files_.get();
    bundle.clock = &clock_;
    platform::Install(bundle);
}

TempProgramFolder::~TempProgramFolder() {
    // The installed bundle points at files_ and clock_, so it must be replaced before those
    // members are destroyed.
    platform::Install(previous_);
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing, which would end the
    // program if it escaped a destructor.
    fs::remove_all(root_, ignored);
}

std::string TempProgramFolder::HostPath(std::string_view utf8_name) const {
    return root_ + '/' + std::string(utf8_name);
}

std::string TempProgramFolder::EnginePath(std::string_view sjis_name) {
    return std::string(platform::kProgramFolder) + std::string(sjis_name);
}

void TempProgramFolder::WriteHostFile(std::string_view utf8_name, std::string_view bytes) const {
    const fs::path path = HostPath(utf8_name);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open also ends up here, because it leaves the stream in a failed state.
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void TempProgramFolder::WriteHostFile(std::string_view utf8_name,
                                      const std::vector<std::uint8_t>& bytes) const {
    WriteHostFile(utf8_name,
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string TempProgramFolder::ReadHostFile(std::string_view utf8_name) const {
    std::ifstream in(HostPath(utf8_name), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempProgramFolder::HostFileExists(std::string_view utf8_name) const {
    return fs::is_regular_file(HostPath(utf8_name));
}

void TempProgramFolder::MakeHostFolder(std::string_view utf8_name) const {
    fs::create_directories(HostPath(utf8_name));
}

}  // namespace test_support
