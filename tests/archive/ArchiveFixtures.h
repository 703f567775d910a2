// Archive images for the archive tests: valid ones from the packer, broken ones by hand or by
// patching a valid one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/ByteReader.h"
#include "app/ByteWriter.h"
#include "archive/ArchiveFormat.h"
#include "packer/ArchiveBuilder.h"

namespace archive_test {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kStoredSizeOffset = 16;
inline constexpr std::size_t kUnpackedSizeOffset = 20;
inline constexpr std::size_t kEntryCountOffset = 24;

inline Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

inline std::uint32_t ReadU32(const Bytes& image, std::size_t offset) {
    ByteReader reader(image.data(), image.size());
    reader.Seek(offset);
    return reader.U32();
}

inline void PatchU32(Bytes& image, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Where record i of an image starts.
inline std::size_t RecordOffset(const Bytes& image, std::size_t i) {
    return archive_format::kHeaderSize + ReadU32(image, kStoredSizeOffset) +
           archive_format::kRecordSize * i;
}

// An image with a raw name table given before its byte transform ("key\0name\0..."), the
// entry count of the header, and the records and data exactly as given.
inline Bytes HandImage(std::string_view plainTable, std::uint32_t entryCount,
                       const std::vector<std::array<std::uint32_t, 4>>& records = {},
                       const Bytes& data = {}) {
    ByteWriter writer;
    writer.Append(std::string_view(archive_format::kSignature, archive_format::kSignatureSize));
    writer.U32(static_cast<std::uint32_t>(plainTable.size()));
    writer.U32(0);
    writer.U32(entryCount);
    writer.U32(0);
    for (char c : plainTable) {
        writer.U8(archive_format::TransformNameTableByte(static_cast<std::uint8_t>(c)));
    }
    for (const auto& record : records) {
        for (std::uint32_t field : record) {
            writer.U32(field);
        }
    }
    writer.Append(data);
    return writer.Bytes();
}

inline std::string KeyTable(std::string_view names) {
    return packer::EngineArchiveKey() + std::string(1, '\0') + std::string(names);
}

}  // namespace archive_test
