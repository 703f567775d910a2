/*
 * Lays out an archive in memory as header, name table, one record per file and then the file data.
 * Names are checked first; then the table and the entries are packed, because their stored sizes
 * decide the offsets in the records. Only when the total is known to fit are the bytes written, in
 * one pass from front to back.
 */
#include "packer/ArchiveBuilder.h"

#include <limits>
#include <memory>
#include <set>
#include <string_view>

#include "app/ByteWriter.h"
#include "archive/ArchiveFormat.h"
#include "archive/ArchiveKey.h"
#include "archive/LzssCodec.h"

namespace packer {
namespace {

struct Stored {
    std::vector<std::uint8_t> bytes;
    std::uint32_t unpackedSize = 0;  // 0: stored raw
};

Stored Store(const std::vector<std::uint8_t>& bytes, Compression compression) {
    // The size limit keeps the cast below from cutting the length. A larger input is kept raw, and
    // BuildArchive then refuses it by its total.
    if (compression == Compression::kWhenSmaller &&
        bytes.size() <= std::numeric_limits<std::uint32_t>::max()) {
        auto codec = std::make_unique<LzssCodec>();
        std::uint8_t* encoded = nullptr;
        std::uint32_t length = 0;
        const auto size = static_cast<std::uint32_t>(bytes.size());
        if (codec->Encode(bytes.data(), size, encoded, length, true) == 0) {
            // The encoder hands over an array that the caller must delete, so it is copied into
            // the vector and released here.
            Stored stored{std::vector<std::uint8_t>(encoded, encoded + length), size};
            delete[] encoded;
            return stored;
        }
    }
    return Stored{bytes, 0};
}

bool ValidNames(const std::vector<PackedFile>& files) {
    std::set<std::string_view> seen;
    for (const PackedFile& file : files) {
        // Names are stored one after another with a zero byte after each, so a zero inside a name
        // would split it and shift all later names against their records. Comparison is by bytes:
        // names that differ only in case count as different.
        if (file.name.empty() || file.name.find('\0') != std::string::npos ||
            !seen.insert(file.name).second) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string EngineArchiveKey() {
    return BuildArchiveKey(kArchiveKeyBlob);
}

std::vector<std::uint8_t> BuildArchive(const std::vector<PackedFile>& files,
                                       const ArchiveOptions& options) {
    if (!ValidNames(files)) {
        return {};
    }
    const std::string key = options.key.empty() ? EngineArchiveKey() : options.key;
    std::vector<std::uint8_t> table;
    auto appendString = [&table](std::string_view text) {
        table.insert(table.end(), text.begin(), text.end());
        table.push_back(0);
    };
    // The key comes first in the table, and the names follow in the order of the records.
    appendString(key);
    for (const PackedFile& file : files) {
        appendString(file.name);
    }
    // The bytes are transformed before they are compressed, so a reader has to undo the two steps
    // in the reverse order.
    for (std::uint8_t& byte : table) {
        byte = archive_format::TransformNameTableByte(byte);
    }
    const Stored storedTable = Store(table, options.nameTable);

    std::vector<Stored> entries;
    entries.reserve(files.size());
    // Counted in 64 bits so that a total beyond 32 bits is noticed below instead of wrapping.
    std::uint64_t offset = archive_format::kHeaderSize + storedTable.bytes.size() +
                           std::uint64_t{archive_format::kRecordSize} * files.size();
    const std::uint64_t dataStart = offset;
    for (const PackedFile& file : files) {
        entries.push_back(Store(file.bytes, options.entries));
        offset += entries.back().bytes.size();
    }
    if (offset > std::numeric_limits<std::uint32_t>::max()) {
        return {};
    }

    ByteWriter writer;
    writer.Append(std::string_view(archive_format::kSignature, archive_format::kSignatureSize));
    writer.U32(static_cast<std::uint32_t>(storedTable.bytes.size()));
    writer.U32(storedTable.unpackedSize);
    writer.U32(static_cast<std::uint32_t>(files.size()));
    writer.U32(0);
    writer.Append(storedTable.bytes);
    // Walks the same sizes again from the start of the data: entries of 100 and 50 bytes get
    // dataStart and dataStart + 100. The data loop must keep this order, or the records would
    // point at the wrong bytes.
    offset = dataStart;
    for (const Stored& entry : entries) {
        writer.U32(static_cast<std::uint32_t>(offset));
        writer.U32(static_cast<std::uint32_t>(entry.bytes.size()));
        writer.U32(entry.unpackedSize);
        writer.U32(0);
        offset += entry.bytes.size();
    }
    for (const Stored& entry : entries) {
        writer.Append(entry.bytes);
    }
    return std::move(writer.Bytes());
}

}  // namespace packer
