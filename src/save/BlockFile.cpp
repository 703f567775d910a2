/*
 * Turns a set of named blocks and a small summary into one keyed, compressed image and back, in a
 * file or in a memory slot. Blocks come in two kinds: those owned here, made by AllocBlock or by a
 * load, and those a caller owns and registers under a name. Saving runs BuildImage, which
 * serialises the blocks, scrambles them with the key, compresses the result and puts a header in
 * front. Loading runs ParseHeader, ParseImage and ParsePayload, which undo those steps in reverse
 * and hand matching blocks to the registered ones. SetKey must have supplied a key first, and
 * blocks must be registered before a load that is to fill them.
 */
#include "save/BlockFile.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string_view>

#include "app/ByteReader.h"
#include "app/ByteWriter.h"
#include "app/FileHelpers.h"
#include "archive/LzssCodec.h"
#include "engine_settings.h"
#include "platform/FileSystem.h"
#include "platform/Platform.h"
#include "save/IdRegistry.h"
#include "save/MemorySlotTable.h"

namespace {

// Held as a string_view so that exactly 16 bytes are written and compared, with no terminator.
constexpr std::string_view kSignature = "ZARIN_GAME_SAVE_";
static_assert(kSignature.size() == 16);

// Comment and key bytes: NOT((b + c) mod 256), which is its own inverse.
std::uint8_t HeaderForm(std::uint8_t byte) {
    return static_cast<std::uint8_t>(~(byte + settings::kBlockFileHeaderByte));
}

// The key repeats over the data and must not be empty, since its size is the divisor; BuildImage
// and ParseImage check that first. For a data byte 0xF0 and a key byte 0x20 the sum wraps to 0x10,
// and its complement 0xEF is stored.
void Scramble(std::uint8_t* bytes, std::size_t size, const std::vector<std::uint8_t>& key) {
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<std::uint8_t>(~(bytes[i] + key[i % key.size()]));
    }
}

// Complements first, then subtracts: 0xEF gives 0x10, and 0x10 - 0x20 wraps back to 0xF0. The key
// index must start at 0 with the first payload byte, as it did in Scramble.
void Unscramble(std::uint8_t* bytes, std::size_t size, const std::vector<std::uint8_t>& key) {
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] =
            static_cast<std::uint8_t>(static_cast<std::uint8_t>(~bytes[i]) - key[i % key.size()]);
    }
}

}  // namespace

BlockFile::~BlockFile() {
    Reset();
}

// Stores the pointer without taking ownership, so the block must stay alive while it is
// registered. A null block changes nothing.
void BlockFile::Register(NamedBlock* block, const char* name) {
    if (block == nullptr) {
        return;
    }
    // A later registration replaces an earlier one of the same name. This has to come before the
    // push, or the new block could be removed along with the old one.
    std::erase_if(registered_, [name](NamedBlock* b) { return b->IsName(name) == 1; });
    registered_.push_back(block);
    block->SetName(name);
}

NamedBlock* BlockFile::FindRegistered(const char* name) {
    for (NamedBlock* block : registered_) {
        if (block->IsName(name) == 1) {
            return block;
        }
    }
    return nullptr;
}

void BlockFile::Unregister(const char* name) {
    auto it = std::find_if(registered_.begin(), registered_.end(),
                           [name](NamedBlock* b) { return b->IsName(name) == 1; });
    if (it != registered_.end()) {
        registered_.erase(it);
    }
}

// ParsePayload copies data into the registered blocks without calling OnLoaded, so this is a
// separate pass to run once a load has succeeded.
void BlockFile::NotifyLoaded() {
    for (NamedBlock* block : registered_) {
        block->OnLoaded();
    }
}

// While the key is empty, saving, loading and peeking all return kBlockFileNoKey before touching a
// file or slot.
void BlockFile::SetKey(const KeyBlob& blob) {
    key_ = KeyFromBlob(blob);
}

// Owned blocks are freed, which ends the life of data pointers obtained from them; registered
// blocks are only forgotten, not deleted. The key is kept, so the object can be filled again
// without SetKey.
void BlockFile::Reset() {
    dataBlocks_.clear();
    registered_.clear();
    summary_.reset();
    summarySize_ = 0;
    comment_.clear();
}

// Searches the owned blocks only; FindRegistered covers the other list.
DataBlock* BlockFile::FindBlock(const char* name) {
    for (const std::unique_ptr<DataBlock>& block : dataBlocks_) {
        if (block->IsName(name) == 1) {
            return block.get();
        }
    }
    return nullptr;
}

// One name maps to one owned block: a second call with the same name allocates again inside the
// existing block instead of adding another.
std::uint8_t* BlockFile::AllocBlock(const char* name, std::uint32_t size) {
    if (DataBlock* block = FindBlock(name)) {
        return block->Alloc(size);
    }
    std::unique_ptr<DataBlock> block(new (std::nothrow) DataBlock);
    if (!block) {
        return nullptr;
    }
    block->SetName(name);
    std::uint8_t* data = block->Alloc(size);
    // The list holds pointers, so its growth never moves the block itself.
    dataBlocks_.push_back(std::move(block));
    return data;
}

std::uint8_t* BlockFile::FindBlockData(const char* name) {
    DataBlock* block = FindBlock(name);
    return block != nullptr ? block->GetData() : nullptr;
}

// Replaces the previous summary with zeroed bytes; size 0 just removes it.
std::uint8_t* BlockFile::AllocSummary(std::uint32_t size) {
    summary_.reset();
    summarySize_ = 0;
    if (size == 0) {
        return nullptr;
    }
    summary_.reset(new (std::nothrow) std::uint8_t[size]());
    // The size is set only once the memory exists, so a failed allocation leaves an empty summary
    // and BuildImage never appends from a null pointer with a length above 0.
    if (summary_) {
        summarySize_ = size;
    }
    return summary_.get();
}

// On any failure the caller's image is left untouched, because it is assigned only at the very
// end.
BlockFileResult BlockFile::BuildImage(std::vector<std::uint8_t>& image) const {
    if (key_.empty()) {
        return kBlockFileNoKey;
    }
    // Summed in 64 bits so that the limit check below sees the true total; the lengths in the
    // header are 32-bit fields.
    std::uint64_t payloadLength = 0;
    for (const std::unique_ptr<DataBlock>& block : dataBlocks_) {
        payloadLength += block->GetTotalSize();
    }
    for (NamedBlock* block : registered_) {
        payloadLength += block->GetTotalSize();
    }
    const std::uint64_t headerLength =
        kHeaderSize + std::uint64_t{summarySize_} + comment_.size() + key_.size();
    if (headerLength + payloadLength > UINT32_MAX) {
        return kBlockFileNoBuffer;
    }

    // Each block must write exactly the size it declared, or the image could not be read.
    ByteWriter serialised;
    serialised.Bytes().reserve(static_cast<std::size_t>(payloadLength));
    auto writeBlock = [&serialised](const NamedBlock& block) {
        std::size_t before = serialised.Size();
        block.Write(serialised);
        return serialised.Size() - before == block.GetTotalSize();
    };
    // Owned blocks go first, then registered ones. ParsePayload matches by name, so a block may be
    // owned at saving and registered at loading.
    for (const std::unique_ptr<DataBlock>& block : dataBlocks_) {
        if (!writeBlock(*block)) {
            return kBlockFileNoBuffer;
        }
    }
    for (NamedBlock* block : registered_) {
        if (!writeBlock(*block)) {
            return kBlockFileNoBuffer;
        }
    }

    const auto length = static_cast<std::uint32_t>(payloadLength);
    ImageBufferHolder payload(length != 0 ? new (std::nothrow) std::uint8_t[length] : nullptr);
    if (length != 0 && payload.Get() == nullptr) {
        return kBlockFileNoBuffer;
    }
    if (length != 0) {
        std::memcpy(payload.Get(), serialised.Bytes().data(), length);
        Scramble(payload.Get(), length, key_);
    }

    // Compression is optional: if the codec cannot be made or fails, or the payload is empty, the
    // scrambled bytes are stored as they are.
    std::uint8_t* encoded = nullptr;
    std::uint32_t encodedLength = 0;
    std::unique_ptr<LzssCodec> codec(new (std::nothrow) LzssCodec);
    const bool compressed =
        codec && length != 0 &&
        codec->Encode(payload.Get(), length, encoded, encodedLength, true) == 0 &&
        encoded != nullptr;
    // Frees the encoder's buffer on every way out; the raw pointer stays usable for the append
    // below.
    std::unique_ptr<std::uint8_t[]> encodedOwner(encoded);

    ByteWriter out;
    out.Append(kSignature);
    out.U32(static_cast<std::uint32_t>(dataBlocks_.size() + registered_.size()));
    out.U32(static_cast<std::uint32_t>(key_.size()));
    // These two fields tell the loader which form follows. A 1000-byte payload packed to 600 is
    // written as 600 and 1000; unpacked it is written as 1000 and 0, and ParseImage takes the 0 to
    // mean there is nothing to decode.
    out.U32(compressed ? encodedLength : length);
    out.U32(compressed ? length : 0);
    out.U32(summarySize_);
    out.U32(static_cast<std::uint32_t>(comment_.size()));
    // Summary, comment, key, payload: ParseHeader and ParseImage consume them in this same order,
    // so a change here needs one there. The summary is written plain, which lets PeekFile use it
    // without decoding.
    out.Append(summary_.get(), summarySize_);
    for (char byte : comment_) {
        out.U8(HeaderForm(static_cast<std::uint8_t>(byte)));
    }
    for (std::uint8_t byte : key_) {
        out.U8(HeaderForm(byte));
    }
    if (compressed) {
        out.Append(encoded, encodedLength);
    } else {
        out.Append(payload.Get(), length);
    }
    image = std::move(out.Bytes());
    return kBlockFileDone;
}

// Leaves the reader at the first key byte, where ParseImage goes on. A wrong signature and a
// truncated image give the same result code.
BlockFileResult BlockFile::ParseHeader(ByteReader& in, BlockFileHeader& header) {
    std::span<const std::uint8_t> signature = in.View(kSignature.size());
    if (in.Failed() || std::memcmp(signature.data(), kSignature.data(), kSignature.size()) != 0) {
        return kBlockFileBadWrite;
    }
    BlockFileHeader h;
    h.blockCount = in.U32();
    h.keyLength = in.U32();
    h.storedLength = in.U32();
    h.unpackedLength = in.U32();
    h.summaryLength = in.U32();
    h.commentLength = in.U32();
    // Four 32-bit lengths cannot overflow a 64-bit sum, so one check covers all the variable
    // parts, and the views taken later stay within the image.
    const std::uint64_t rest =
        std::uint64_t{h.summaryLength} + h.commentLength + h.keyLength + h.storedLength;
    if (!in.Has(rest)) {
        return kBlockFileBadWrite;
    }
    std::span<const std::uint8_t> summary = in.View(h.summaryLength);
    std::unique_ptr<std::uint8_t[]> copy;
    if (!summary.empty()) {
        copy.reset(new (std::nothrow) std::uint8_t[summary.size()]);
        if (!copy) {
            return kBlockFileNoBuffer;
        }
        std::memcpy(copy.get(), summary.data(), summary.size());
    }
    // The summary is replaced here, before the key and payload are looked at, so it is the new one
    // even if ParseImage then fails.
    summary_ = std::move(copy);
    summarySize_ = h.summaryLength;
    comment_.clear();
    // The stored comment is stepped over, not decoded; comment_ ends up empty.
    in.Skip(h.commentLength);
    header = h;
    return kBlockFileDone;
}

BlockFileResult BlockFile::ParseImage(const std::uint8_t* image, std::size_t size) {
    if (key_.empty()) {
        return kBlockFileNoKey;
    }
    // A null image is read as zero bytes, so it fails at the signature.
    ByteReader in(image, image != nullptr ? size : 0);
    BlockFileHeader header;
    BlockFileResult result = ParseHeader(in, header);
    if (result != kBlockFileDone) {
        return result;
    }
    std::span<const std::uint8_t> fileKey = in.View(header.keyLength);
    // Sizes are compared first because std::equal takes its length from the file's key alone and
    // would otherwise run past a shorter key_.
    if (fileKey.size() != key_.size() || !std::equal(fileKey.begin(), fileKey.end(), key_.begin(),
                                                     [](std::uint8_t stored, std::uint8_t plain) {
                                                         return HeaderForm(stored) == plain;
                                                     })) {
        return kBlockFileOtherKey;
    }
    std::span<const std::uint8_t> stored = in.View(header.storedLength);

    // The loaded bytes are a buffer of our own: the image (a memory slot) stays as it was.
    std::vector<std::uint8_t> payload;
    if (header.unpackedLength != 0) {
        // The unpacked length comes from the image, so it is held against what the stored bytes
        // could possibly decode to before that much memory is allocated.
        if (header.unpackedLength > LzssCodec::MaxDecodedLength(stored.size())) {
            return kBlockFileBadPayload;
        }
        std::unique_ptr<LzssCodec> codec(new (std::nothrow) LzssCodec);
        if (!codec) {
            return kBlockFileBadPayload;
        }
        payload.resize(header.unpackedLength);
        std::uint8_t* destination = payload.data();
        if (codec->Decode(stored.data(), static_cast<std::uint32_t>(stored.size()), destination,
                          header.unpackedLength, false) != 0) {
            return kBlockFileBadPayload;
        }
    } else {
        payload.assign(stored.begin(), stored.end());
    }
    // Scrambling was applied before compression, so it is removed after decoding.
    Unscramble(payload.data(), payload.size(), key_);
    return ParsePayload(header, payload);
}

BlockFileResult BlockFile::ParsePayload(const BlockFileHeader& header,
                                        const std::vector<std::uint8_t>& payload) {
    ByteReader in(payload.data(), payload.size());
    // Every block has at least its 8-byte header.
    if (std::uint64_t{header.blockCount} * 8 > payload.size()) {
        return kBlockFileBadPayload;
    }
    std::vector<std::unique_ptr<DataBlock>> parsed;
    parsed.reserve(header.blockCount);
    for (std::uint32_t i = 0; i < header.blockCount; ++i) {
        std::unique_ptr<DataBlock> block(new (std::nothrow) DataBlock);
        if (!block || !block->Read(in)) {
            return kBlockFileBadPayload;
        }
        parsed.push_back(std::move(block));
    }

    // Every registered block must accept its data before any of them takes it.
    std::vector<std::pair<NamedBlock*, std::size_t>> handovers;
    for (NamedBlock* registered : registered_) {
        const std::size_t before = handovers.size();
        for (std::size_t i = 0; i < parsed.size(); ++i) {
            if (parsed[i]->IsName(registered->GetName()) == 1) {
                if (!registered->CanCopyFrom(*parsed[i])) {
                    return kBlockFileBadPayload;
                }
                handovers.emplace_back(registered, i);
                // If the payload repeats a name, the first block with it is taken; later ones stay
                // as owned blocks.
                break;
            }
        }
        // An unchanged count means no block matched. That fails the load only when registered
        // blocks are required and this one is not optional.
        if (registeredRequired_ && !registered->IsOptional() && handovers.size() == before) {
            return kBlockFileBadPayload;
        }
    }
    // No failure return follows from here on, so a refused payload leaves both the owned and the
    // registered blocks as they were.
    for (auto& [registered, index] : handovers) {
        registered->CopyFrom(*parsed[index]);
        // Handed-over blocks are emptied in place and erased after the loop, since erasing here
        // would shift the remaining indices. Without this the data would be held twice and saved
        // twice.
        parsed[index].reset();
    }
    std::erase(parsed, nullptr);
    // The previous owned blocks are freed here, along with data pointers obtained from them.
    dataBlocks_ = std::move(parsed);
    return kBlockFileDone;
}

BlockFileResult BlockFile::SaveFile(const char* path) {
    if (key_.empty()) {
        return kBlockFileNoKey;
    }
    std::vector<std::uint8_t> image;
    // The image is complete before the file system is asked to write, so a failed build never
    // touches the file at path.
    BlockFileResult result = BuildImage(image);
    if (result != kBlockFileDone) {
        return result;
    }
    platform::FileSystem* files = platform::Current().files;
    if (files == nullptr || path == nullptr) {
        return kBlockFileCannotOpen;
    }
    switch (files->WriteFileAtomic(path, image.data(), image.size())) {
        case platform::WriteResult::kWritten:
            return kBlockFileDone;
        case platform::WriteResult::kCannotCreate:
            return kBlockFileCannotOpen;
        default:
            return kBlockFileBadWrite;
    }
}

BlockFileResult BlockFile::LoadFile(const char* path) {
    if (key_.empty()) {
        return kBlockFileNoKey;
    }
    std::unique_ptr<std::uint8_t[]> bytes = ReadWholeFile(path != nullptr ? path : "");
    if (!bytes) {
        return kBlockFileCannotOpen;
    }
    // LastReadSize refers to the ReadWholeFile call above, so no other read may come between them.
    return ParseImage(bytes.get(), LastReadSize());
}

// Reads the file but parses only its header: the summary is refreshed while the blocks stay as
// they are. A key must be set, though it is not compared with the file's.
BlockFileResult BlockFile::PeekFile(const char* path) {
    if (key_.empty()) {
        return kBlockFileNoKey;
    }
    std::unique_ptr<std::uint8_t[]> bytes = ReadWholeFile(path != nullptr ? path : "");
    if (!bytes) {
        return kBlockFileCannotOpen;
    }
    ByteReader in(bytes.get(), LastReadSize());
    BlockFileHeader header;
    return ParseHeader(in, header);
}

BlockFileResult BlockFile::SaveSlot(int index) {
    if (key_.empty()) {
        return kBlockFileNoKey;
    }
    std::vector<std::uint8_t> image;
    BlockFileResult result = BuildImage(image);
    if (result != kBlockFileDone) {
        return result;
    }
    // The slot is requested only after the image is built, at exactly its size, so a failed build
    // leaves the slot table alone.
    std::uint8_t* slot =
        MemorySlotTable::Instance().Alloc(index, static_cast<std::uint32_t>(image.size()));
    if (slot == nullptr) {
        return kBlockFileBadWrite;
    }
    std::memcpy(slot, image.data(), image.size());
    return kBlockFileDone;
}

BlockFileResult BlockFile::LoadSlot(int index) {
    if (key_.empty()) {
        return kBlockFileNoKey;
    }
    const MemorySlotTable& table = MemorySlotTable::Instance();
    const std::uint8_t* image = table.GetData(index);
    // An empty slot gives the same result as a file that cannot be read.
    if (image == nullptr) {
        return kBlockFileCannotOpen;
    }
    return ParseImage(image, table.GetSize(index));
}
