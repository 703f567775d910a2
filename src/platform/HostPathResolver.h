// Maps engine paths (Shift-JIS, backslashes, beginning with kProgramFolder) onto one host
// folder. Each component is converted to UTF-8 and matched exactly, else case-insensitively
// (ASCII), as a Windows file system does. Nothing leaves the folder: a path outside the
// prefix, or with an empty, "." or ".." component, or one that has no exact UTF-8 form, is
// refused as missing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class HostPathResolver {
public:
    // host_root: an existing host folder (UTF-8).
    explicit HostPathResolver(std::string host_root);

    const std::string& HostRoot() const { return root_; }

    // The host path of an existing file or folder.
    std::optional<std::string> ResolveExisting(std::string_view engine_path) const;

    // The host path for a file that may not exist yet: its folder must exist, and an existing
    // file of the name in any case is the one chosen.
    std::optional<std::string> ResolveForCreate(std::string_view engine_path) const;

    // The host path of an existing folder; a final separator is allowed, and the prefix alone
    // (with or without its final backslash) is the root.
    std::optional<std::string> ResolveFolder(std::string_view engine_folder) const;

private:
    // The UTF-8 components of the path after the prefix; null when refused.
    std::optional<std::vector<std::string>> Split(std::string_view engine_path,
                                                  bool allow_final_separator) const;
    std::optional<std::string> Walk(const std::vector<std::string>& components,
                                    std::size_t count) const;

    std::string root_;
};

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace platform
