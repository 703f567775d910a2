// A keyed container of named blocks, saved whole to a file or a memory slot and loaded back.
//
// Image: the 16-byte signature "ZARIN_GAME_SAVE_"; u32 block count, key length K, payload
// stored length, payload unpacked length (0 = stored raw), summary length B, comment length C;
// then B summary bytes, C comment bytes and K key bytes (both in header form), and the
// payload: every data block, then every registered block, serialised, scrambled with the key
// and LZSS-encoded when that is shorter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "save/BlockFileKey.h"
#include "save/BlockFileResult.h"
#include "save/DataBlock.h"

class ByteReader;
class NamedBlock;

struct BlockFileHeader {
    std::uint32_t blockCount = 0;
    std::uint32_t keyLength = 0;
    std::uint32_t storedLength = 0;
    std::uint32_t unpackedLength = 0;
    std::uint32_t summaryLength = 0;
    std::uint32_t commentLength = 0;
};

class BlockFile {
public:
    static constexpr std::size_t kHeaderSize = 40;

    BlockFile() = default;
    virtual ~BlockFile();
    BlockFile(const BlockFile&) = delete;
    BlockFile& operator=(const BlockFile&) = delete;

    // Registered blocks are not owned; a block registered under a name replaces every block
    // of that name.
    virtual void Register(NamedBlock* block, const char* name);
    virtual NamedBlock* FindRegistered(const char* name);
    virtual void Unregister(const char* name);
    // OnLoaded of every registered block, in registration order.
    virtual void NotifyLoaded();
    // When required, an image without data for every registered block that is not optional
    // is refused; otherwise such a block keeps its state.
    void RequireRegisteredBlocks(bool required) { registeredRequired_ = required; }

    // A malformed blob leaves no key set.
    void SetKey(const KeyBlob& blob);
    const std::vector<std::uint8_t>& Key() const { return key_; }

    // Deletes the data blocks, forgets the registered ones, frees the summary.
    void Reset();

    // A new zero-filled buffer for the first data block of that name, created when missing.
    std::uint8_t* AllocBlock(const char* name, std::uint32_t size);
    DataBlock* FindBlock(const char* name);
    std::uint8_t* FindBlockData(const char* name);
    const std::vector<std::unique_ptr<DataBlock>>& DataBlocks() const { return dataBlocks_; }

    // A new zero-filled summary of size bytes; null for size 0 or when memory runs out.
    std::uint8_t* AllocSummary(std::uint32_t size);
    std::uint8_t* Summary() { return summary_.get(); }
    const std::uint8_t* Summary() const { return summary_.get(); }
    std::uint32_t SummarySize() const { return summarySize_; }

    // Paths are complete engine paths in the program folder.
    BlockFileResult SaveFile(const char* path);
    BlockFileResult LoadFile(const char* path);
    // Reads only the header and the summary; the file's key is not compared.
    BlockFileResult PeekFile(const char* path);
    BlockFileResult SaveSlot(int index);
    BlockFileResult LoadSlot(int index);

    BlockFileResult BuildImage(std::vector<std::uint8_t>& image) const;
    // All or nothing: the blocks change only when the whole image is sound (the summary is
    // taken as soon as the header is).
    BlockFileResult ParseImage(const std::uint8_t* image, std::size_t size);
    // Checks the signature and that every length the header gives lies inside the image,
    // takes the summary and leaves the reader at the key.
    BlockFileResult ParseHeader(ByteReader& in, BlockFileHeader& header);

private:
    BlockFileResult ParsePayload(const BlockFileHeader& header,
                                 const std::vector<std::uint8_t>& payload);

    std::vector<std::unique_ptr<DataBlock>> dataBlocks_;
    std::vector<NamedBlock*> registered_;
    std::vector<std::uint8_t> key_;
    std::unique_ptr<std::uint8_t[]> summary_;
    std::uint32_t summarySize_ = 0;
    std::string comment_;
    bool registeredRequired_ = false;
};
