// An engine path: whatever it resolves to lies inside the program folder, as a path of plain
// components below it. The folder holds a file and a folder of their own, and a folder beside
// the program folder shares its name's start, so a prefix test alone would not do.
#include <filesystem>
#include <optional>
#include <string>

#include "FuzzTarget.h"
#include "platform/HostPathResolver.h"
#include "support/TempProgramFolder.h"

namespace {

struct Layout {
    test_support::TempProgramFolder parent;
    std::string root;

    Layout() : root(parent.HostPath("game")) {
        parent.WriteHostFile("game/Data.bin", "x");
        parent.WriteHostFile("game/Sub/a.txt", "x");
        parent.WriteHostFile("gameplus/secret.txt", "x");
        parent.WriteHostFile("secret.txt", "x");
    }
};

void CheckInside(const std::string& root, const std::optional<std::string>& host) {
    if (!host) {
        return;
    }
    FUZZ_CHECK(*host == root || host->rfind(root + "/", 0) == 0);
    const std::filesystem::path relative = std::filesystem::path(*host).lexically_relative(root);
    for (const std::filesystem::path& part : relative) {
        FUZZ_CHECK(part != ".." && !part.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Layout layout;
    const fuzz::Input input = fuzz::Bounded(data, size);
    const std::string path(reinterpret_cast<const char*>(input.data()), input.size());
    const platform::HostPathResolver resolver(layout.root);
    CheckInside(layout.root, resolver.ResolveExisting(path));
    CheckInside(layout.root, resolver.ResolveForCreate(path));
    CheckInside(layout.root, resolver.ResolveFolder(path));
    return 0;
}
