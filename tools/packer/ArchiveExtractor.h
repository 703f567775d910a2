// Lists and extracts an archive through the engine's own reading code (OpenArchive,
// FileData), so a pack-and-extract round trip tests both sides. For the call, both install a
// file system whose program folder is the archive's host folder and open this one archive;
// they leave the engine's archive list empty.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/Archives.h"

namespace packer {

// The ArchiveResult of opening the archive; on 0 its entries, in archive order.
int ListArchive(const std::string& archivePath, std::vector<ArchiveEntry>& entries);

// "cannot open <path>: " and what the ArchiveResult means, with its number.
std::string OpenFailure(const std::string& archivePath, int result);

// Why an entry's bytes cannot all lie in an archive file of archiveSize bytes; empty when they
// do.
std::string EntryOutsideArchive(const ArchiveEntry& entry, std::uint64_t archiveSize);

// Writes every entry under outputFolder ('\\' in names becomes a folder). Names that would
// leave the folder (absolute, a drive, "." or ".." components) are refused. False, with a
// message, on any failure; one for an entry that cannot be loaded says why.
bool ExtractArchive(const std::string& archivePath, const std::string& outputFolder,
                    std::string& error);

}  // namespace packer
