/*
 * Keeps two bit arrays as blocks inside the settings file and reads or changes single flags in
 * them. Every access goes through Ensure, which finds the block or creates it, so even a read can
 * add an array to the settings in memory. Changes are saved to disk at once, reads are not.
 */
#include "save/FlagArrays.h"

#include "save/BlockFile.h"
#include "save/ConfigFile.h"

namespace {

struct FlagArray {
    const char* name;
    int count = 0;
    int bytes = 0;
};

FlagArray& ReadArray() {
    static FlagArray array{"ReadedFlags"};
    return array;
}

FlagArray& CgArray() {
    static FlagArray array{"CGShowFlags"};
    return array;
}

void Size(FlagArray& array, int count) {
    array.count = count > 0 ? count : 0;
    // Rounds up to whole bytes: 10 flags give 17 / 8 = 2. The wider type keeps the addition from
    // overflowing for counts near the int limit.
    array.bytes = static_cast<int>((static_cast<long long>(array.count) + 7) / 8);
}

DataBlock* Ensure(const FlagArray& array) {
    BlockFile& file = ConfigFile();
    DataBlock* block = file.FindBlock(array.name);
    if (block == nullptr || block->GetData() == nullptr) {
        // The configured size matters only here; a block that already has data is returned at its
        // own size.
        if (file.AllocBlock(array.name, static_cast<std::uint32_t>(array.bytes)) == nullptr) {
            return nullptr;
        }
        block = file.FindBlock(array.name);
    }
    return block;
}

// The byte holding flag index, or null when the index lies outside the array.
std::uint8_t* FlagByte(const FlagArray& array, int index) {
    DataBlock* block = Ensure(array);
    // The limit is the block's real size, not the configured count, so a 2-byte array accepts
    // indexes 0 to 15. Negative indexes are rejected before the cast could turn them into large
    // ones.
    if (block == nullptr || index < 0 || static_cast<unsigned>(index) / 8 >= block->GetDataSize()) {
        return nullptr;
    }
    return block->GetData() + index / 8;
}

void SetFlag(const FlagArray& array, int index, int on) {
    std::uint8_t* byte = FlagByte(array, index);
    if (byte == nullptr) {
        return;
    }
    // Index 10 lies in byte 1 with mask 1 << 2 = 4.
    const auto mask = static_cast<std::uint8_t>(1u << (index % 8));
    *byte = static_cast<std::uint8_t>(on == 1 ? *byte | mask : *byte & ~mask);
    SaveConfig("cfg.cfg");
}

int IsFlagSet(const FlagArray& array, int index) {
    const std::uint8_t* byte = FlagByte(array, index);
    return byte != nullptr && (*byte >> (index % 8) & 1) != 0 ? 1 : 0;
}

}  // namespace

void SetFlagArraySizes(int readCount, int cgCount) {
    Size(ReadArray(), readCount);
    Size(CgArray(), cgCount);
}

int ReadFlagCount() {
    return ReadArray().count;
}
int ReadFlagBytes() {
    return ReadArray().bytes;
}
int CgFlagCount() {
    return CgArray().count;
}
int CgFlagBytes() {
    return CgArray().bytes;
}

std::uint8_t* GetReadFlags() {
    DataBlock* block = Ensure(ReadArray());
    return block != nullptr ? block->GetData() : nullptr;
}

void SetReadFlag(int index, int on) {
    SetFlag(ReadArray(), index, on);
}

int IsRead(int index) {
    return IsFlagSet(ReadArray(), index);
}

std::uint8_t* GetCgFlags() {
    DataBlock* block = Ensure(CgArray());
    return block != nullptr ? block->GetData() : nullptr;
}

void SetCgShown(int index, int on) {
    SetFlag(CgArray(), index, on);
}

int IsCgShown(int index) {
    return IsFlagSet(CgArray(), index);
}
