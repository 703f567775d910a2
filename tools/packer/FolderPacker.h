// Gathers host files (UTF-8 paths) into the (name, bytes) pairs of an archive.
#pragma once

#include <string>
#include <vector>

#include "packer/ArchiveBuilder.h"

namespace packer {

// Each input is a folder, whose regular files are taken with names relative to it, or a file,
// taken under the relative path it is given by ('\\' between folders in both). Names are converted
// to Shift-JIS and sorted by their bytes. False, with a message, when an input is missing, a file
// cannot be read, a name has no Shift-JIS form, or two inputs give the same name.
bool GatherFiles(const std::vector<std::string>& inputs, std::vector<PackedFile>& files,
                 std::string& error);

}  // namespace packer
