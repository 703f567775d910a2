// Writes an archive image to a host file through a temporary beside it, renamed over the
// target, so a failed run leaves neither a half archive nor the temporary.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

// False, with a message, when the target is a folder or the image cannot be written there.
// The temporary is a new file: a file of that name already there is left alone.
bool WriteArchiveFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                      std::string& error);

}  // namespace packer
