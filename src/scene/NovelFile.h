// One file of a message script's file stack: a script machine loaded with one code file, and
// the name it was opened with, which a save stores to load the file again.
//
// Saved record: the main context (1136 bytes), name length L (u32), L name bytes, then the
// data area's first 4 x D bytes, D being the context's data-area size in words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vcp/VCPCore.h"

class ByteReader;
class ByteWriter;

class NovelFile {
public:
    static constexpr std::uint32_t kFixedRecordSize = sizeof(VCPContext) + 4;

    NovelFile() = default;
    NovelFile(const NovelFile&) = delete;
    NovelFile& operator=(const NovelFile&) = delete;
    virtual ~NovelFile() { Close(); }

    virtual void WriteState(ByteWriter& out) const;
    // Opens the named file and restores the context and data area over it. False, with the
    // machine in an unknown state, for a record that runs past the reader, a file that cannot
    // be opened, stack depths above the stacks, an IP past the code or a data area that
    // cannot be made; the context's code length always comes from the opened file.
    virtual bool ReadState(ByteReader& in);
    // Adds the record's size.
    virtual void GetStateSize(std::uint64_t& total) const;
    // On failure the machine is empty and the name keeps its old value.
    virtual int Open(std::string_view name);
    virtual int Exec(VCPContext& context, std::uint32_t word) { return vcp_.Exec(context, word); }
    // IP 0, stacks empty, registers 0.
    virtual void Restart() { vcp_.Reset(); }
    // Status, result register and halt word of the main context cleared.
    virtual void ResetFields();
    virtual std::uint32_t FetchWord() { return vcp_.FetchWord(vcp_.Main()); }
    virtual void Jump(std::uint32_t address) { vcp_.JumpMain(address); }
    virtual void Push(std::uint32_t value) { vcp_.Push(vcp_.Main(), value); }
    virtual std::uint32_t Pop() { return vcp_.Pop(vcp_.Main()); }

    VCPCore& GetVCP() { return vcp_; }
    const VCPCore& GetVCP() const { return vcp_; }
    const std::string& GetString(std::uint32_t index) const { return vcp_.GetString(index); }
    void Close();
    const std::string& Name() const { return name_; }

private:
    // The data-area words a record stores: the context's size word.
    std::uint32_t StoredDataWords() const { return vcp_.Main()[VCPContext::kDataAreaSize]; }

    VCPCore vcp_;
    std::string name_;
};
