// adfpack: packs host files into an archive, lists one, or extracts one, reading archives
// through the engine's own code.
//   adfpack pack <archive.adf> <folder or file>...
//   adfpack list <archive.adf>
//   adfpack extract <archive.adf> <output folder>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "packer/ArchiveBuilder.h"
#include "packer/ArchiveExtractor.h"
#include "packer/ArchiveFile.h"
#include "packer/FolderPacker.h"
#include "platform/Text.h"

namespace {

// Returns 2, so a script can tell a wrong command line from a failed run, which gives 1.
int Usage() {
    std::fputs(
        "usage: adfpack pack <archive.adf> <folder or file>...\n"
        "       adfpack list <archive.adf>\n"
        "       adfpack extract <archive.adf> <output folder>\n",
        stderr);
    return 2;
}

// Returns the exit status, so a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "adfpack: %s\n", message.c_str());
    return 1;
}

// The engine would take a folder given as the archive for a missing file.
bool IsFolder(const std::string& path) {
    // The error_code overload makes a missing or unreadable path count as no folder instead of
    // throwing.
    std::error_code failure;
    return std::filesystem::is_directory(path, failure);
}

int NotAnArchive(const std::string& path) {
    return Fail("cannot open " + path + ": it is a folder, not an archive");
}

int Pack(const std::string& archive, const std::vector<std::string>& inputs) {
    std::vector<packer::PackedFile> files;
    std::string error;
    if (!packer::GatherFiles(inputs, files, error)) {
        return Fail(error);
    }
    // Only a warning: the archive is still built and written.
    if (files.empty()) {
        std::fputs("adfpack: warning: no files to pack; the archive has no entries\n", stderr);
    }
    // An empty file is packed all the same. The name is turned back from Shift-JIS to UTF-8 for
    // the terminal.
    for (const packer::PackedFile& file : files) {
        if (file.bytes.empty()) {
            std::fprintf(stderr, "adfpack: warning: %s is empty; the engine loads it as missing\n",
                         platform::SjisToUtf8(file.name).c_str());
        }
    }
    const std::vector<std::uint8_t> image = packer::BuildArchive(files);
    // BuildArchive signals refusal by an empty image. GatherFiles has already turned away two
    // inputs with the same name, so the message speaks of size.
    if (image.empty()) {
        return Fail("the files do not fit one archive");
    }
    if (!packer::WriteArchiveFile(archive, image, error)) {
        return Fail(error);
    }
    return 0;
}

int List(const std::string& archive) {
    if (IsFolder(archive)) {
        return NotAnArchive(archive);
    }
    std::vector<ArchiveEntry> entries;
    const int result = packer::ListArchive(archive, entries);
    if (result != kArchiveOpened) {
        return Fail(packer::OpenFailure(archive, result));
    }
    for (const ArchiveEntry& entry : entries) {
        // An unpackedSize of 0 marks an entry stored raw, so the stored size fills both columns:
        // 500 stored and 1200 unpacked prints "500 1200 lzss", while 500 and 0 prints "500 500
        // raw".
        std::printf("%10u %10u %s %s\n", entry.storedSize,
                    entry.unpackedSize != 0 ? entry.unpackedSize : entry.storedSize,
                    entry.unpackedSize != 0 ? "lzss" : "raw ",
                    platform::SjisToUtf8(entry.name).c_str());
    }
    // The engine opens such an archive and fails only when the entry is loaded.
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(archive, failure);
    int status = 0;
    // A second pass, so the whole list is printed before the warnings. These go to stderr and
    // leave the list on stdout unmixed, but they turn the exit status to 1.
    for (const ArchiveEntry& entry : entries) {
        const std::string outside = packer::EntryOutsideArchive(entry, failure ? 0 : size);
        if (!outside.empty()) {
            std::fprintf(stderr, "adfpack: warning: %s cannot be loaded: %s\n",
                         platform::SjisToUtf8(entry.name).c_str(), outside.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // At least one input is required after the archive name; the other two commands take an exact
    // number of arguments.
    if (args.size() >= 3 && args[0] == "pack") {
        return Pack(args[1], std::vector<std::string>(args.begin() + 2, args.end()));
    }
    if (args.size() == 2 && args[0] == "list") {
        return List(args[1]);
    }
    if (args.size() == 3 && args[0] == "extract") {
        // Tested before the extractor runs, so a folder gets its own message instead of one about
        // a missing file.
        if (IsFolder(args[1])) {
            return NotAnArchive(args[1]);
        }
        std::string error;
        return packer::ExtractArchive(args[1], args[2], error) ? 0 : Fail(error);
    }
    return Usage();
}
