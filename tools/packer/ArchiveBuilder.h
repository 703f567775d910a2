// Builds an archive image in memory from (name, bytes) pairs: what the packer writes, and how
// tests make archive fixtures.
//
//     std::vector<std::uint8_t> image = packer::BuildArchive({{"BaseSys.bin", code}});
//     folder.WriteHostFile("data.adf", image);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

struct PackedFile {
    std::string name;  // Shift-JIS relative path as the engine asks for it, '\\' between folders
    std::vector<std::uint8_t> bytes;
};

enum class Compression {
    kWhenSmaller,  // LZSS when the encoder accepts it (8 bytes or more saved), else raw
    kNever,
};

struct ArchiveOptions {
    std::string key;  // empty: the engine's archive key
    Compression entries = Compression::kWhenSmaller;
    Compression nameTable = Compression::kWhenSmaller;
};

// The engine's archive key, as InitArchives builds it from the program's blob.
std::string EngineArchiveKey();

// The archive image, entries in the given order; empty when a name is empty, holds a zero
// byte or repeats an earlier one, or when the image would not fit 32-bit offsets.
std::vector<std::uint8_t> BuildArchive(const std::vector<PackedFile>& files,
                                       const ArchiveOptions& options = {});

}  // namespace packer
