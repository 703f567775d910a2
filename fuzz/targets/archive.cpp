// An archive file: opened with the build's key (header, name table, records), then every
// entry loaded (stored or LZSS).
#include "ProgramFolder.h"
#include "archive/Archives.h"
#include "archive/FileData.h"
#include "engine_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("fuzz.adf", fuzz::Bounded(data, size));
    const std::string path = test_support::TempProgramFolder::EnginePath("fuzz.adf");
    if (OpenArchive(path, settings::kArchiveKey) == kArchiveOpened) {
        for (const ArchiveEntry& named : ArchiveEntries()) {
            // A name given twice is served by its first entry.
            const ArchiveEntry& entry = ArchiveEntries()[FindArchiveEntry(named.name)];
            FileData file;
            if (file.Load(entry.name) != nullptr) {
                FUZZ_CHECK(entry.unpackedSize == 0 ? file.GetSize() == entry.storedSize
                                                   : file.GetSize() == entry.unpackedSize);
            }
        }
    }
    ClearArchives();
    return 0;
}
