// The layout of an archive file ("*.adf"), shared by the reader and the packer.
//   0  signature, 16 bytes, no terminating zero
//   16 name table stored size      20 name table unpacked size (0 = stored as is)
//   24 entry count                 28 reserved
//   32 name table, then 16-byte entry records {offset, stored size, unpacked size, reserved}
// The name table (after decoding) passes TransformNameTableByte byte by byte and is then the
// archive key followed by one name per entry, each zero-terminated.
#pragma once

#include <cstdint>

#include "engine_settings.h"

namespace archive_format {

inline constexpr char kSignature[] = "QUILMAR_ARC_FILE";
inline constexpr std::uint32_t kSignatureSize = 16;
inline constexpr std::uint32_t kHeaderSize = 32;
inline constexpr std::uint32_t kRecordSize = 16;

// Its own inverse, so the packer writes with the same function the reader reads with.
constexpr std::uint8_t TransformNameTableByte(std::uint8_t byte) {
    return static_cast<std::uint8_t>(byte ^ settings::kArchiveNameXor);
}

}  // namespace archive_format
